/*
 * Reads PDF and .xlsx output back for assertions by running external tools through run. run waits
 * up to a minute and turns a failed start, a crash or a nonzero exit into a test failure with an
 * empty result. PDF facts come from pdfinfo's "Key: value" lines, from pdftotext and from
 * pdftoppm. Workbooks go through an embedded Python script that prints the first sheet as JSON.
 */
#include "support/Documents.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace testsupport {

namespace {

// Runs a tool and returns what it printed; a tool that cannot run or fails fails the test.
QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false on a timeout or a failed start, so every way of failing ends here,
    // and callers get "" (pdfPageCount then reads 0).
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << " failed: "
                      << process.errorString().toStdString() << "\n"
                      << QString::fromUtf8(process.readAllStandardError()).toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfInfo(const QString& pdf, const QString& key)
{
    // MultilineOption lets ^ and $ match each line of the output, so for "Pages: 3" capture 1 is
    // "3". The key is inserted without escaping.
    const QRegularExpression line(QStringLiteral("^%1:\\s*(.*)$").arg(key), QRegularExpression::MultilineOption);
    return line.match(run(QStringLiteral("pdfinfo"), {pdf})).captured(1).trimmed();
}

const char* const kReadWorkbook = R"py(
import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
rows = []
for row in sheet.iter_rows():
    cells = []
    for c in row:
        if c.value is None:
            cells.append(None)
            continue
        kind = 'd' if c.is_date else c.data_type
        value = c.value.isoformat() if kind == 'd' else (repr(c.value) if kind == 'n' else str(c.value))
        cells.append({'kind': kind, 'value': value, 'format': c.number_format})
    rows.append(cells)
print(json.dumps({'name': sheet.title, 'frozen': sheet.freeze_panes or '', 'rows': rows}))
)py";

} // namespace

QString pdfText(const QString& pdf, int page)
{
    QStringList arguments{QStringLiteral("-layout")};
    // -f and -l set to the same page limit the output to that page; page 0 or below leaves them
    // out and prints every page.
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    return run(QStringLiteral("pdftotext"), arguments << pdf << QStringLiteral("-"));
}

int pdfPageCount(const QString& pdf)
{
    return pdfInfo(pdf, QStringLiteral("Pages")).toInt();
}

QSizeF pdfPageSize(const QString& pdf)
{
    // "Page size: 842 x 595 pts (A4)" gives 842 by 595; when nothing matches, the result is an
    // empty QSizeF.
    const QRegularExpression size(QStringLiteral("([\\d.]+) x ([\\d.]+) pts"));
    const auto match = size.match(pdfInfo(pdf, QStringLiteral("Page size")));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

bool pdfPageToPng(const QString& pdf, int page, const QString& png, int dpi)
{
    QString prefix = png;
    // With -singlefile, pdftoppm writes prefix plus ".png", so "out/p.png" becomes prefix "out/p".
    // The result checks that file, not run's outcome.
    prefix.chop(4); // pdftoppm adds ".png"
    run(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
                                     QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                     QString::number(page), QStringLiteral("-singlefile"), pdf, prefix});
    return QFile::exists(png);
}

void PrintTo(const XlsxCell& cell, std::ostream* os)
{
    *os << cell.kind.toStdString() << ":" << cell.value.toStdString() << " [" << cell.format.toStdString() << "]";
}

XlsxSheet readXlsx(const QString& path)
{
    XlsxSheet sheet;
    // A failed run yields "", which parses to an empty object, so the sheet comes back with no
    // name and no rows.
    const QString json = run(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReadWorkbook), path});
    const QJsonObject root = QJsonDocument::fromJson(json.toUtf8()).object();
    sheet.name = root.value("name").toString();
    sheet.frozen = root.value("frozen").toString();
    for (const QJsonValue& row : root.value("rows").toArray()) {
        std::vector<std::optional<XlsxCell>> cells;
        for (const QJsonValue& cell : row.toArray()) {
            // Python's None arrives as JSON null and is kept as nullopt, so the later cells keep
            // their column positions.
            if (cell.isNull()) {
                cells.push_back(std::nullopt);
                continue;
            }
            const QJsonObject c = cell.toObject();
            cells.push_back(XlsxCell{c.value("kind").toString(), c.value("value").toString(), c.value("format").toString()});
        }
        sheet.rows.push_back(std::move(cells));
    }
    return sheet;
}

} // namespace testsupport

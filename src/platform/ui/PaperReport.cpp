/*
 * Turns a PaperReport into painted pages. layOut measures everything in the device's units and
 * splits the rows into pages. render then hands each page to paintPage, which draws the title
 * block, the column titles, its rows, the totals when that page carries them, and the footer. The
 * Layout is built once per render and shared read-only by the painting helpers, so the row heights
 * and page breaks agree with what is painted. writePdf and printReport only prepare a device and
 * call render; the two dialog entry points return false when the user cancels.
 */
#include "platform/ui/PaperReport.h"

#include "platform/db/Error.h"
#include "platform/ui/OutputDialogs.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace platform::ui {

namespace {

// Every font of the report uses this family; only the size and weight vary.
const QString kFontFamily = QStringLiteral("DejaVu Sans");

QFont reportFont(qreal points, bool bold = false)
{
    QFont font(kFontFamily);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Where everything goes on a page, in the device's units, and which rows go on which page.
struct Layout {
    qreal width = 0;
    qreal height = 0;
    qreal pad = 0;       // inside a cell, left and right
    qreal line = 0;      // a hairline
    qreal rowHeight = 0;
    qreal titleHeight = 0;
    qreal headerHeight = 0;
    qreal footerHeight = 0;
    // With three columns this holds four values, so columnX[c + 1] exists for every column index
    // c.
    std::vector<qreal> columnX; // left edges, and the right edge of the table last
    std::vector<qreal> rowHeights;   // per row: one line, or as many as its longest text wraps to
    std::vector<qreal> totalHeights; // the same for the totals
    struct Page {
        // Rows [firstRow, firstRow + rowCount) of report.rows; totals marks the one page that also
        // carries the totals.
        std::size_t firstRow = 0;
        std::size_t rowCount = 0;
        bool totals = false;
    };
    std::vector<Page> pages;
};

qreal pointsToDevice(qreal points, int resolution)
{
    // A point is 1/72 inch: 2 points at 300 dpi give 2 * 300 / 72 ≈ 8.33 device units.
    return points * resolution / 72.0;
}

// How a cell's text is broken into lines: at blanks, and anywhere inside a word longer than the cell.
int wrapFlags(const QFontMetricsF& metrics, const QString& text, qreal width)
{
    // Example: in a cell 100 units wide, a single word 140 units wide would overflow, so the whole
    // text is then broken anywhere instead of only at blanks.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const bool longWord = std::any_of(words.begin(), words.end(),
                                      [&](const QString& word) { return metrics.horizontalAdvance(word) > width; });
    return longWord ? int(Qt::TextWrapAnywhere) : int(Qt::TextWordWrap);
}

// A row is as high as its longest text wrapped in its cell: a name is never cut.
qreal rowHeightOf(const PaperReport& report, const Layout& layout, const PaperReport::Row& row, bool bold,
                  QPaintDevice& device)
{
    const QFontMetricsF metrics(reportFont(report.fontSize, bold || row.bold), &device);
    qreal height = layout.rowHeight;
    for (std::size_t c = 0; c < report.columns.size() && qsizetype(c) < row.cells.size(); ++c) {
        const QString& text = row.cells[qsizetype(c)];
        const qreal width = layout.columnX[c + 1] - layout.columnX[c] - 2 * layout.pad;
        // Texts that fit on one line keep the base height; empty cells and cells with no width
        // never make the row taller.
        if (text.isEmpty() || width <= 0 || metrics.horizontalAdvance(text) <= width)
            continue;
        const QRectF wrapped = metrics.boundingRect(QRectF(0, 0, width, 1e9), wrapFlags(metrics, text, width), text);
        height = std::max(height, wrapped.height() + layout.rowHeight - metrics.height());
    }
    return height;
}

Layout layOut(const PaperReport& report, QPagedPaintDevice& device, QPainter& painter)
{
    Layout layout;
    const int dpi = device.logicalDpiX();
    const QRect paint = device.pageLayout().paintRectPixels(dpi);
    layout.width = paint.width();
    layout.height = paint.height();
    layout.pad = pointsToDevice(2, dpi);
    // A hairline is half a point, but never thinner than one device unit: at 72 dpi the 0.5 is
    // raised to 1, and at 300 dpi it is about 2.08.
    layout.line = std::max<qreal>(1, pointsToDevice(0.5, dpi));

    painter.setFont(reportFont(report.fontSize));
    const QFontMetricsF body(painter.font(), &device);
    layout.rowHeight = body.height() * 1.5;

    painter.setFont(reportFont(report.fontSize * 1.6, true));
    const QFontMetricsF title(painter.font(), &device);
    // Must match what paintPage draws: one title line of 1.4 large-font heights, 1.3 body heights
    // per subtitle, then a gap of 0.6 body heights.
    layout.titleHeight = title.height() * 1.4 + report.subtitles.size() * body.height() * 1.3 + body.height() * 0.6;
    layout.footerHeight = body.height() * 1.8;

    qreal weights = 0;
    for (const auto& column : report.columns)
        weights += std::max<qreal>(column.weight, 0);
    qreal x = 0;
    layout.columnX.push_back(x);
    for (const auto& column : report.columns) {
        x += weights > 0 ? layout.width * std::max<qreal>(column.weight, 0) / weights : 0;
        layout.columnX.push_back(x);
    }

    // Column titles take two lines when one of them does not fit in one.
    painter.setFont(reportFont(report.fontSize, true));
    const QFontMetricsF bold(painter.font(), &device);
    int titleLines = 1;
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        const qreal room = layout.columnX[c + 1] - layout.columnX[c] - 2 * layout.pad;
        if (bold.horizontalAdvance(report.columns[c].title) > room)
            titleLines = 2;
    }
    layout.headerHeight = bold.height() * titleLines + body.height() * 0.5;

    for (const auto& row : report.rows)
        layout.rowHeights.push_back(rowHeightOf(report, layout, row, false, device));
    qreal totalsHeight = 0;
    for (const auto& total : report.totals) {
        layout.totalHeights.push_back(rowHeightOf(report, layout, total, true, device));
        totalsHeight += layout.totalHeights.back();
    }

    // The height left for rows and totals once the title, column titles and footer are taken;
    // every page has the same room.
    const qreal room = layout.height - layout.titleHeight - layout.headerHeight - layout.footerHeight;
    std::size_t next = 0;
    // A do-while, so a report with no rows still gets one page with its titles, plus the totals
    // when they fit.
    do {
        Layout::Page page;
        page.firstRow = next;
        qreal used = 0;
        // At least one row a page, however high.
        while (next < report.rows.size() && (page.rowCount == 0 || used + layout.rowHeights[next] <= room)) {
            used += layout.rowHeights[next];
            ++next;
            ++page.rowCount;
        }
        // The totals go on the last row's page only when all of them fit under it together.
        // Example: with room 1000 and three rows 400 high, page one takes two rows (a third would
        // make 1200) and page two takes the last. Totals 300 high then fit (700); totals 700 high
        // do not (1100).
        if (next == report.rows.size() && used + totalsHeight <= room)
            page.totals = true;
        layout.pages.push_back(page);
    } while (next < report.rows.size());
    if (!layout.pages.back().totals && !report.totals.empty())
        layout.pages.push_back({report.rows.size(), 0, true}); // the totals do not fit under the last rows
    return layout;
}

void paintRow(QPainter& painter, const Layout& layout, const PaperReport& report, const PaperReport::Row& row,
              qreal y, qreal height, bool bold)
{
    painter.setFont(reportFont(report.fontSize, bold || row.bold));
    const QFontMetricsF metrics(painter.font(), painter.device());
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        const QRectF cell(layout.columnX[c], y, layout.columnX[c + 1] - layout.columnX[c], height);
        const QColor background = qsizetype(c) < row.backgrounds.size() ? row.backgrounds[qsizetype(c)] : QColor();
        if (background.isValid())
            painter.fillRect(cell, background);
        painter.drawRect(cell);
        const QString text = qsizetype(c) < row.cells.size() ? row.cells[qsizetype(c)] : QString();
        const QRectF inside = cell.adjusted(layout.pad, 0, -layout.pad, 0);
        // Each cell picks its wrapping from its own text and inner width, as rowHeightOf did when
        // measuring, so the laid-out height holds the painted lines.
        painter.drawText(inside, int(report.columns[c].alignment | Qt::AlignVCenter) | wrapFlags(metrics, text, inside.width()),
                         text);
    }
}

void paintPage(QPainter& painter, const Layout& layout, const PaperReport& report, std::size_t index)
{
    const Layout::Page& page = layout.pages[index];
    qreal y = 0;

    painter.setFont(reportFont(report.fontSize * 1.6, true));
    const qreal titleLine = QFontMetricsF(painter.font(), painter.device()).height() * 1.4;
    painter.drawText(QRectF(0, y, layout.width, titleLine), int(Qt::AlignHCenter | Qt::AlignTop), report.title);
    y += titleLine;
    painter.setFont(reportFont(report.fontSize * 1.1));
    const qreal subtitleLine = QFontMetricsF(reportFont(report.fontSize), painter.device()).height() * 1.3;
    for (const QString& line : report.subtitles) {
        painter.drawText(QRectF(0, y, layout.width, subtitleLine), int(Qt::AlignHCenter | Qt::AlignTop), line);
        y += subtitleLine;
    }
    // Jumping to the laid-out title height puts the column titles exactly where layOut reserved
    // room for them.
    y = layout.titleHeight;

    painter.setFont(reportFont(report.fontSize, true));
    for (std::size_t c = 0; c < report.columns.size(); ++c) {
        const QRectF cell(layout.columnX[c], y, layout.columnX[c + 1] - layout.columnX[c], layout.headerHeight);
        painter.fillRect(cell, QColor(230, 230, 230));
        painter.drawRect(cell);
        painter.drawText(cell.adjusted(layout.pad, 0, -layout.pad, 0),
                         int(Qt::AlignCenter | Qt::TextWordWrap), report.columns[c].title);
    }
    y += layout.headerHeight;

    for (std::size_t r = page.firstRow; r < page.firstRow + page.rowCount; ++r) {
        paintRow(painter, layout, report, report.rows[r], y, layout.rowHeights[r], false);
        y += layout.rowHeights[r];
    }
    if (page.totals)
        for (std::size_t t = 0; t < report.totals.size(); ++t) {
            paintRow(painter, layout, report, report.totals[t], y, layout.totalHeights[t], true);
            y += layout.totalHeights[t];
        }

    painter.setFont(reportFont(report.fontSize * 0.9));
    const QRectF footer(0, layout.height - layout.footerHeight, layout.width, layout.footerHeight);
    painter.drawText(footer, int(Qt::AlignLeft | Qt::AlignBottom),
                     QStringLiteral("VELTRO.ERP, %1").arg(QDateTime::currentDateTime().toString("dd.MM.yyyy HH:mm")));
    painter.drawText(footer, int(Qt::AlignRight | Qt::AlignBottom),
                     QStringLiteral("Страница %1 из %2").arg(index + 1).arg(layout.pages.size()));
}

} // namespace

QPageLayout PaperReport::pageLayout() const
{
    return QPageLayout(QPageSize(QPageSize::A4), orientation, QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

int PaperReport::render(QPagedPaintDevice& device) const
{
    QPainter painter;
    // Fails when the device cannot be painted on; the error message names the report's title.
    if (!painter.begin(&device))
        throw Error(QStringLiteral("Не удалось начать печать документа «%1».").arg(title));
    const Layout layout = layOut(*this, device, painter);
    QPen pen(Qt::black);
    // One pen serves all pages: the hairline width that layOut computed.
    pen.setWidthF(layout.line);
    painter.setPen(pen);
    for (std::size_t page = 0; page < layout.pages.size(); ++page) {
        if (page > 0)
            device.newPage();
        paintPage(painter, layout, *this, page);
    }
    painter.end();
    return int(layout.pages.size());
}

void writePdf(const PaperReport& report, const QString& path)
{
    QFile file(path);
    // Opened here first, so a failure is reported with the path and the file's own error text.
    if (!file.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("Не удалось записать файл «%1»: %2").arg(path, file.errorString()));
    QPdfWriter writer(&file);
    // At 300 dots per inch, layOut measures everything in units of 1/300 inch.
    writer.setResolution(300);
    writer.setTitle(report.title);
    writer.setCreator(QStringLiteral("VELTRO.ERP"));
    writer.setPageLayout(report.pageLayout());
    report.render(writer);
}

bool printReport(const PaperReport& report)
{
    QPrinter printer(QPrinter::HighResolution);
    // Set before the dialog so it opens with the report's page; render then uses whatever layout
    // the user leaves on the printer.
    printer.setPageLayout(report.pageLayout());
    printer.setDocName(report.title);
    if (!OutputDialogs::current().choosePrinter(printer, QStringLiteral("Печать")))
        return false;
    report.render(printer);
    return true;
}

bool saveReportAsPdf(const PaperReport& report, const QString& suggestedName)
{
    const QString path = OutputDialogs::current().saveFileName(
        {QStringLiteral("Сохранить в PDF"), suggestedName, QStringLiteral("Документ PDF (*.pdf)")});
    // An empty path means the dialog was cancelled, and nothing is written.
    if (path.isEmpty())
        return false;
    writePdf(report, path);
    return true;
}

} // namespace platform::ui

/*
 * Writes a grid's shown columns and dataset rows to an .xlsx workbook through libxlsxwriter, to
 * tab-separated clipboard text, and to a paper report. Every export goes through shownColumns, so
 * visible columns that have a field and no "..." button are the only ones written. exportToXlsx
 * builds ExportColumn entries, gives each a number or date format, writes a bold title row and
 * then one row per record, and moves a ".part" file onto the target only once the workbook has
 * closed without error. Workbook owns the library handle and deletes the partial file whenever it
 * is destroyed before close() succeeds. exportToExcel and copySelectedRows add the save dialog,
 * the progress dialog and the clipboard on top, and installExportMenu attaches both to the grid's
 * context menu.
 */
#include "platform/ui/GridExport.h"

#include "platform/db/Error.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Handler.h"
#include "platform/ui/OutputDialogs.h"
#include "platform/ui/PaperReport.h"

#include <QAction>
#include <QBrush>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProgressDialog>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

namespace platform::ui {

using db::Field;

namespace {

// With 1200 rows the progress callback is called at rows 0, 500 and 1000, and then once more with
// 1200 of 1200 after the workbook closes.
constexpr int kProgressStep = 500;       // rows between two reports of progress
constexpr int kMaxCellText = 32767;      // the longest text a cell of a workbook holds
// A double keeps 15 significant decimal digits through a round trip, so a longer decimal could not
// be read back as written.
constexpr int kExactDigits = 15;         // significant digits a workbook's number keeps

bool isNumber(Field::Type type)
{
    return type == Field::Type::Integer || type == Field::Type::Decimal || type == Field::Type::Double;
}

// A column of the export: where its values come from and how the workbook shows them.
struct ExportColumn {
    int column = 0;
    // The dataset's field index, or -1 when the column's field is not in the dataset; such columns
    // stay empty in the workbook.
    int field = -1;
    GridColumn definition;
    Field::Type type = Field::Type::Text;
    NumberFormat numbers = NumberFormat::Auto;
    // Owned by the workbook; left null for text columns, which are written without a format.
    lxw_format* format = nullptr;
};

std::vector<ExportColumn> exportColumns(const Grid& grid)
{
    std::vector<ExportColumn> columns;
    const db::Dataset* dataset = grid.dataset();
    for (const int c : shownColumns(grid)) {
        ExportColumn column;
        column.column = c;
        column.field = grid.datasetModel()->fieldIndexOf(c);
        column.definition = grid.gridColumn(c);
        if (column.field >= 0 && dataset->recordCount() > 0) {
            // The type comes from the first record. With no records every column stays Text with
            // automatic numbers, so an empty list gets no number or date formats.
            column.type = dataset->fieldAt(0, column.field).type();
            column.numbers = resolveNumberFormat(column.definition.numberFormat, column.type,
                                                 dataset->fieldScale(column.field), dataset->fieldName(column.field));
        }
        columns.push_back(column);
    }
    return columns;
}

// The workbook's number format for a column's numbers (as the grid shows them).
QByteArray excelNumberFormat(NumberFormat numbers, int decimals)
{
    // With a fixed count of decimals: Money with 2 gives "#,##0.00", Integer with 0 gives "0",
    // Auto with 3 gives "#,##0.000".
    if (decimals >= 0)
        return (numbers == NumberFormat::Integer ? QByteArray("0") : QByteArray("#,##0"))
               + (decimals > 0 ? "." + QByteArray(decimals, '0') : QByteArray());
    switch (numbers) {
    case NumberFormat::Integer: return "0";
    case NumberFormat::Money: return "#,##0.00##";
    default: return "General";
    }
}

// Significant digits of a plain decimal text: "-0.012500" has 3, "1500" has 2.
int significantDigits(QStringView text)
{
    // Only digit characters count, so the sign and the decimal point are dropped before leading
    // and trailing zeros are trimmed; "-0.012500" gives "0012500", trimmed to "125".
    QString digits;
    for (const QChar c : text)
        if (c.isDigit())
            digits.append(c);
    qsizetype first = 0;
    while (first < digits.size() && digits[first] == u'0')
        ++first;
    qsizetype last = digits.size();
    while (last > first && digits[last - 1] == u'0')
        --last;
    return int(last - first);
}

// A name the workbook accepts for a sheet: at most 31 characters, none of []:*?/\.
// A title too long for it keeps its period after the comma and as many words of what it holds as
// fit ("Табель учёта рабочего времени, декабрь 2026" gives "Табель учёта, декабрь 2026").
QString sheetName(const QString& title)
{
    constexpr int kMaxSheetName = 31;
    QString name = title;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, u' ');
    name = name.simplified();
    const qsizetype comma = name.indexOf(QStringLiteral(", "));
    // A name of 31 characters or fewer, or one without ", ", is only trimmed. Otherwise the period
    // keeps at most 31 characters, and head words are added while the head, the ", " and the
    // period still fit: a 12-character period leaves 17 characters for the head. When not even the
    // first word fits, the period alone is the name.
    if (name.size() > kMaxSheetName && comma > 0) {
        const QString period = name.mid(comma + 2).left(kMaxSheetName);
        QString head;
        for (const QString& word : name.left(comma).split(u' ', Qt::SkipEmptyParts)) {
            const QString longer = head.isEmpty() ? word : head + u' ' + word;
            if (longer.size() + 2 + period.size() > kMaxSheetName)
                break;
            head = longer;
        }
        name = head.isEmpty() ? period : head + QStringLiteral(", ") + period;
    }
    // Still cut at 31 for a long title without a comma; a name that ends up empty takes a fixed
    // default, so the sheet always has a name.
    name = name.left(kMaxSheetName).trimmed();
    return name.isEmpty() ? QStringLiteral("Лист1") : name;
}

QString fileName(const QString& title, const QString& suffix)
{
    QString name = title;
    // Characters a file name cannot hold on common file systems become spaces; an empty result
    // takes a fixed default name before the suffix.
    for (const QChar c : QStringLiteral("/\\:*?\"<>|"))
        name.replace(c, u' ');
    name = name.simplified();
    return (name.isEmpty() ? QStringLiteral("Список") : name) + suffix;
}

QString listTitle(const Grid& grid)
{
    return exportTitle(grid);
}

class Workbook {
public:
    Workbook(const QString& path) : path_(path)
    {
        // Kept as a member because options.tmpdir points into its bytes, which must outlive the
        // workbook.
        tmpdir_ = QDir::tempPath().toLocal8Bit();
        lxw_workbook_options options{};
        // In this library mode each row is flushed once a later row is started, so cells have to
        // be written row by row in ascending order, as exportToXlsx does.
        options.constant_memory = LXW_TRUE; // rows go to a temporary file as they are written
        options.tmpdir = tmpdir_.data();
        options.use_zip64 = LXW_TRUE;
        book_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!book_)
            throw Error(QStringLiteral("Не удалось создать файл «%1».").arg(path));
    }
    ~Workbook()
    {
        // Reached with a live handle only when close() was never called or never finished, as
        // after a cancel or an exception, so the unfinished file is deleted.
        if (book_) {
            workbook_close(book_);
            QFile::remove(path_);
        }
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    lxw_workbook* get() const { return book_; }
    lxw_worksheet* addSheet(const QString& name)
    {
        lxw_worksheet* sheet = workbook_add_worksheet(book_, name.toUtf8().constData());
        // When the library rejects the name, the sheet takes the library's default name rather
        // than failing the export.
        return sheet ? sheet : workbook_add_worksheet(book_, nullptr);
    }
    lxw_format* format(const QByteArray& numberFormat, bool bold = false)
    {
        lxw_format* format = workbook_add_format(book_);
        if (!numberFormat.isEmpty())
            format_set_num_format(format, numberFormat.constData());
        // The bold variant is the title style: centred, with a fixed fill colour and a thin
        // border.
        if (bold) {
            format_set_bold(format);
            format_set_align(format, LXW_ALIGN_CENTER);
            format_set_bg_color(format, 0xE6E6E6);
            format_set_border(format, LXW_BORDER_THIN);
        }
        return format;
    }
    void close()
    {
        // The handle is cleared before the result is checked, so the destructor neither closes the
        // workbook again nor removes a completed file.
        const lxw_error error = workbook_close(std::exchange(book_, nullptr));
        if (error != LXW_NO_ERROR) {
            QFile::remove(path_);
            throw Error(QStringLiteral("Не удалось записать файл «%1» (%2).")
                            .arg(path_, QString::fromUtf8(lxw_strerror(error))));
        }
    }

private:
    QString path_;
    QByteArray tmpdir_;
    lxw_workbook* book_ = nullptr;
};

void writeText(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const QString& text, lxw_format* format = nullptr)
{
    // An empty text leaves the cell blank instead of writing an empty string.
    if (text.isEmpty())
        return;
    // Cut in UTF-16 units before conversion, since the limit counts characters rather than bytes.
    worksheet_write_string(sheet, row, col, text.left(kMaxCellText).toUtf8().constData(), format);
}

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const ExportColumn& column, const Field& field,
               int declaredScale)
{
    if (field.isNull())
        return;
    if (isNumber(field.type())) {
        const QString text = field.asString();
        // The file boundary: a workbook keeps numbers as binary doubles, so the server's exact
        // decimal text becomes one here, converted once, correctly rounded, and nowhere else.
        // A decimal of more than 15 significant digits would not read back as written: it goes
        // in as the text the grid shows, so the file never holds a digit the database does not.
        // Neither does NaN or an infinity of a floating column, which a workbook cannot hold.
        const QByteArray digits = text.toLatin1();
        double number = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        // The whole text must parse as one finite number; "1e999", "nan" or trailing characters
        // fail and fall back to the displayed text.
        const bool ok = error == std::errc() && end == digits.data() + digits.size() && std::isfinite(number);
        // For example a Decimal "12345678901234567.25" has 19 significant digits, so it is written
        // as the grid's text, while "1234.50" (5 digits) is written as a number.
        if (ok && (field.type() != Field::Type::Decimal || significantDigits(text) <= kExactDigits)) {
            worksheet_write_number(sheet, row, col, number, column.format);
            return;
        }
        writeText(sheet, row, col, displayText(field, column.definition, declaredScale));
        return;
    }
    if (field.type() == Field::Type::Date || field.type() == Field::Type::DateTime) {
        // A Date becomes midnight of that day, so both kinds share one conversion.
        const QDateTime at = field.type() == Field::Type::Date ? QDateTime(field.asDate(), QTime(0, 0))
                                                               : field.asDateTime();
        if (at.isValid()) {
            lxw_datetime value{at.date().year(), at.date().month(), at.date().day(),
                               at.time().hour(), at.time().minute(),
                               at.time().second() + at.time().msec() / 1000.0};
            worksheet_write_datetime(sheet, row, col, &value, column.format);
            return;
        }
    }
    // Text fields, Booleans and dates that are not valid are written as the grid displays them.
    writeText(sheet, row, col, displayText(field, column.definition, declaredScale));
}

// A cell as it is pasted into a spreadsheet.
QString copyText(const Field& field, const GridColumn& column, int declaredScale)
{
    // Numbers use the edit text rather than the display text so that a spreadsheet reads them as
    // numbers.
    QString text = !field.isNull() && isNumber(field.type()) ? editText(field)
                                                             : displayText(field, column, declaredScale);
    // A tab or line break would start a new cell or row when pasted, so each becomes a space.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    return text;
}

} // namespace

std::vector<int> shownColumns(const Grid& grid)
{
    std::vector<int> columns;
    const DatasetModel* model = grid.datasetModel();
    for (int c = 0; c < model->columnCount(); ++c) {
        const GridColumn& column = model->column(c);
        if (column.visible && !column.ellipsis && !column.field.isEmpty())
            columns.push_back(c);
    }
    return columns;
}

bool exportToXlsx(const Grid& grid, const QString& path, const ExportProgress& progress)
{
    const db::Dataset* dataset = grid.dataset();
    // A missing or inactive dataset gives zero rows: the file still gets its title row.
    const int rows = dataset && dataset->active() ? dataset->recordCount() : 0;
    std::vector<ExportColumn> columns = exportColumns(grid);

    // Written beside the target and put in its place only when complete.
    const QString partial = path + QStringLiteral(".part");
    Workbook book(partial);
    lxw_worksheet* sheet = book.addSheet(sheetName(listTitle(grid)));
    lxw_format* title = book.format({}, true);
    lxw_format* date = book.format("dd.mm.yyyy");
    lxw_format* dateTime = book.format("dd.mm.yyyy hh:mm:ss");
    for (std::size_t c = 0; c < columns.size(); ++c) {
        ExportColumn& column = columns[c];
        if (isNumber(column.type))
            column.format = book.format(excelNumberFormat(column.numbers, column.definition.decimals));
        else if (column.type == Field::Type::Date)
            column.format = date;
        else if (column.type == Field::Type::DateTime)
            column.format = dateTime;
        const int pixels = column.definition.width > 0 ? column.definition.width : grid.columnWidth(column.column);
        // Roughly seven pixels to a character of workbook width, never under four; a 140-pixel
        // column becomes 20.
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), std::max(4.0, pixels / 7.0), nullptr);
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        writeText(sheet, 0, lxw_col_t(c), columns[c].definition.title, title);
    if (!columns.empty()) {
        worksheet_freeze_panes(sheet, 1, 0);
        // Covers the title row and all rows data rows below it, row 0 through row rows.
        worksheet_autofilter(sheet, 0, 0, lxw_row_t(rows), lxw_col_t(columns.size() - 1));
    }

    std::vector<int> scales;
    for (const ExportColumn& column : columns)
        scales.push_back(column.field >= 0 ? dataset->fieldScale(column.field) : -1);
    for (int row = 0; row < rows; ++row) {
        if (progress && row % kProgressStep == 0 && !progress(row, rows))
            return false; // the partial file goes with the workbook
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].field >= 0)
                writeCell(sheet, lxw_row_t(row + 1), lxw_col_t(c), columns[c], dataset->fieldAt(row, columns[c].field),
                          scales[c]);
    }
    book.close();
    if (progress)
        progress(rows, rows);

    // QFile::rename does not overwrite an existing file, so the old file has to be removed first;
    // when that fails, it is left in place and the new file is dropped.
    if (QFile::exists(path) && !QFile::remove(path)) {
        QFile::remove(partial);
        throw Error(QStringLiteral("Не удалось заменить файл «%1»: он открыт в другой программе или защищён от записи.")
                        .arg(path));
    }
    if (!QFile::rename(partial, path)) {
        QFile::remove(partial);
        throw Error(QStringLiteral("Не удалось записать файл «%1».").arg(path));
    }
    return true;
}

QString rowsAsText(const Grid& grid, const QList<int>& rows)
{
    const db::Dataset* dataset = grid.dataset();
    if (!dataset || !dataset->active())
        return {};
    const std::vector<int> columns = shownColumns(grid);
    QString text;
    for (const int row : rows) {
        // Row numbers outside the dataset are skipped, so they add no line.
        if (row < 0 || row >= dataset->recordCount())
            continue;
        QStringList cells;
        for (const int c : columns) {
            const int field = grid.datasetModel()->fieldIndexOf(c);
            cells.append(field < 0 ? QString()
                                   : copyText(dataset->fieldAt(row, field), grid.gridColumn(c), dataset->fieldScale(field)));
        }
        // One line per row, ending in a newline, with tab-separated cells in shown-column order.
        text += cells.join(u'\t') + u'\n';
    }
    return text;
}

void exportToExcel(Grid& grid)
{
    const db::Dataset* dataset = grid.dataset();
    if (!dataset || !dataset->active())
        return;
    const QString path = OutputDialogs::current().saveFileName(
        {QStringLiteral("Экспорт в Excel"), fileName(listTitle(grid), QStringLiteral(".xlsx")),
         QStringLiteral("Книга Excel (*.xlsx)")});
    if (path.isEmpty())
        return;
    const int rows = dataset->recordCount();
    std::unique_ptr<QProgressDialog> dialog;
    // Short lists are exported without a dialog; the callback then always returns true, so they
    // cannot be cancelled.
    if (rows >= kProgressFromRows) {
        dialog = std::make_unique<QProgressDialog>(grid.window());
        dialog->setWindowTitle(QStringLiteral("Экспорт в Excel"));
        dialog->setCancelButtonText(QStringLiteral("Отмена"));
        dialog->setRange(0, rows);
        dialog->setMinimumDuration(0);
        dialog->setWindowModality(Qt::WindowModal);
    }
    BusyCursor busy;
    // A cancel returns false and leaves no file; errors thrown while writing are not caught here
    // and reach the caller.
    exportToXlsx(grid, path, [&dialog](int done, int total) {
        if (!dialog)
            return true;
        dialog->setLabelText(QStringLiteral("Записано строк: %1 из %2").arg(done).arg(total));
        dialog->setValue(done); // lets the window system through, the cancel button included
        return !dialog->wasCanceled();
    });
}

void setExportTitle(Grid& grid, const QString& title)
{
    // Kept as a dynamic property on the grid, so no field of the Grid class is needed.
    grid.setProperty("exportTitle", title);
}

QString exportTitle(const Grid& grid)
{
    const QString own = grid.property("exportTitle").toString();
    if (!own.isEmpty())
        return own;
    QString title = grid.window() ? grid.window()->windowTitle() : QString();
    // A trailing number in parentheses is dropped from the window title, so "Staff (3)" gives
    // "Staff".
    static const QRegularExpression screenNumber(QStringLiteral("\\s*\\(\\d+\\)\\s*$"));
    return title.remove(screenNumber);
}

QString titlesAsText(const Grid& grid)
{
    QStringList titles;
    for (const int c : shownColumns(grid))
        titles.append(grid.gridColumn(c).title.simplified());
    return titles.join(u'\t') + u'\n';
}

void copySelectedRows(Grid& grid)
{
    QList<int> rows = grid.markedRows();
    // With no marked rows the current row is copied; with neither, the clipboard is left as it
    // was.
    if (rows.isEmpty() && grid.currentRow() >= 0)
        rows.append(grid.currentRow());
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(titlesAsText(grid) + rowsAsText(grid, rows));
}

void installExportMenu(Grid& grid)
{
    auto* toExcel = new QAction(QStringLiteral("Экспорт в Excel"), &grid);
    auto* copy = new QAction(QStringLiteral("Копировать"), &grid);
    copy->setShortcut(QKeySequence::Copy);
    // Ctrl+C triggers only while focus is in the grid or one of its children, so it does not clash
    // with other widgets' copy.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    grid.addAction(toExcel);
    grid.addAction(copy);
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    // The actions are children of the grid and are deleted with it, so the captured reference
    // cannot outlive the grid.
    connectHandler(toExcel, &QAction::triggered, &grid, [&grid] { exportToExcel(grid); });
    connectHandler(copy, &QAction::triggered, &grid, [&grid] { copySelectedRows(grid); });
}

PaperReport reportOf(const Grid& grid, const std::function<bool(int row)>& isTotal)
{
    PaperReport report;
    report.title = listTitle(grid);
    // model() attaches the model to the view if the grid has not been shown yet, so a grid that
    // was never shown can still be printed.
    const DatasetModel* model = grid.model();
    const std::vector<int> columns = shownColumns(grid);
    for (const int c : columns) {
        const GridColumn& definition = grid.gridColumn(c);
        PaperReport::Column column;
        column.title = definition.title;
        column.weight = definition.width > 0 ? definition.width : grid.columnWidth(c);
        Qt::Alignment alignment = Qt::AlignLeft;
        // An explicit alignment wins, then the model's alignment for the first row, then left;
        // only the horizontal bits are kept.
        if (definition.alignment)
            alignment = *definition.alignment;
        else if (model->rowCount() > 0)
            alignment = model->index(0, c).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        column.alignment = alignment & Qt::AlignHorizontal_Mask;
        report.columns.push_back(column);
    }
    for (int row = 0; row < model->rowCount(); ++row) {
        PaperReport::Row line;
        for (const int c : columns) {
            const QModelIndex index = model->index(row, c);
            line.cells.append(index.data().toString());
            const QVariant background = index.data(Qt::BackgroundRole);
            // An invalid QColor marks a cell without a background of its own.
            line.backgrounds.append(background.isValid() ? background.value<QBrush>().color() : QColor());
        }
        (isTotal && isTotal(row) ? report.totals : report.rows).push_back(line);
    }
    return report;
}

} // namespace platform::ui

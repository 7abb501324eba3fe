// Lists out of the program: every grid's context menu "Экспорт в Excel" (an .xlsx workbook) and
// "Копировать" (the selected rows as tab-separated text for a spreadsheet), and a grid as a paper
// form. The grid installs its menu itself (Grid's set-up calls installExportMenu).
#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <vector>

namespace platform::ui {

class Grid;
class PaperReport;

// The columns a grid shows, in its order: visible, bound to a field (the "..." column is left out).
std::vector<int> shownColumns(const Grid& grid);

// Rows written so far out of all; returning false stops the export.
using ExportProgress = std::function<bool(int done, int total)>;

// Writes the grid into an .xlsx workbook at path, without any dialog: the shown columns with their
// titles as the grid shows them, then the dataset's visible rows in their order (the grid's
// current sort and filter). Numbers are numbers, dates are dates, anything else reads as in the
// grid. An existing file is replaced only once the workbook is complete. Returns false when
// progress stopped it (nothing is written then). Throws platform::Error when the file cannot be
// written.
bool exportToXlsx(const Grid& grid, const QString& path, const ExportProgress& progress = {});

// The rows (0-based visible rows) of the shown columns as tab-separated lines: numbers without
// group separators and with the decimal comma, dates dd.MM.yyyy, tabs and line breaks inside a
// text turned into blanks.
QString rowsAsText(const Grid& grid, const QList<int>& rows);

// "Экспорт в Excel": the save dialog, then the export; from kProgressFromRows rows on, a progress
// dialog that can cancel it.
inline constexpr int kProgressFromRows = 1000;
void exportToExcel(Grid& grid);
// What an export of the grid is named for (the workbook, its sheet and a paper form's title):
// by default the window's title without the screen's number ("Должности (5)" gives "Должности");
// a screen that shows a period sets its own ("Табель учёта рабочего времени, декабрь 2026").
void setExportTitle(Grid& grid, const QString& title);
QString exportTitle(const Grid& grid);

// The titles of the shown columns as one tab-separated line.
QString titlesAsText(const Grid& grid);
// "Копировать": the column titles, then the selected rows (the current one in a single-selection
// grid), to the clipboard.
void copySelectedRows(Grid& grid);
// Gives the grid its context menu with both commands (Ctrl+C copies too).
void installExportMenu(Grid& grid);

// The grid as a paper form: its shown columns (their widths as shares of the page), the rows as
// the grid shows them with their colours; the rows for which isTotal holds become the totals.
PaperReport reportOf(const Grid& grid, const std::function<bool(int row)>& isTotal = {});

} // namespace platform::ui

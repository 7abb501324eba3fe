// A list laid out as a paper form: the title and its lines, the column titles repeated on every
// page, the rows, the totals after the last row on the last page, and "Страница N из M" at the
// foot of every page. Painted on a printer or into a PDF file (A4, 10 mm margins).
//
//   PaperReport report;
//   report.title = "Сдельная оплата";
//   report.subtitles = {"за март 2024 г., все смены"};
//   report.columns = {{"Фамилия И.О.", 3}, {"Итого (р.)", 1, Qt::AlignRight}};
//   report.rows.push_back({{"Попов Д.А.", "475,00"}});
//   report.totals.push_back({{"Итого", "475,00"}});
//   saveReportAsPdf(report, "Сдельная оплата.pdf");
#pragma once

#include <QColor>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <vector>

class QPagedPaintDevice;

namespace platform::ui {

class PaperReport {
public:
    struct Column {
        QString title;
        qreal weight = 1; // share of the page width
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Row {
        QStringList cells;
        QList<QColor> backgrounds = {}; // per cell; a missing or invalid colour leaves the cell white
        bool bold = false;
    };

    QString title;
    QStringList subtitles; // lines under the title: the period, the shift
    std::vector<Column> columns;
    std::vector<Row> rows;
    std::vector<Row> totals; // after the last row, bold, on the last page
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    qreal fontSize = 8; // points

    // A4 in the report's orientation with 10 mm margins.
    QPageLayout pageLayout() const;
    // Paints every page in the device's page layout (give it pageLayout() first, or let the
    // user change it in the print dialog); returns the number of pages.
    int render(QPagedPaintDevice& device) const;
};

// Writes the report into a PDF file (without any dialog). Throws platform::Error when the
// file cannot be written.
void writePdf(const PaperReport& report, const QString& path);

// Through the output dialogs (OutputDialogs.h): the print dialog, then the printer; false when
// the user cancelled.
bool printReport(const PaperReport& report);
// The save dialog (suggesting the name), then the PDF file; false when the user cancelled.
bool saveReportAsPdf(const PaperReport& report, const QString& suggestedName);

} // namespace platform::ui

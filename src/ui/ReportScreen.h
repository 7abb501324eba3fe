// What the month report screens share (time sheet, piece-rate pay): the month, year and shift
// boxes over the list, "Печать", "Сохранить в PDF" and "Выход" under it, and the list on paper
// with its title and period.
#pragma once

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/PaperReport.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <functional>

namespace ui {

// A month and shift as a title reads them: "март 2024 г., все смены", "февраль 2023 г., смена №2",
// "... переработка" (shift 0 is every shift, 4 overtime).
QString periodText(int year, int month, int shift);

// Month, year and shift ("Все смены", "Смена №1" ... "Смена №3", "Переработка"). Starts at the
// current month and all shifts; each change by the user, or setPeriod(), emits changed() once.
class MonthShiftBar : public QWidget {
    Q_OBJECT
public:
    explicit MonthShiftBar(QWidget* parent = nullptr);

    QComboBox* month; // January .. December
    QSpinBox* year;
    QComboBox* shift; // item i is shift i; 0 is every shift

    int monthNo() const { return month->currentIndex() + 1; }
    int yearNo() const { return year->value(); }
    int shiftNo() const { return shift->currentIndex(); } // 0: all shifts, 4: overtime
    void setPeriod(int yearNo, int monthNo, int shiftNo = 0);

    QDate firstDay() const { return QDate(yearNo(), monthNo(), 1); }
    int daysInMonth() const { return firstDay().daysInMonth(); }
    QString periodText() const { return ui::periodText(yearNo(), monthNo(), shiftNo()); }

signals:
    void changed();

private:
    bool setting_ = false;
};

// The bottom bar and the period bar of a report screen.
struct ReportPanel {
    MonthShiftBar* period;
    QHBoxLayout* top;   // the period boxes; a screen may add its own controls after them
    QPushButton* print; // "Печать": the print dialog
    QPushButton* pdf;   // "Сохранить в PDF": the save dialog
    QPushButton* exit;  // "Выход", the cancel button (Esc)
};

// Lays a report screen out: the period bar, the grid filling the window, the bottom bar; sets
// the client size.
ReportPanel buildReportScreen(platform::ui::Form& form, platform::ui::Grid* grid, const QSize& clientSize);

// How a report list goes on paper.
struct PaperForm {
    QString title;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    qreal fontSize = 8;
    std::function<bool(int row)> isTotal; // rows printed as the totals on the last page
};

// The grid on paper: the title, the period line under it, the rows as the grid shows them.
platform::ui::PaperReport paperReport(const platform::ui::Grid& grid, const PaperForm& form, const MonthShiftBar& period);
// The PDF file name the save dialog suggests: "<title>, <period>.pdf".
QString pdfFileName(const PaperForm& form, const MonthShiftBar& period);

} // namespace ui

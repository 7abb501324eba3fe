// Time sheet of a month: each worker's hours on every day in one shift or all, checked against the work records; printed as a paper form.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/ReportScreen.h"

#include <QCheckBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>

class TimeSheet : public ui::Screen {
    Q_OBJECT
public:
    explicit TimeSheet(QWidget* parent = nullptr);

    // Opens the sheet of the chosen month and shift (and checks it when "Пересчитать" is on).
    void reload();
    void toggleRecount(); // "Пересчитать": marks every cell that differs from the work records
    void printSheet();    // "Печать"
    void saveAsPdf();     // "Сохранить в PDF"

    // The grid column of a day of the month (1 .. 31).
    int dayColumn(int day) const { return firstDayColumn_ + day - 1; }
    // Whether the check found the cell of a sheet row and day different from the work records.
    bool differs(int row, int day) const;
    int differences() const { return int(differingCells.recordCount()); }

    // One row per worker (w_id, fio, d1 .. d31, hours, days; total 0), then the total row (total 1).
    platform::db::Dataset sheetRows;
    // The cells whose hours differ from the sum of the work records of that worker and day.
    platform::db::Dataset differingCells;

    ui::MonthShiftBar* periodBar;
    QCheckBox* recountCheck;
    QLabel* differencesLabel; // what the check found
    platform::ui::Grid* sheetGrid;
    QPushButton* printButton;
    QPushButton* pdfButton;
    QPushButton* exitButton; // "Выход"

private:
    void showMonthDays();
    void check();
    bool isTotal(int row) const;
    ui::PaperForm paperForm() const;

    int firstDayColumn_ = 1;
    QHash<QPair<qint64, int>, int> differing_; // (worker, day) -> hours by the work records
};

extern ui::OnFirstUse<TimeSheet> timeSheet;

namespace production {

// "Табель учёта рабочего времени" as the menu opens it: the sheet of the period chosen last, read again.
void showTimeSheet();

} // namespace production

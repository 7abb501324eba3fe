// Piece-rate pay of a month: each worker's work records grouped by product, operation and rate with quantity, defects and pay, his total and the month's; printed as a paper form.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/ReportScreen.h"

#include <QPushButton>

class TForm68 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm68(QWidget* parent = nullptr);

    // The kinds of rows of the list (field "kind").
    enum RowKind { kGroup = 0, kWorkerTotal = 1, kMonthTotal = 2 };

    // Opens the pay of the chosen month and shift.
    void Reload();
    void DBGrid1DblClick(); // the current worker's records of the month
    void Button1Click();    // "Печать"
    void Button2Click();    // "Сохранить в PDF"

    // Per worker: a row per product, operation and rate, then his total; the month's total last.
    platform::db::Dataset pay;

    ui::MonthShiftBar* Period;
    platform::ui::Grid* DBGrid1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button4; // "Выход"

private:
    int kindOf(int row) const;
    ui::PaperForm paperForm() const;
};

extern ui::OnFirstUse<TForm68> Form68;

namespace production {

// "Сдельная оплата" as the menu opens it: the pay of the period chosen last, read again.
void showPiecePay();

} // namespace production

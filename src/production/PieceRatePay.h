// Piece-rate pay of a month: each worker's work records grouped by product, operation and rate with quantity, defects and pay, his total and the month's; printed as a paper form.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/ReportScreen.h"

#include <QPushButton>

class PieceRatePay : public ui::Screen {
    Q_OBJECT
public:
    explicit PieceRatePay(QWidget* parent = nullptr);

    // The kinds of rows of the list (field "kind").
    enum RowKind { kGroup = 0, kWorkerTotal = 1, kMonthTotal = 2 };

    // Opens the pay of the chosen month and shift.
    void reload();
    void openWorkerRecords(); // the current worker's records of the month
    void printPay();          // "Печать"
    void saveAsPdf();         // "Сохранить в PDF"

    // Per worker: a row per product, operation and rate, then his total; the month's total last.
    platform::db::Dataset pay;

    ui::MonthShiftBar* periodBar;
    platform::ui::Grid* payGrid;
    QPushButton* printButton;
    QPushButton* pdfButton;
    QPushButton* exitButton; // "Выход"

private:
    int kindOf(int row) const;
    ui::PaperForm paperForm() const;
};

extern ui::OnFirstUse<PieceRatePay> pieceRatePay;

namespace production {

// "Сдельная оплата" as the menu opens it: the pay of the period chosen last, read again.
void showPiecePay();

} // namespace production

// Purchase request lines being bought: several marked lines copied at once into the receipt order as lines not yet accepted.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

namespace warehouse {

// "Заявка" of the receipt order lines: the purchase request lines being bought; "Выбрать" copies the
// marked ones into the order. True when copied; `lines` (the order's lines on screen) then lists them.
bool copyPurchaseLinesInto(int orderId, platform::db::Dataset& lines);

} // namespace warehouse

class PurchaseLinePicker : public ui::Screen {
    Q_OBJECT
public:
    explicit PurchaseLinePicker(QWidget* parent = nullptr);

    void copyMarkedLines(); // "Выбрать": copies the marked lines into the order

    platform::ui::Grid* linesGrid; // several rows can be marked
    QPushButton* chooseButton;     // "Выбрать"
    QLineEdit* searchBox;          // without function
    QPushButton* exitButton;       // "Выход"

    // The purchase request lines being bought (state 1).
    platform::db::Dataset linesBeingBought;

private:
    friend bool warehouse::copyPurchaseLinesInto(int orderId, platform::db::Dataset& lines);
    int orderId_ = 0;                        // the order the lines are copied into
    platform::db::Dataset* lines_ = nullptr; // its lines on screen, read again with the copy
};

extern ui::OnFirstUse<PurchaseLinePicker> purchaseLinePicker;

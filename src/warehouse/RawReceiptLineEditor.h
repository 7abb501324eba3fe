// Receipt line editor: an item (anything but a blank), its quantity and unit price, added to the order as a line not yet accepted.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/CardScreen.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace warehouse {

// "Добавить" of the receipt order lines: the editor on a new line of the order (the item kept from
// the last use). True when written; `lines` (the order's lines on screen) then lists it.
bool addRawReceiptLine(int orderId, platform::db::Dataset& lines);

} // namespace warehouse

class RawReceiptLineEditor : public ui::Screen {
    Q_OBJECT
public:
    explicit RawReceiptLineEditor(QWidget* parent = nullptr);
    void FormClose() override;

    void save(); // "Записать"
    void pickItem(); // "..." of the item (also a click on the item box): the item list in mode 4

    QGroupBox* orderGroup; // "Приходный ордер № " + the order's number
    QLineEdit* itemBox;    // the item (read-only)
    QPushButton* pickItemButton;
    QLineEdit* quantityBox;
    QLabel* unitLabel;         // the item's unit
    QLineEdit* priceBox;       // unit price
    QPushButton* saveButton;   // Записать
    QPushButton* cancelButton; // Отмена

    // The item of the new line and its unit; kept from one use to the next.
    qint64 itemId = 0;
    qint64 unitId = 0;

private:
    friend bool warehouse::addRawReceiptLine(int orderId, platform::db::Dataset& lines);
    ui::CardFields fields_;
    int orderId_ = 0;                        // the order the line is added to
    platform::db::Dataset* lines_ = nullptr; // its lines on screen, read again with the insert
};

extern ui::OnFirstUse<RawReceiptLineEditor> rawReceiptLineEditor;

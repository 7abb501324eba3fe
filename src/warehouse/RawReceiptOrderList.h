// Receipt orders of the raw-material and blanks stores, newest first; add, change and delete orders and open their lines.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class RawReceiptOrderList : public ui::Screen {
    Q_OBJECT
public:
    explicit RawReceiptOrderList(QWidget* parent = nullptr);

    void addOrder();         // "Добавить": the header editor on a new order
    void changeOrder();      // "Изменить": the header editor on the current order
    void deleteOrder();      // "Удалить": only an order without accepted lines
    void openCurrentOrder(); // the order's lines
    // The lines of the order as a double click on its row opens them (warehouse::openRawReceiptOrder).
    bool openOrder(int orderId);
    void openOrderFromEllipsis();     // the order's lines, from the row's "..." button

    platform::ui::Grid* ordersGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // without function
    QPushButton* exitButton;

    // The accepted lines of one order (parameter id_stock_in).
    platform::db::Dataset acceptedLineCount;

private:
    void openLines();
};

extern ui::OnFirstUse<RawReceiptOrderList> rawReceiptOrderList;

namespace warehouse {

// "Приход" of the raw-material stock: the receipt orders, newest first, with "Добавить" and "Удалить".
void showRawReceiptOrders();
// The lines of the order as a double click on its row in the order list opens them (from
// "Движение ТМЦ"); the order list is opened for it when it is closed. False when there is no such order.
bool openRawReceiptOrder(int orderId);

} // namespace warehouse

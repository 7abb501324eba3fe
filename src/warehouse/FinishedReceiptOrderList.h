// Finished-goods receipt orders, newest first: add an order, delete an empty one, open an order to fill or view it.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class FinishedReceiptOrderList : public ui::Screen {
    Q_OBJECT
public:
    explicit FinishedReceiptOrderList(QWidget* parent = nullptr);

    void addOrder();         // "Добавить": the header editor on a new order
    void deleteOrder();      // "Удалить": only an order without accepted lines
    void openCurrentOrder(); // the order's posting screen (also the ellipsis button)
    // The order's posting screen as a double click on its row opens it
    // (warehouse::openFinishedReceiptOrder).
    bool openOrder(int orderId);

    platform::ui::Grid* ordersGrid;
    QPushButton* addButton;    // Добавить
    QPushButton* changeButton; // Изменить (without action)
    QPushButton* deleteButton; // Удалить
    QLineEdit* searchBox;      // without function
    QPushButton* exitButton;   // Выход

    // The receipt orders of the finished-goods and blanks stores, newest first.
    platform::db::Dataset receiptOrders;
    // The accepted lines of one order (parameter id_stock_in).
    platform::db::Dataset acceptedLineCount;
};

extern ui::OnFirstUse<FinishedReceiptOrderList> finishedReceiptOrderList;

namespace warehouse {

// "Приход" of the finished-goods stock: the receipt orders, newest first, with "Добавить" and "Удалить".
void showFinishedReceiptOrders();
// The order's posting screen as a double click on its row in the order list opens it (from
// "Движение ТМЦ"); the order list is opened for it when it is closed. False when there is no such order.
bool openFinishedReceiptOrder(int orderId);

} // namespace warehouse

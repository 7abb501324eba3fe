// Finished-goods receipt orders, newest first: add an order, delete an empty one, open an order to fill or view it.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm51 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm51(QWidget* parent = nullptr);

    void Button1Click();      // "Добавить": the header editor on a new order
    void Button3Click();      // "Удалить": only an order without accepted lines
    void DBGridEh1DblClick(); // the order's posting screen (also the ellipsis button)
    // The order's posting screen as a double click on its row opens it
    // (warehouse::openFinishedReceiptOrder).
    bool openOrder(int orderId);

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1; // Добавить
    QPushButton* Button2; // Изменить (without action)
    QPushButton* Button3; // Удалить
    QLineEdit* Edit1;     // without function
    QPushButton* Button4; // Выход

    // The receipt orders of the finished-goods and blanks stores, newest first.
    platform::db::Dataset stock_in;
    // The accepted lines of one order (parameter id_stock_in).
    platform::db::Dataset cnt_order_in;
};

extern ui::OnFirstUse<TForm51> Form51;

namespace warehouse {

// "Приход" of the finished-goods stock: the receipt orders, newest first, with "Добавить" and "Удалить".
void showFinishedReceiptOrders();
// The order's posting screen as a double click on its row in the order list opens it (from
// "Движение ТМЦ"); the order list is opened for it when it is closed. False when there is no such order.
bool openFinishedReceiptOrder(int orderId);

} // namespace warehouse

// Receipt orders of the raw-material and blanks stores, newest first; add, change and delete orders and open their lines.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm37 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm37(QWidget* parent = nullptr);

    void Button1Click();      // "Добавить": the header editor on a new order
    void Button2Click();      // "Изменить": the header editor on the current order
    void Button3Click();      // "Удалить": only an order without accepted lines
    void DBGridEh1DblClick(); // the order's lines
    // The lines of the order as a double click on its row opens them (warehouse::openRawReceiptOrder).
    bool openOrder(int orderId);
    void EllipsisClick();     // the order's lines, from the row's "..." button

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // without function
    QPushButton* Button4;

    // The accepted lines of one order (parameter id_stock_in).
    platform::db::Dataset cnt_order_in;

private:
    void openLines();
};

extern ui::OnFirstUse<TForm37> Form37;

namespace warehouse {

// "Приход" of the raw-material stock: the receipt orders, newest first, with "Добавить" and "Удалить".
void showRawReceiptOrders();
// The lines of the order as a double click on its row in the order list opens them (from
// "Движение ТМЦ"); the order list is opened for it when it is closed. False when there is no such order.
bool openRawReceiptOrder(int orderId);

} // namespace warehouse

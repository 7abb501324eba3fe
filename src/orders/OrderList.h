// Order list: customer orders newest first; add, change and delete orders and open their lines.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"

#include <QLineEdit>
#include <QPushButton>

class OrderList : public ui::Screen {
    Q_OBJECT
public:
    explicit OrderList(QWidget* parent = nullptr);

    void addOrder();    // "Добавить": the header editor on a new order
    void changeOrder(); // "Изменить": the header editor on the current order
    void deleteOrder(); // "Удалить": only while every line of the order is new
    void openLines();   // the order's lines (also the ellipsis button)

    platform::ui::Grid* ordersGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // without function
    QPushButton* exitButton;

    // Lines of one order that have left state 0 (parameter id_app_doc).
    platform::db::Dataset acceptedLineCount;
};

extern ui::OnFirstUse<OrderList> orderList;

namespace orders {

// "Заявки" of "Маркетинг": the orders newest first, with their add and delete buttons.
void showOrders();

} // namespace orders

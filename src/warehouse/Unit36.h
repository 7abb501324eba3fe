// Raw-material stock: what the raw-material and blanks stores hold, reserved and free; the way to the receipt orders.
#pragma once

#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm36 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm36(QWidget* parent = nullptr);

    void Button1Click(); // "Приход": the receipt orders
    void Button3Click(); // "Расход": the material demand and its issue

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1; // "Приход"
    QPushButton* Button2; // "Перемещение": no action
    QPushButton* Button3; // "Расход": the material demand and issue
    QLineEdit* Edit1;     // without function
    QPushButton* Button4; // "Выход"
};

extern ui::OnFirstUse<TForm36> Form36;

namespace warehouse {

// "Склад сырья и заготовок" as the menu opens it: the stock by item name, with "Приход" and "Расход".
void showRawStock();

} // namespace warehouse

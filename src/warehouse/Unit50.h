// Finished-goods stock: what the finished-goods and blanks stores hold, at its unit costs; opens the receipt orders.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm50 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm50(QWidget* parent = nullptr);
    ~TForm50() override;

    void Button1Click(); // "Приход": the finished-goods receipt orders

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1; // Приход
    QPushButton* Button2; // Перемещение (without action)
    QPushButton* Button3; // Расход (without action)
    QLineEdit* Edit1;     // without function
    QPushButton* Button4; // Выход

    // Stock rows with a positive count in the stores of kinds 0 and 1, with their free balance.
    platform::db::Dataset stock;
};

extern ui::OnFirstUse<TForm50> Form50;

namespace warehouse {

// "Склад ГП и заготовок" as the menu opens it: the finished-goods stock, with "Приход".
void showFinishedStock();

} // namespace warehouse

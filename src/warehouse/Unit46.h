// Current production: per product and paint, what the production lines order, have done and still have to do, what material they need and the store holds; opens a product's reserve.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm46 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm46(QWidget* parent = nullptr);

    // Opens the reserve of the selected product's lines, when its material is on stock.
    void DBGridEh1DblClick();

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1; // "Краска": without action
    QLineEdit* Edit2;     // without behaviour
    QPushButton* Button4; // "Выход"

    // One row per product and paint (the main menu opens and closes it).
    platform::db::Dataset app_spec;
};

extern ui::OnFirstUse<TForm46> Form46;

namespace warehouse {

// "Номенклатура" of the production menu: the current production per product and paint.
void showCurrentProduction();

} // namespace warehouse

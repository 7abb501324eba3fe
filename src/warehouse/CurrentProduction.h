// Current production: per product and paint, what the production lines order, have done and still have to do, what material they need and the store holds; opens a product's reserve.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class CurrentProduction : public ui::Screen {
    Q_OBJECT
public:
    explicit CurrentProduction(QWidget* parent = nullptr);

    // Opens the reserve of the selected product's lines, when its material is on stock.
    void openProductReserve();

    platform::ui::Grid* productsGrid;
    QPushButton* paintButton; // "Краска": without action
    QLineEdit* searchBox;     // without behaviour
    QPushButton* exitButton;  // "Выход"

    // One row per product and paint (the main menu opens and closes it).
    platform::db::Dataset products;
};

extern ui::OnFirstUse<CurrentProduction> currentProduction;

namespace warehouse {

// "Номенклатура" of the production menu: the current production per product and paint.
void showCurrentProduction();

} // namespace warehouse

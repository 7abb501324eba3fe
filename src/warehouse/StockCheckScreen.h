// "Проверка остатков": every store and item whose count or reserve differs from the opening rows plus the stock ledger.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace warehouse {

class StockCheckScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit StockCheckScreen(QWidget* parent = nullptr);

    // Checks the whole plant and shows the differences until the user leaves.
    void check();

private:
    void reload();
    void print();

    platform::db::Dataset differences_;
    platform::ui::Grid* grid_;
    QLabel* verdict_;
    QPushButton* againButton_;
    QPushButton* ledgerButton_;
    QPushButton* printButton_;
    QLineEdit* searchBox_;
    QPushButton* exitButton_;
};

// Opens "Проверка остатков" (the screen is made when first needed and kept).
void showStockCheck();
void destroyStockCheckScreen();

} // namespace warehouse

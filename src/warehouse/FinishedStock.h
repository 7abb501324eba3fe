// Finished-goods stock: what the finished-goods and blanks stores hold, at its unit costs; opens the receipt orders.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class FinishedStock : public ui::Screen {
    Q_OBJECT
public:
    explicit FinishedStock(QWidget* parent = nullptr);
    ~FinishedStock() override;

    void openReceiptOrders(); // "Приход": the finished-goods receipt orders

    platform::ui::Grid* stockGrid;
    QPushButton* receiptButton;  // Приход
    QPushButton* transferButton; // Перемещение (without action)
    QPushButton* issueButton;    // Расход (without action)
    QLineEdit* searchBox;        // without function
    QPushButton* exitButton;     // Выход

    // Stock rows with a positive count in the stores of kinds 0 and 1, with their free balance.
    platform::db::Dataset stock;
};

extern ui::OnFirstUse<FinishedStock> finishedStock;

namespace warehouse {

// "Склад ГП и заготовок" as the menu opens it: the finished-goods stock, with "Приход".
void showFinishedStock();

} // namespace warehouse

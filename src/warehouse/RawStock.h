// Raw-material stock: what the raw-material and blanks stores hold, reserved and free; the way to the receipt orders.
#pragma once

#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class RawStock : public ui::Screen {
    Q_OBJECT
public:
    explicit RawStock(QWidget* parent = nullptr);

    void openReceiptOrders(); // "Приход": the receipt orders
    void openMaterialIssue(); // "Расход": the material demand and its issue

    platform::ui::Grid* stockGrid;
    QPushButton* receiptButton;  // "Приход"
    QPushButton* transferButton; // "Перемещение": no action
    QPushButton* issueButton;    // "Расход": the material demand and issue
    QLineEdit* searchBox;        // without function
    QPushButton* exitButton;     // "Выход"
};

extern ui::OnFirstUse<RawStock> rawStock;

namespace warehouse {

// "Склад сырья и заготовок" as the menu opens it: the stock by item name, with "Приход" and "Расход".
void showRawStock();

} // namespace warehouse

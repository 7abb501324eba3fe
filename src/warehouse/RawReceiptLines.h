// Receipt order lines: the order's header read-only and its lines (not yet accepted ones pale red); add lines by hand or from purchase requests, delete new ones, accept a line into stock with a double click.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DataText.h"
#include "platform/ui/Grid.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class RawReceiptLines : public ui::Screen {
    Q_OBJECT
public:
    explicit RawReceiptLines(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void addFromPurchaseRequests(); // "Заявка": lines from the purchase requests being bought
    void addLine();                 // "Добавить": the line editor
    void deleteLine();              // "Удалить": only a line not yet accepted
    void acceptLine();              // accepts the line into stock

    // The header: the current order of the order list, shown read-only.
    QGroupBox* orderGroup;
    QLineEdit* numberBox; // Номер
    QLineEdit* dateBox; // Дата
    QLineEdit* documentBox; // Сопроводит. док-т
    QLineEdit* supplierBox; // Контрагент
    platform::ui::DataText* storeText; // Спецификация: the store, bold and centred

    platform::ui::Grid* linesGrid;
    QPushButton* purchaseRequestButton; // "Заявка"
    QPushButton* addButton;             // "Добавить"
    QPushButton* deleteButton;          // "Удалить"
    QLineEdit* searchBox;               // without function
    QPushButton* exitButton;            // "Выход"

    // The lines of one order (parameter id_stock_in).
    platform::db::Dataset orderLines;

    // The order whose lines are shown (warehouse::showRawReceiptLines).
    int orderId = 0;

private:
    ui::RecordHeader header_{QStringLiteral("Приходный ордер")};
};

extern ui::OnFirstUse<RawReceiptLines> rawReceiptLines;

namespace warehouse {

// The lines of the receipt order, under its header (the current row of the receipt order list).
void showRawReceiptLines(int orderId);

} // namespace warehouse

// Purchase request lines: the request read-only and its lines; add and delete lines, move a line between "Оформление" and "Закупка", reprice it.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class PurchaseRequestLines : public ui::Screen {
    Q_OBJECT
public:
    // Line states.

    explicit PurchaseRequestLines(QWidget* parent = nullptr);
    void FormActivate() override;

    void addLine();    // "Добавить": the line editor
    void deleteLine(); // "Удалить": only a line in "Оформление"
    void moveLine();   // moves the line between "Оформление" and "Закупка"
    void editPrice();  // the "Цена" cell's button: the price editor

    // The header: the current request of the list the lines were opened from, shown read-only.
    QGroupBox* headerGroup;
    QLineEdit* numberBox;       // Номер
    QLineEdit* supplierBox;     // Контрагент
    QLineEdit* personBox;       // Исполнитель
    QLineEdit* deliveryDateBox; // Дата отгр.
    QLabel* linesLabel;         // Спецификация:

    platform::ui::Grid* linesGrid;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // without function
    QPushButton* exitButton;

    // The lines of one request (parameter id_purchase_doc).
    platform::db::Dataset lines;

    // The request whose lines are shown and the list it was opened from (its current row: the
    // request; read again, for its sum, by every action that changes lines), set by
    // purchasing::showRequestLines.
    int requestId = 0;
    platform::db::Dataset* requests = nullptr;

private:
    ui::RecordHeader header_{QStringLiteral("Заявка")};
    int priceColumn_ = -1;
};

extern ui::OnFirstUse<PurchaseRequestLines> purchaseRequestLines;

namespace purchasing {

// The lines of the request `requestId`, the current row of `requests` (its header; read again in
// the same round trip by every action that changes the request's sum).
void showRequestLines(int requestId, platform::db::Dataset& requests);

} // namespace purchasing

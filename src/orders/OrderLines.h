// Order lines: the order's header read-only and its lines (new ones pale red); add lines, delete new ones.
#pragma once

#include "platform/db/Dataset.h"
#include "ui/Screen.h"
#include "platform/ui/Grid.h"
#include "ui/ListScreen.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

class OrderLines : public ui::Screen {
    Q_OBJECT
public:
    explicit OrderLines(QWidget* parent = nullptr);
    void FormActivate() override;

    void addLine(); // "Добавить": the line editor
    void deleteLine(); // "Удалить": only a line production has not accepted

    // The header: the current order of the order list, shown read-only.
    QGroupBox* headerGroup;
    QLineEdit* numberBox;         // Номер
    QLineEdit* productionDateBox; // Дата пр-ва
    QLineEdit* counterpartyBox;   // Контрагент
    QLineEdit* shippingDateBox;   // Дата отгр.
    QLineEdit* personBox;         // Исполнитель
    QLabel* linesLabel;           // Спецификация:

    platform::ui::Grid* linesGrid;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // without function
    QPushButton* exitButton;

    // The lines of one order (parameter id_app_doc).
    platform::db::Dataset lines;

    // The order whose lines are shown, set by orders::showOrderLines.
    int orderId = 0;

private:
    void showHeader();
    ui::RecordHeader header_{QStringLiteral("Заявка")};
};

extern ui::OnFirstUse<OrderLines> orderLinesScreen;

namespace orders {

// The lines of the order `orderId` (its header: the order list's current order).
void showOrderLines(int orderId);
// The lines of the order `orderId` from anywhere: the order list's rows are borrowed to show its
// header and put back. False when the order is gone.
bool showOrder(int orderId);

} // namespace orders

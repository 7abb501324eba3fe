// Order header editor: the counterparty, the responsible person and the two dates of a new or changed order.
#pragma once

#include "platform/ui/DatePicker.h"
#include "ui/Screen.h"
#include "ui/CardScreen.h"
#include "ui/Pickers.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class OrderHeaderEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeChange = 0;
    static constexpr int kModeNew = 1;

    explicit OrderHeaderEditor(QWidget* parent = nullptr);

    void save(); // "Записать"
    void pickCounterparty(); // "..." of the counterparty: the counterparty list in mode 43
    void pickPerson(); // "..." of the person: the personnel list in mode 43

    QGroupBox* orderGroup;
    QLineEdit* counterpartyBox;   // counterparty's full name (read-only)
    QPushButton* pickCounterpartyButton;
    QLineEdit* personBox;   // responsible person's name (read-only)
    QPushButton* pickPersonButton;
    platform::ui::DatePicker* productionDate; // Дата пр-ва
    platform::ui::DatePicker* shippingDate; // Дата отгрузки
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The order's responsible person and counterparty, 0 when none; kept from one use to the next.
    int personId = 0;
    int counterpartyId = 0;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<OrderHeaderEditor> orderHeaderEditor;

namespace orders {

// The header editor on a new order: both dates today, the person and the counterparty as the
// editor was used last. Returns whether the order was written.
bool editNewOrderHeader();

// What the header editor shows of an order being changed.
struct OrderHeader {
    QDate production;
    QDate shipping;
    int personId = 0;
    QString personName;
    int counterpartyId = 0;
    QString counterpartyName;
};

// The header editor on the order list's current order (dataModule->orders), showing `header`.
// Returns whether the order was written.
bool editOrderHeader(const OrderHeader& header);

} // namespace orders

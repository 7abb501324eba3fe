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

class TForm43 : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeChange = 0;
    static constexpr int kModeNew = 1;

    explicit TForm43(QWidget* parent = nullptr);

    void Button1Click(); // "Записать"
    void Button3Click(); // "..." of the counterparty: the counterparty list in mode 43
    void Button5Click(); // "..." of the person: the personnel list in mode 43

    QGroupBox* GroupBox1;
    QLineEdit* Edit1;   // counterparty's full name (read-only)
    QPushButton* Button3;
    QLineEdit* Edit2;   // responsible person's name (read-only)
    QPushButton* Button5;
    platform::ui::DatePicker* DateTimePicker1; // Дата пр-ва
    platform::ui::DatePicker* DateTimePicker2; // Дата отгрузки
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена

    // The order's responsible person and counterparty, 0 when none; kept from one use to the next.
    int HeldPersonId = 0;
    int HeldCounterpartyId = 0;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<TForm43> Form43;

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

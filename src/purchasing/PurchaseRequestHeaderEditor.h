// Purchase request header editor: the responsible person, the supplier and the delivery date of a new or changed request.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DatePicker.h"
#include "ui/CardScreen.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class PurchaseRequestHeaderEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeChange = 0;
    static constexpr int kModeNew = 1;

    explicit PurchaseRequestHeaderEditor(QWidget* parent = nullptr);

    void save(); // "Записать"
    void pickSupplier(); // "..." of the supplier: the counterparty list in mode 61
    void pickPerson(); // "..." of the person: the personnel list in mode 61

    QGroupBox* requestGroup;
    QLineEdit* personBox;   // responsible person's name (read-only)
    QPushButton* pickPersonButton;
    QLineEdit* supplierBox;   // supplier's full name (read-only)
    QPushButton* pickSupplierButton;
    platform::ui::DatePicker* deliveryDate; // Дата поставки
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    // The request's responsible person and supplier, 0 when none; kept from one use to the next.
    int personId = 0;
    int supplierId = 0;

    // The request list the editor writes into, set by the entry points below.
    platform::db::Dataset* requests = nullptr;

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<PurchaseRequestHeaderEditor> purchaseRequestHeaderEditor;

namespace purchasing {

// The header editor on a new request: delivery tomorrow, the person and the supplier as the editor
// was used last; the request written is listed in `requests`. Returns whether it was written.
bool editNewRequestHeader(platform::db::Dataset& requests);

// What the header editor shows of a request being changed.
struct RequestHeader {
    QDate delivery;
    int personId = 0;
    QString personName;
    int supplierId = 0;
    QString supplierName;
};

// The header editor on the current request of `requests`, showing `header`. Returns whether the
// request was written.
bool editRequestHeader(platform::db::Dataset& requests, const RequestHeader& header);

} // namespace purchasing

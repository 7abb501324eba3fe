// Receipt order header editor: the date, the accompanying document, the supplier and the raw-material store of a new or changed order.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/LookupCombo.h"
#include "ui/CardScreen.h"
#include "ui/Screen.h"

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class RawReceiptHeaderEditor : public ui::Screen {
    Q_OBJECT
public:
    // Open modes (Tag), set by the entry points below.
    static constexpr int kModeChange = 0;
    static constexpr int kModeNew = 1;

    explicit RawReceiptHeaderEditor(QWidget* parent = nullptr);

    void save(); // "Записать"

    // Opens the suppliers and the stores, shows the editor modally and closes both again.
    int showWithLists();

    QGroupBox* orderGroup;
    QLineEdit* numberBox; // the order number (disabled)
    platform::ui::DatePicker* orderDate;
    QLineEdit* documentBox; // the accompanying document: digits only, empty for none
    platform::ui::LookupCombo* supplierBox;
    platform::ui::LookupCombo* storeBox;
    QPushButton* saveButton; // Записать
    QPushButton* cancelButton; // Отмена

    platform::db::Dataset suppliers; // the suppliers
    platform::db::Dataset rawStores; // the raw-material stores

private:
    ui::CardFields fields_;
};

extern ui::OnFirstUse<RawReceiptHeaderEditor> rawReceiptHeaderEditor;

namespace warehouse {

// The header of a receipt order as the editor shows it for a change.
struct RawReceiptHeader {
    QString number;   // the order's number, shown disabled
    QString document; // the accompanying document's number
    QDate date;
    qint64 supplier = -1;
    qint64 store = -1;
};

// "Добавить" of the receipt orders: the editor on a new order (today, nothing chosen). True when
// written; the order list (the data module's receiptOrders) then shows the new order on its first row.
bool newRawReceiptOrder();
// "Изменить": the editor on the current order of the receipt order list with these values. True
// when written; the order stays current in the list.
bool changeRawReceiptOrder(const RawReceiptHeader& header);

} // namespace warehouse

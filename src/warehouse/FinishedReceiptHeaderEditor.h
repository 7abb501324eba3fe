// Finished-goods receipt order header: the date, the producing department and the receiving store of a new order.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/LookupCombo.h"
#include "ui/CardScreen.h"
#include "ui/Screen.h"

#include <QPushButton>

namespace warehouse {

// "Добавить" of the finished-goods receipt orders: the header editor on a new order. True when
// written; `orders` (the order list, newest first) then shows it first.
bool newFinishedReceiptOrder(platform::db::Dataset& orders);

} // namespace warehouse

class FinishedReceiptHeaderEditor : public ui::Screen {
    Q_OBJECT
public:
    explicit FinishedReceiptHeaderEditor(QWidget* parent = nullptr);
    void FormActivate() override;

    void save(); // "Записать": both the department and the store are required

    platform::ui::DatePicker* orderDate;
    platform::ui::LookupCombo* departmentBox; // Подразделение: the producing departments (kind -1)
    platform::ui::LookupCombo* storeBox;      // Склад отгрузки: the finished-goods and blanks stores (kinds 0 and 1)
    QPushButton* saveButton;                  // Записать
    QPushButton* cancelButton;                // Отмена

    platform::db::Dataset producingDepartments;
    platform::db::Dataset receivingStores;

private:
    friend bool warehouse::newFinishedReceiptOrder(platform::db::Dataset& orders);
    ui::CardFields fields_;
    platform::db::Dataset* orders_ = nullptr; // the order list, read again with the insert
};

extern ui::OnFirstUse<FinishedReceiptHeaderEditor> finishedReceiptHeaderEditor;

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

class TForm54 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm54(QWidget* parent = nullptr);
    void FormActivate() override;

    void Button1Click(); // "Записать": both the department and the store are required

    platform::ui::DatePicker* DateT;
    platform::ui::LookupCombo* lcb_dep_from; // Подразделение: the producing departments (kind -1)
    platform::ui::LookupCombo* lcb_stock;    // Склад отгрузки: the finished-goods and blanks stores (kinds 0 and 1)
    QPushButton* Button1; // Записать
    QPushButton* Button2; // Отмена

    platform::db::Dataset dep_from;
    platform::db::Dataset dep_in;

private:
    friend bool warehouse::newFinishedReceiptOrder(platform::db::Dataset& orders);
    ui::CardFields fields_;
    platform::db::Dataset* orders_ = nullptr; // the order list, read again with the insert
};

extern ui::OnFirstUse<TForm54> Form54;

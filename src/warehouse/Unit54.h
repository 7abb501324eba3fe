// Finished-goods receipt order header: the date, the producing department and the receiving store of a new order.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/LookupCombo.h"
#include "ui/CardScreen.h"
#include "ui/Screen.h"

#include <QPushButton>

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
    ui::CardFields fields_;
};

extern ui::OnFirstUse<TForm54> Form54;

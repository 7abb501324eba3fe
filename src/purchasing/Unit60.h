// Purchase request list: requests newest first with supplier, person, dates, sum and the order they were raised for; add, change, delete, choose the supplier in place, open the lines.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class TForm60 : public ui::Screen {
    Q_OBJECT
public:
    explicit TForm60(QWidget* parent = nullptr);

    void Button1Click();         // "Добавить": the header editor on a new request
    void Button2Click();         // "Изменить": the header editor on the current request
    void Button3Click();         // "Удалить": the request and its lines
    void DBGridEh1DblClick();    // the request's lines (also the last column's button)
    void SupplierClick();        // the "Контрагент" cell's button: the counterparty list in mode 60

    platform::ui::Grid* DBGridEh1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit1; // without function
    QPushButton* Button4;

    // The requests with their supplier, person and sum of their priced lines.
    platform::db::Dataset purchase_doc;

private:
    int supplierColumn_ = -1;
    int linesColumn_ = -1;
};

extern ui::OnFirstUse<TForm60> Form60;

namespace purchasing {

// Offers what this list gives the other areas (at start-up; the list is made on first use).
void offerHooks();

// "Закупка" of "Снабжение": the purchase requests.
void showRequests();

} // namespace purchasing

// Purchase request list: requests newest first with supplier, person, dates, sum and the order they were raised for; add, change, delete, choose the supplier in place, open the lines.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/Pickers.h"
#include "ui/Screen.h"

#include <QLineEdit>
#include <QPushButton>

class PurchaseRequestList : public ui::Screen {
    Q_OBJECT
public:
    explicit PurchaseRequestList(QWidget* parent = nullptr);

    void addRequest();    // "Добавить": the header editor on a new request
    void changeRequest(); // "Изменить": the header editor on the current request
    void deleteRequest(); // "Удалить": the request and its lines
    void openLines();     // the request's lines (also the last column's button)
    void pickSupplier();  // the "Контрагент" cell's button: the counterparty list in mode 60

    platform::ui::Grid* requestsGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    QLineEdit* searchBox; // without function
    QPushButton* exitButton;

    // The requests with their supplier, person and sum of their priced lines.
    platform::db::Dataset requests;

private:
    int supplierColumn_ = -1;
    int linesColumn_ = -1;
};

extern ui::OnFirstUse<PurchaseRequestList> purchaseRequestList;

namespace purchasing {

// Offers what this list gives the other areas (at start-up; the list is made on first use).
void offerHooks();

// "Закупка" of "Снабжение": the purchase requests.
void showRequests();

} // namespace purchasing

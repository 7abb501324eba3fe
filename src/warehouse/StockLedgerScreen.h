// "Движение ТМЦ": an item's stock ledger over a date range, in one store or in all, with the count and reserve after each row.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Grid.h"
#include "ui/Screen.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace warehouse {

class StockLedgerScreen : public ui::Screen {
    Q_OBJECT
public:
    explicit StockLedgerScreen(QWidget* parent = nullptr);

    // Shows the item's ledger from the first day of the month a year ago up to today, in all
    // stores, and waits until the user leaves it.
    void showItem(qint64 itemId);

private:
    void loadStores();
    void reload();       // the list again for the store and dates chosen
    void print();        // "Печать": the list on paper
    void openDocument(); // a double click: the receipt order of the row, with its lines

    qint64 item_ = 0;
    platform::db::Dataset history_;
    platform::db::Dataset stores_;
    QLabel* itemName_;
    QComboBox* storeBox_;
    platform::ui::DatePicker* fromDate_;
    platform::ui::DatePicker* toDate_;
    platform::ui::Grid* grid_;
    QPushButton* printButton_;
    QLineEdit* searchBox_;
    QPushButton* exitButton_;
    bool loading_ = false;
};

// Opens "Движение ТМЦ" of the item (the screen is made when first needed and kept).
void showItemLedger(qint64 itemId);
// Frees the stock ledger screens made so far (when the program's screens go).
void destroyStockLedgerScreens();

} // namespace warehouse

// Finished-goods receipt: fills an empty order with produced lines marked for receipt and posts them to stock at average cost, or shows the lines of a filled order.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

namespace warehouse {

// The posting screen of the order that is the current row of `orders` (the finished-goods receipt
// order list): fills an empty order, or shows a filled one's lines. A posting reads `orders` again
// with its commit.
void showFinishedReceipt(platform::db::Dataset& orders);

// A list of finished-goods stock: while it is open, a posting reads it again with its commit.
// Added by its screen when made, removed when the screen goes.
void addFinishedStockList(platform::db::Dataset& list);
void removeFinishedStockList(platform::db::Dataset& list);

} // namespace warehouse

class FinishedReceiptLines : public ui::Screen {
    Q_OBJECT
public:
    explicit FinishedReceiptLines(QWidget* parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    void toggleLineMark(); // "Принять": marks the current line for receipt with its labour sum, or takes the mark off
    void markAll(); // "Принять все": marks every listed line
    void postMarkedLines(); // "Сохранить": posts the marked lines into the order and closes

    // Whether the order shown already has lines (the read-only view).
    bool showsFilledOrder() const { return orderLinesGrid->isVisibleTo(this); }

    // The order: the current row of the receipt order list (warehouse::showFinishedReceipt), read-only.
    QGroupBox* orderGroup;
    QLineEdit* departmentBox; // Подразделение
    QLineEdit* storeBox; // Склад отгрузки
    QLineEdit* dateBox; // Дата

    platform::ui::Grid* readyLinesGrid; // entry: the lines ready for receipt
    platform::ui::Grid* orderLinesGrid; // a filled order: its lines
    QPushButton* acceptButton;          // Принять
    QPushButton* acceptAllButton;       // Принять все
    QLineEdit* searchBox;               // without function
    QPushButton* saveButton;            // Сохранить
    QPushButton* cancelButton;          // Отмена

    // Produced lines (state 3) not yet received, with the labour sum of their work records.
    platform::db::Dataset readyLines;
    // The lines of one order (parameter id_stock_in), with the unit price.
    platform::db::Dataset orderLines;

private:
    friend void warehouse::showFinishedReceipt(platform::db::Dataset& orders);
    ui::RecordHeader header_;
    platform::db::Dataset* orders_ = nullptr; // the receipt order list; its current row is the order
    void showOrder();
    void showEntry(bool entry);
};

extern ui::OnFirstUse<FinishedReceiptLines> finishedReceiptLines;

/*
 * Shows the shared stock dataset in a grid whose generic buttons become receipt, transfer and
 * issue. It also adds an item-ledger button, given issueButton and a function that returns the
 * current item's id. showRawStock opens the dataset sorted by item name, shows the screen modally
 * and closes the dataset when the user leaves. The handlers lead to the receipt-order list and the
 * material-demand screen.
 */
#include "warehouse/RawStock.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/StockLedgerEntry.h"
#include "warehouse/RawReceiptOrderList.h"
#include "warehouse/MaterialIssue.h"

using platform::ui::connectHandler;

// Built on its first dereference in showRawStock.
ui::OnFirstUse<RawStock> rawStock;

RawStock::RawStock(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form36"));
    setWindowTitle(QStringLiteral("Склад ТМЦ (36)"));
    stockGrid = new platform::ui::Grid(&dataModule->stock, {
        {"ii_caption", "ТМЦ", 300},
        {"count", "Кол-во", 90},
        {"reserve", "Резерв", 90},
        {"balance", "Остаток", 90},
        {"d_caption", "Склад", 170},
        {.field = "price", .title = "Цена", .width = 100, .numberFormat = platform::ui::NumberFormat::Money}});

    // The captions and connects below use the widgets this call lays out, so they follow it.
    ui::buildListScreen(*this, stockGrid, QSize(900, 520), {receiptButton, transferButton, issueButton, searchBox, exitButton});
    receiptButton->setText(QStringLiteral("Приход"));
    transferButton->setText(QStringLiteral("Перемещение"));
    issueButton->setText(QStringLiteral("Расход"));
    // "Перемещение" does nothing, and neither does a double click.
    QObject::disconnect(stockGrid, &platform::ui::Grid::rowDoubleClicked, transferButton, nullptr);

    connectHandler(receiptButton, &QPushButton::clicked, this, &RawStock::openReceiptOrders);
    connectHandler(issueButton, &QPushButton::clicked, this, &RawStock::openMaterialIssue);
    // The item id for the ledger is the current row's id_ii, or 0 when the stock list is closed or
    // empty.
    ui::addItemLedgerButton(*this, issueButton, [] {
        auto& list = dataModule->stock;
        return list.active() && !list.isEmpty() ? list.field(QStringLiteral("id_ii")).asInt64() : 0;
    });
}

void RawStock::openReceiptOrders()
{
    warehouse::showRawReceiptOrders();
}

void RawStock::openMaterialIssue()
{
    warehouse::showMaterialDemand();
}

namespace warehouse {

// Tag, open, sort and the button visibility are all set before the blocking showModal; the dataset
// is closed only once it returns.
void showRawStock()
{
    RawStock& list = *rawStock;
    auto& stock = dataModule->stock;
    list.Tag = 0;
    stock.open();
    stock.setSort(QStringLiteral("ii_caption ASC"));
    // A picker may have hidden the add and delete buttons.
    list.receiptButton->setVisible(true);
    list.issueButton->setVisible(true);
    list.showModal();
    stock.close();
}

} // namespace warehouse

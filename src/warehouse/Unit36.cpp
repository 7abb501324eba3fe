/*
 * Shows the shared stock dataset in a grid whose generic buttons become receipt, transfer and
 * issue. It also adds an item-ledger button for the current row's item. showRawStock reaches the
 * screen through the Form36 holder, opens the dataset sorted by item name, shows the screen
 * modally and closes the dataset when the user leaves.
 */
#include "warehouse/Unit36.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/StockLedgerEntry.h"
#include "warehouse/Unit37.h"
#include "warehouse/Unit47.h"

using platform::ui::connectHandler;

// Built on its first dereference in showRawStock.
ui::OnFirstUse<TForm36> Form36;

TForm36::TForm36(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Склад ТМЦ (36)"));
    DBGridEh1 = new platform::ui::Grid(&dataModule->stock, {
        {"ii_caption", "ТМЦ", 300},
        {"count", "Кол-во", 90},
        {"reserve", "Резерв", 90},
        {"balance", "Остаток", 90},
        {"d_caption", "Склад", 170},
        {.field = "price", .title = "Цена", .width = 100, .numberFormat = platform::ui::NumberFormat::Money}});

    // The captions and connects below use the widgets this call lays out, so they come after it.
    ui::buildListScreen(*this, DBGridEh1, QSize(900, 520), {Button1, Button2, Button3, Edit1, Button4});
    Button1->setText(QStringLiteral("Приход"));
    Button2->setText(QStringLiteral("Перемещение"));
    Button3->setText(QStringLiteral("Расход"));
    // "Перемещение" does nothing, and neither does a double click.
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button2, nullptr);

    connectHandler(Button1, &QPushButton::clicked, this, &TForm36::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm36::Button3Click);
    // The item id for the ledger is the current row's id_ii, or 0 for a closed or empty stock
    // list.
    ui::addItemLedgerButton(*this, Button3, [] {
        auto& list = dataModule->stock;
        return list.active() && !list.isEmpty() ? list.field(QStringLiteral("id_ii")).asInt64() : 0;
    });
}

void TForm36::Button1Click()
{
    warehouse::showRawReceiptOrders();
}

void TForm36::Button3Click()
{
    warehouse::showMaterialDemand();
}

namespace warehouse {

// Tag, open, sort and the button visibility all happen before the blocking showModal; the dataset
// is closed only after it returns.
void showRawStock()
{
    TForm36& list = *Form36;
    auto& stock = dataModule->stock;
    list.Tag = 0;
    stock.open();
    stock.setSort(QStringLiteral("ii_caption ASC"));
    // A picker may have hidden the add and delete buttons.
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    stock.close();
}

} // namespace warehouse

/*
 * Lists stock rows with a positive count in departments of type 0 or 1, each with balance = count
 * − reserve. showFinishedStock opens stock around the modal session. The constructor registers
 * stock with addFinishedStockList and the destructor removes it. "Приход" opens the finished-goods
 * receipt orders, and Button3 opens the item ledger of the current row's id_ii.
 */
#include "warehouse/Unit50.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/StockLedgerEntry.h"
#include "warehouse/Unit51.h"
#include "warehouse/Unit53.h"

using platform::ui::connectHandler;
using platform::ui::NumberFormat;

ui::OnFirstUse<TForm50> Form50;

namespace {

// A row with count 10 and reserve 3 has balance 7; rows with count 0 or less are not listed.
constexpr const char* kStock = R"sql(select s.*, (s.count-s.reserve) as balance, ii.marka as ii_caption, d.s_caption d_caption
from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, cmn_department.department d
where s.id_ii = ii.id and s.id_stock =d.id and s.count>0 and (d."type" =0 or d."type" =1))sql";

} // namespace

TForm50::TForm50(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), stock(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Склад ГП (50)"));
    stock.setSql(QString::fromUtf8(kStock));

    DBGridEh1 = new platform::ui::Grid(&stock, {
        {"ii_caption", "Продукция", 250},
        {"d_caption", "Склад", 200},
        {"count", "Кол-во", 75},
        {"reserve", "Резерв", 75},
        {"balance", "Остаток", 75},
        {"price", "Себестоимость", 115, std::nullopt, true, NumberFormat::Money},
        {"gds_price", "МТР", 90},
        {"job_price", "Работа", 90}});

    ui::buildListScreen(*this, DBGridEh1, QSize(1010, 480), {Button1, Button2, Button3, Edit1, Button4});
    Button1->setText(QStringLiteral("Приход"));
    Button2->setText(QStringLiteral("Перемещение"));
    Button3->setText(QStringLiteral("Расход"));
    // A finished-goods receipt posted while the list is open shows in it at once.
    warehouse::addFinishedStockList(stock);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm50::Button1Click);
    ui::addItemLedgerButton(*this, Button3, [this] {
        // With no open row the ledger gets item id 0.
        return stock.active() && !stock.isEmpty() ? stock.field(QStringLiteral("id_ii")).asInt64() : 0;
    });
}

TForm50::~TForm50()
{
    // Undoes the registration made in the constructor, for the same stock dataset.
    warehouse::removeFinishedStockList(stock);
}

void TForm50::Button1Click()
{
    warehouse::showFinishedReceiptOrders();
}

namespace warehouse {

void showFinishedStock()
{
    TForm50& list = *Form50;
    list.stock.open();
    list.showModal();
    list.stock.close();
}

} // namespace warehouse

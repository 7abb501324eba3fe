/*
 * Shows the stock held by stores of kinds 0 and 1 and opens the receipt orders. The constructor
 * registers stock with the finished-goods postings and the destructor removes it, so a receipt
 * posted from the orders opened here rereads stock when it is open. stock is open only while
 * showFinishedStock shows the screen.
 */
#include "warehouse/FinishedStock.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/StockLedgerEntry.h"
#include "warehouse/FinishedReceiptOrderList.h"
#include "warehouse/FinishedReceiptLines.h"

using platform::ui::connectHandler;
using platform::ui::NumberFormat;

ui::OnFirstUse<FinishedStock> finishedStock;

namespace {

// balance is count minus reserve; for example, count 10 with reserve 3 shows 7. Rows with a count
// of 0 or less are left out.
constexpr const char* kStock = R"sql(select s.*, (s.count-s.reserve) as balance, ii.marka as ii_caption, d.s_caption d_caption
from stk_stocks.stock s, cmn_inventory_items.inventory_items ii, cmn_department.department d
where s.id_ii = ii.id and s.id_stock =d.id and s.count>0 and (d."type" =0 or d."type" =1))sql";

} // namespace

FinishedStock::FinishedStock(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), stock(dataModule->connection)
{
    setObjectName(QStringLiteral("Form50"));
    setWindowTitle(QStringLiteral("Склад ГП (50)"));
    stock.setSql(QString::fromUtf8(kStock));

    stockGrid = new platform::ui::Grid(&stock, {
        {"ii_caption", "Продукция", 250},
        {"d_caption", "Склад", 200},
        {"count", "Кол-во", 75},
        {"reserve", "Резерв", 75},
        {"balance", "Остаток", 75},
        {"price", "Себестоимость", 115, std::nullopt, true, NumberFormat::Money},
        {"gds_price", "МТР", 90},
        {"job_price", "Работа", 90}});

    // The four buttons and the search box are made by buildListScreen; the text and connections
    // below come after it.
    ui::buildListScreen(*this, stockGrid, QSize(1010, 480), {receiptButton, transferButton, issueButton, searchBox, exitButton});
    receiptButton->setText(QStringLiteral("Приход"));
    transferButton->setText(QStringLiteral("Перемещение"));
    issueButton->setText(QStringLiteral("Расход"));
    // A finished-goods receipt posted while the list is open shows in it at once.
    warehouse::addFinishedStockList(stock);
    connectHandler(receiptButton, &QPushButton::clicked, this, &FinishedStock::openReceiptOrders);
    // The ledger button gets the item of the current row, or 0 when the list is closed or empty.
    ui::addItemLedgerButton(*this, issueButton, [this] {
        return stock.active() && !stock.isEmpty() ? stock.field(QStringLiteral("id_ii")).asInt64() : 0;
    });
}

FinishedStock::~FinishedStock()
{
    // Removes the pointer before the dataset is destroyed, so no posting reopens a destroyed list.
    warehouse::removeFinishedStockList(stock);
}

void FinishedStock::openReceiptOrders()
{
    warehouse::showFinishedReceiptOrders();
}

namespace warehouse {

void showFinishedStock()
{
    FinishedStock& list = *finishedStock;
    list.stock.open();
    list.showModal();
    list.stock.close();
}

} // namespace warehouse

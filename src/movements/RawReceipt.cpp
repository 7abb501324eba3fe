#include "movements/RawReceipt.h"

#include "movements/StockRows.h"

#include <QStringList>

namespace movements {

using platform::db::Decimal;

namespace {

// The line, locked: it is accepted once.
constexpr const char* kLockLine = R"sql(select si.accept, si.id_gds, si.cnt_gds, si.price, si.id_stock_in, st.id_department
from stk_stocks.spec_in si join stk_stocks.stock_in st on st.id = si.id_stock_in
where si.id = :line for update of si)sql";

// The item: receipts of one item take their turn, since the average cost reads all its rows.
constexpr const char* kLockItem = R"sql(select ii.id from cmn_inventory_items.inventory_items ii
where ii.id = (select id_gds from stk_stocks.spec_in where id = :line) for update)sql";

// The item's stock in every store, locked: its quantity and its current unit cost.
constexpr const char* kItemStock = R"sql(select coalesce(sum(s.count), 0) as quantity, coalesce(avg(s.price), 0) as unit_cost
from (select count, price from stk_stocks.stock
      where id_ii = (select id_gds from stk_stocks.spec_in where id = :line) for update) s)sql";

// The quantity goes into the store's row (made when missing) and into the ledger; then the new
// unit cost in every store, the ledger getting a row for each other store whose cost changed.
const QString kAddToStock = stockrows::addToStore("raw_receipt", ":line::bigint");
const QString kCostInEveryStore = stockrows::setCost(":line::bigint");
constexpr const char* kItemCost = R"sql(UPDATE cmn_inventory_items.inventory_items set cost_price = :cost WHERE id=:item)sql";
constexpr const char* kLineAccepted = R"sql(UPDATE stk_stocks.spec_in SET accept=true WHERE id=:line)sql";

// The purchase lines still being bought become "На складе" and are copied into the order, in one
// statement: a line another workstation took meanwhile is re-read after its lock and not taken.
// The order is held against its delete first: for an order deleted at this very moment no line
// is taken and none is written.
constexpr const char* kCopyPurchaseLines = R"sql(with receipt as (
  select st.id from stk_stocks.stock_in st where st.id = :order for key share),
taken as (
  update stk_purchase.purchase_spec ps set state = 2
  from receipt
  where ps.id = any(:lines::int[]) and ps.state = 1
  returning ps.id, ps.id_gds, ps.cnt, ps.gds_price, receipt.id as id_stock_in)
INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price)
select t.id_gds, t.id_stock_in, ii.id_msm, t.cnt, t.gds_price
from taken t left join cmn_inventory_items.inventory_items ii on ii.id = t.id_gds
order by t.id
returning id)sql";
constexpr const char* kOrderExists = R"sql(select count(*) as n from stk_stocks.stock_in where id = :order)sql";

constexpr int kSignificantDigits = 15;

} // namespace

Decimal averageCost(const Decimal& unitCost, const Decimal& quantity, const Decimal& price, const Decimal& received)
{
    const Decimal value = unitCost * quantity + price * received;
    const Decimal exact = Decimal::divide(value, quantity + received, Decimal::kMaxScale);
    return exact.rounded(std::max(0, kSignificantDigits - std::max(1, exact.integerDigits())));
}

RawAcceptance acceptRawReceiptLine(platform::db::Connection& connection, qint64 lineId,
                                   const platform::db::Reopens& reopen)
{
    const platform::db::Params line{{QStringLiteral("line"), lineId}};
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        const auto found = work.query(kLockLine, line);
        work.exec(kLockItem, line);
        const auto stock = work.query(kItemStock, line);
        work.send();
        if (found->empty())
            return RawAcceptance::LineGone;
        if (found->boolean(0, "accept"))
            return RawAcceptance::AlreadyAccepted;
        const Decimal received = found->number(0, "cnt_gds");
        const Decimal quantity = stock->number(0, "quantity");
        if ((quantity + received).isZero())
            return RawAcceptance::ZeroTotal;
        const Decimal cost =
            averageCost(stock->number(0, "unit_cost"), quantity, found->number(0, "price"), received);
        const qint64 item = found->integer(0, "id_gds");
        const qint64 store = found->integer(0, "id_department");
        const qint64 order = found->integer(0, "id_stock_in");
        const platform::db::Value none; // a raw material has no unit costs of labour and material
        work.exec(kAddToStock, {{"store", store}, {"item", item}, {"n", received}, {"cost", cost}, {"labour", none},
                                {"material", none}, {"order", order}, {"line", lineId}});
        work.exec(kCostInEveryStore, {{"cost", cost}, {"labour", none}, {"material", none}, {"item", item},
                                      {"store", store}, {"order", order}, {"line", lineId}});
        work.exec(kItemCost, {{"cost", cost}, {"item", item}});
        work.exec(kLineAccepted, line);
        work.reopen(reopen);
        work.commit();
        return RawAcceptance::Accepted;
    });
}

CopiedPurchaseLines copyPurchaseLines(platform::db::Connection& connection, qint64 orderId,
                                      const std::vector<qint64>& purchaseLineIds, const platform::db::Reopens& reopen)
{
    QStringList ids;
    for (qint64 id : purchaseLineIds)
        ids << QString::number(id);
    const QString array = QLatin1Char('{') + ids.join(QLatin1Char(',')) + QLatin1Char('}');
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        const auto copied = work.query(kCopyPurchaseLines, {{"lines", array}, {"order", orderId}});
        const auto order = work.query(kOrderExists, {{"order", orderId}});
        work.reopen(reopen);
        work.commit();
        if (order->integer(0, "n") == 0)
            return CopiedPurchaseLines{0, 0, true};
        const int n = copied->rows();
        return CopiedPurchaseLines{n, int(purchaseLineIds.size()) - n};
    });
}

} // namespace movements

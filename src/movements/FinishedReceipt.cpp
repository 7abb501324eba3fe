#include "movements/FinishedReceipt.h"

#include "movements/StockRows.h"
#include "movements/WorkPay.h"

#include <QStringList>
#include <map>

namespace movements {

using platform::db::Decimal;

namespace {

// ---- Marking ----

// The labour sum of the line's work records becomes its job_price; only a produced line that is
// not marked yet.
const QString kMark = QStringLiteral(R"sql(UPDATE mnf_app.app_spec as2 SET accept_stock=1,
  job_price=coalesce(%1, 0)
where as2.id = any(:lines::bigint[]) and as2.state = 3 and as2.accept_stock = 0
returning as2.id)sql").arg(workpay::lineLabour("as2"));

// A received line (accept_stock 2) keeps its mark and its labour.
constexpr const char* kUnmark = R"sql(UPDATE mnf_app.app_spec SET accept_stock=0, job_price=0
where id=:line and accept_stock = 1
returning id)sql";

// ---- Posting ----

// The order, so that it cannot go while its lines are written; its store receives them.
constexpr const char* kLockOrder = R"sql(select id_department from stk_stocks.stock_in where id = :order for share)sql";

// The lines, locked: a line is received once.
constexpr const char* kLockLines = R"sql(select as2.id, as2.id_ii, as2.done, as2.state, as2.accept_stock,
  as2.job_price, as2.gds_price, (as2.job_price + as2.gds_price)::t_money as one_price
from mnf_app.app_spec as2
where as2.id = any(:lines::bigint[])
order by as2.id for update)sql";

// The products: receipts of one product take their turn, since the average reads all its rows.
constexpr const char* kLockProducts = R"sql(select ii.id from cmn_inventory_items.inventory_items ii
where ii.id in (select id_ii from mnf_app.app_spec where id = any(:lines::bigint[]))
order by ii.id for update)sql";

// Each product's stock in every store, locked: its quantity and its current unit costs.
constexpr const char* kProductStock = R"sql(select s.id_ii, coalesce(sum(s.count), 0) as quantity,
  coalesce(avg(s.price), 0) as price, coalesce(avg(s.job_price), 0) as job_price, coalesce(avg(s.gds_price), 0) as gds_price
from (select id_ii, count, price, job_price, gds_price from stk_stocks.stock
      where id_ii in (select id_ii from mnf_app.app_spec where id = any(:lines::bigint[]))
      order by id for update) s
group by s.id_ii)sql";

// The receipt line, and the quantity into the store's row (made when missing), in one statement so
// that the ledger row names the new receipt line; then the new unit costs in every store, the
// ledger getting a row for each other store whose cost changed, naming the receipt line just written.
const QString kReceiveLine = stockrows::addToStore("finished", "(select id from line_in)", R"sql(line_in as (
  INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price, id_app_spec, accept)
  VALUES(:item, :order, 4, :n, :one_price, :line, true) returning id),
)sql");
const QString kCostsInEveryStore = stockrows::setCost("currval('stk_stocks.spec_in_id_seq')");
constexpr const char* kProductCost = R"sql(UPDATE cmn_inventory_items.inventory_items set cost_price = :cost WHERE id=:product)sql";
constexpr const char* kLineReceived = R"sql(UPDATE mnf_app.app_spec SET accept_stock=2, id_stock_in=:order where id=:line)sql";
// The work records of a received line are accepted: the journal no longer changes them.
constexpr const char* kRecordsAccepted = R"sql(UPDATE accounts_dep.smena SET ok='ok' where id_doc_item=:line)sql";

constexpr int kCostScale = 2;

// Keys as a server array literal ("{3,5,8}"), bound as text and cast in the statement.
QString keyArray(const std::vector<qint64>& keys)
{
    QStringList texts;
    for (qint64 key : keys)
        texts << QString::number(key);
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}

// A product's stock as the lines before have left it.
struct ProductStock {
    Decimal quantity;
    Decimal cost;
    Decimal labour;
    Decimal material;
};

} // namespace

Decimal finishedAverageCost(const Decimal& unitCost, const Decimal& onStock, const Decimal& value, const Decimal& received)
{
    return Decimal::divide(unitCost * onStock + value, onStock + received, kCostScale, Decimal::Rounding::HalfEven);
}

int markForReceipt(platform::db::Connection& connection, const std::vector<qint64>& lineIds,
                   const platform::db::Reopens& reopen)
{
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        const auto marked = work.query(kMark, {{QStringLiteral("lines"), keyArray(lineIds)}});
        work.reopen(reopen);
        work.commit();
        return marked->rows();
    });
}

bool unmarkForReceipt(platform::db::Connection& connection, qint64 lineId, const platform::db::Reopens& reopen)
{
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        const auto unmarked = work.query(kUnmark, {{QStringLiteral("line"), lineId}});
        work.reopen(reopen);
        work.commit();
        return !unmarked->empty();
    });
}

FinishedPosting postFinishedReceipt(platform::db::Connection& connection, qint64 orderId,
                                    const std::vector<qint64>& lineIds, const platform::db::Reopens& reopen)
{
    const platform::db::Params lines{{QStringLiteral("lines"), keyArray(lineIds)}};
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        const auto order = work.query(kLockOrder, {{QStringLiteral("order"), orderId}});
        const auto locked = work.query(kLockLines, lines);
        work.exec(kLockProducts, lines);
        const auto stockRows = work.query(kProductStock, lines);
        work.send();

        FinishedPosting result;
        if (order->empty()) {
            result.outcome = FinishedPosting::Outcome::OrderGone;
            return result;
        }
        const qint64 store = order->integer(0, "id_department");
        std::map<qint64, ProductStock> stock;
        for (int r = 0; r < stockRows->rows(); ++r)
            stock[stockRows->integer(r, "id_ii")] = {stockRows->number(r, "quantity"), stockRows->number(r, "price"),
                                                     stockRows->number(r, "job_price"), stockRows->number(r, "gds_price")};
        std::map<qint64, int> rowOfLine;
        for (int r = 0; r < locked->rows(); ++r)
            rowOfLine[locked->integer(r, "id")] = r;

        for (qint64 line : lineIds) {
            const auto found = rowOfLine.find(line);
            if (found == rowOfLine.end() || locked->integer(found->second, "state") != 3
                || locked->integer(found->second, "accept_stock") != 1) {
                ++result.skipped;
                continue;
            }
            const int r = found->second;
            const qint64 product = locked->integer(r, "id_ii");
            const Decimal done = locked->number(r, "done");
            const Decimal value = locked->number(r, "one_price");
            ProductStock& held = stock[product];
            if ((held.quantity + done).isZero())
                return FinishedPosting{FinishedPosting::Outcome::ZeroTotal, 0, 0, product};
            held = {held.quantity + done, finishedAverageCost(held.cost, held.quantity, value, done),
                    finishedAverageCost(held.labour, held.quantity, locked->number(r, "job_price"), done),
                    finishedAverageCost(held.material, held.quantity, locked->number(r, "gds_price"), done)};
            const platform::db::Params costs{{QStringLiteral("cost"), held.cost},
                                             {QStringLiteral("labour"), held.labour},
                                             {QStringLiteral("material"), held.material},
                                             {QStringLiteral("item"), product}};
            platform::db::Params receive = costs;
            receive.emplace_back(QStringLiteral("order"), orderId);
            receive.emplace_back(QStringLiteral("store"), store);
            receive.emplace_back(QStringLiteral("n"), done);
            receive.emplace_back(QStringLiteral("one_price"), value);
            receive.emplace_back(QStringLiteral("line"), line);
            work.exec(kReceiveLine, receive);
            platform::db::Params everyStore = costs;
            everyStore.emplace_back(QStringLiteral("order"), orderId);
            everyStore.emplace_back(QStringLiteral("store"), store);
            work.exec(kCostsInEveryStore, everyStore);
            work.exec(kProductCost, {{QStringLiteral("cost"), held.cost}, {QStringLiteral("product"), product}});
            work.exec(kLineReceived, {{QStringLiteral("order"), orderId}, {QStringLiteral("line"), line}});
            work.exec(kRecordsAccepted, {{QStringLiteral("line"), line}});
            ++result.posted;
        }
        work.reopen(reopen);
        work.commit();
        return result;
    });
}

} // namespace movements

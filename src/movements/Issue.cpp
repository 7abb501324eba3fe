#include "movements/Issue.h"

#include "platform/db/Decimal.h"

namespace movements {

using platform::db::Decimal;
using platform::db::Params;
using platform::db::UnitOfWork;

namespace {

// ---- The store of an issue line ----

// The issue line, locked: its store is not changed once it is issued.
constexpr const char* kLockIssueLine =
    R"sql(select so.accept, so.cnt_gds from stk_stocks.spec_out so where so.id = :line for update)sql";
// The store's row of the line's item, locked: its reserve holds while the store is set.
constexpr const char* kLockStoreRow = R"sql(select s.reserve from stk_stocks.stock s
where s.id_stock = :store and s.id_ii = (select so.id_gds from stk_stocks.spec_out so where so.id = :line) for update)sql";
constexpr const char* kSetStore = R"sql(UPDATE stk_stocks.spec_out SET id_stock_out=:store WHERE id=:line)sql";

// ---- The issue ----

// The production line of the issue line.
#define PRODUCTION_LINE "(select so.id_app_spec from stk_stocks.spec_out so where so.id = :out)"

// The production line, locked first: it is issued once.
constexpr const char* kLockProductionLine = R"sql(select as1.id, as1.id_ral from mnf_app.app_spec as1
where as1.id = )sql" PRODUCTION_LINE R"sql( for update)sql";
// Its issue lines, locked in the order of their ids; the chosen one with its value.
constexpr const char* kLockIssueLines = R"sql(select so.id, so.accept, so.id_stock_out, so.price*so.cnt_gds::t_money as all_price_gds
from stk_stocks.spec_out so where so.id_app_spec = )sql" PRODUCTION_LINE R"sql( order by so.id for update)sql";
// The paint issue line of the production line (an issue line whose item is a paint of a line):
// its store and the value of the paint issue line of that item.
constexpr const char* kPaintIssueLine = R"sql(select so.id_stock_out,
  (select (so2.price*so2.cnt_gds)::t_money from stk_stocks.spec_out so2
   where so2.id_gds = so.id_gds and so2.id_app_spec = so.id_app_spec order by so2.id limit 1) as price
from stk_stocks.spec_out so
where so.id_app_spec = )sql" PRODUCTION_LINE R"sql(
  and exists (select 1 from mnf_app.app_spec as2 where as2.id_ral = so.id_gds)
order by so.id limit 1)sql";
// The operations of the process of the line's product, only while the line is reserved (state 1).
constexpr const char* kOperations = R"sql(select count(*) as n
from mnf_proc_tech.proc_tech pt, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, mnf_operation.operation o, mnf_operation.operation_type ot
where as1.id_ii = ii.id and as1.state=1 and pt.id_inventory_items = ii.id and o.id_proc_tech = pt.id and o.id_type =ot.id and as1.id=)sql" PRODUCTION_LINE;

// One progress row per operation, nothing done yet, for the line's whole quantity.
constexpr const char* kInsertProgress = R"sql(INSERT INTO mnf_proc_tech.tp_operation(app_spec_id, tp_id, operation_id, done, cnt, orderby)
SELECT as1.id, pt.id, o.id, 0, as1.cnt, o.orderby
from mnf_proc_tech.proc_tech pt, mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii, mnf_operation.operation o, mnf_operation.operation_type ot
where as1.id_ii = ii.id and as1.state=1 and pt.id_inventory_items = ii.id and o.id_proc_tech = pt.id and o.id_type =ot.id and as1.id=:production_line
order by o.orderby, o.id)sql";
constexpr const char* kIssueAll = R"sql(UPDATE stk_stocks.spec_out SET accept=true WHERE id_app_spec=:production_line)sql";
constexpr const char* kLineIssued =
    R"sql(UPDATE mnf_app.app_spec SET state=2, gds_price=:gds_price WHERE id=:production_line)sql";

#undef PRODUCTION_LINE

} // namespace

StoreChoice chooseIssueStore(platform::db::Connection& connection, qint64 issueLineId, qint64 storeId,
                             const platform::db::Reopens& reopen)
{
    const Params line{{QStringLiteral("line"), issueLineId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        const auto issue = work.query(kLockIssueLine, line);
        const auto row = work.query(kLockStoreRow, {{"line", issueLineId}, {"store", storeId}});
        work.send();
        if (issue->empty())
            return StoreChoice::LineGone;
        if (issue->boolean(0, "accept"))
            return StoreChoice::AlreadyIssued;
        const Decimal reserve = row->empty() ? Decimal(0) : row->number(0, "reserve");
        if (issue->number(0, "cnt_gds") > reserve)
            return StoreChoice::ShortReserve;
        work.exec(kSetStore, {{"store", storeId}, {"line", issueLineId}});
        work.reopen(reopen);
        work.commit();
        return StoreChoice::Chosen;
    });
}

IssueOutcome issueLine(platform::db::Connection& connection, qint64 issueLineId, const platform::db::Reopens& reopen)
{
    const Params out{{QStringLiteral("out"), issueLineId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        const auto production = work.query(kLockProductionLine, out);
        const auto issueLines = work.query(kLockIssueLines, out);
        const auto paint = work.query(kPaintIssueLine, out);
        const auto operations = work.query(kOperations, out);
        work.send();
        int chosen = -1;
        for (int row = 0; row < issueLines->rows(); ++row)
            if (issueLines->integer(row, "id") == issueLineId)
                chosen = row;
        if (production->empty() || chosen < 0)
            return IssueOutcome::LineGone;
        if (issueLines->boolean(chosen, "accept"))
            return IssueOutcome::AlreadyIssued;
        if (issueLines->integer(chosen, "id_stock_out") == 0)
            return IssueOutcome::NoStore;
        if (production->integer(0, "id_ral") > 0 && (paint->empty() || paint->integer(0, "id_stock_out") == 0))
            return IssueOutcome::NoPaintStore;
        if (operations->integer(0, "n") == 0)
            return IssueOutcome::NoOperations;

        const Decimal paintValue = paint->empty() ? Decimal(0) : paint->number(0, "price");
        const Params line{{QStringLiteral("production_line"), production->integer(0, "id")}};
        work.exec(kInsertProgress, line);
        work.exec(kIssueAll, line);
        work.exec(kLineIssued, {{"gds_price", issueLines->number(chosen, "all_price_gds") + paintValue},
                                {"production_line", production->integer(0, "id")}});
        work.reopen(reopen);
        work.commit();
        return IssueOutcome::Issued;
    });
}

} // namespace movements

/*
 * Adds a line to a customer order, deletes an order, or deletes an order line. Each runs as one
 * unit of work on the given connection: it writes, asks whether the row is still there, reopens
 * the caller's datasets and commits. The outcome is then chosen from the returned rows, so a write
 * that touched nothing is told apart from a row deleted elsewhere.
 */
#include "movements/CustomerOrders.h"

namespace movements {

namespace {

// The order is held against its delete for the insert: an order deleted at this very moment gets
// no line, and the count below tells that from a product already in the order.
constexpr const char* kInsertLine =
    R"sql(INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price, cost_price)
SELECT cast(:id_ii as t_id), cast(:cnt as numeric), ad.id, cast(:id_ral as t_id), cast(:id_gds as t_id), cast(:price as t_money), cast(:cost_price as t_money)
FROM mnf_app.app_doc ad WHERE ad.id = :id_app_doc FOR KEY SHARE
on conflict (id_app_doc, id_ii) do nothing returning id)sql";

// The lock and delete statements of an order, handed to deleteWithLines in this order: the order,
// its lines, the delete, the existence count.
constexpr const char* kLockOrder = R"sql(select id from mnf_app.app_doc where id=:id for update)sql";
constexpr const char* kLockLines = R"sql(select id from mnf_app.app_spec where id_app_doc=:id for update)sql";
// The order is deleted only while none of its lines has a state other than 0; otherwise no id
// comes back.
constexpr const char* kDeleteOrder = R"sql(delete from mnf_app.app_doc where id=:id
and not exists (select 1 from mnf_app.app_spec as2 where as2.id_app_doc = :id and as2.state != 0) returning id)sql";
constexpr const char* kOrderExists = R"sql(select count(*) as n from mnf_app.app_doc where id=:id)sql";

// Only a line still in state 0 is deleted and returns its id.
constexpr const char* kDeleteLine = R"sql(delete from  mnf_app.app_spec where id=:id and state=0 returning id)sql";
constexpr const char* kLineExists = R"sql(select count(*) as n from mnf_app.app_spec where id=:id)sql";

} // namespace

LineAdding addOrderLine(platform::db::Connection& connection, const NewOrderLine& line, const platform::db::Reopens& reopen)
{
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        // No row comes back both when the product is already in the order (the conflict clause)
        // and when the order row is missing (the select finds nothing).
        const auto inserted = work.query(kInsertLine, {{"id_ii", line.product},
                                                       {"cnt", line.quantity},
                                                       {"id_app_doc", line.order},
                                                       {"id_ral", line.paint},
                                                       {"id_gds", line.material},
                                                       {"price", line.price},
                                                       {"cost_price", line.cost}});
        const auto order = work.query(kOrderExists, {{"id", line.order}});
        // The caller's datasets are reopened inside the unit of work, before the commit.
        work.reopen(reopen);
        work.commit();
        if (!inserted->empty())
            return LineAdding::Added;
        // With no id returned, the count decides: order 7 still present gives 1, so the product
        // was already there; a deleted order gives 0.
        return order->integer(0, "n") > 0 ? LineAdding::SameProduct : LineAdding::OrderGone;
    });
}

OrderDeletion deleteOrder(platform::db::Connection& connection, qint64 order, const platform::db::Reopens& reopen)
{
    return deleteWithLines(connection, {kLockOrder, kLockLines, kDeleteOrder, kOrderExists}, order, reopen);
}

LineDeletion deleteOrderLine(platform::db::Connection& connection, qint64 line, const platform::db::Reopens& reopen)
{
    const platform::db::Params id{{"id", line}};
    return platform::db::runAction(connection, [&](platform::db::UnitOfWork& work) {
        const auto deleted = work.query(kDeleteLine, id);
        const auto left = work.query(kLineExists, id);
        work.reopen(reopen);
        work.commit();
        if (!deleted->empty())
            return LineDeletion::Deleted;
        // A line that was not deleted but still exists has left state 0 and is reported as
        // Accepted; a line with no row is Gone.
        return left->integer(0, "n") > 0 ? LineDeletion::Accepted : LineDeletion::Gone;
    });
}

} // namespace movements

/*
 * Deletes a receipt order by handing deleteWithLines four statements in this order: lock the
 * order, lock its lines, delete the order only while none of its lines is accepted, then count
 * whether the order is still there.
 */
#include "movements/ReceiptOrders.h"

namespace movements {

namespace {

constexpr const char* kLockOrder = R"sql(select id from stk_stocks.stock_in where id=:id for update)sql";
constexpr const char* kLockLines = R"sql(select id from stk_stocks.spec_in where id_stock_in=:id for update)sql";
// The delete returns the id only when the order went; with one accepted line it matches no row and
// the order stays.
constexpr const char* kDeleteOrder = R"sql(delete from stk_stocks.stock_in where id=:id
and not exists (select 1 from stk_stocks.spec_in si where si.id_stock_in = :id and si.accept = true) returning id)sql";
constexpr const char* kOrderExists = R"sql(select count(*) as n from stk_stocks.stock_in where id=:id)sql";

} // namespace

DocumentDeletion deleteReceiptOrder(platform::db::Connection& connection, qint64 order, const platform::db::Reopens& reopen)
{
    return deleteWithLines(connection, {kLockOrder, kLockLines, kDeleteOrder, kOrderExists}, order, reopen);
}

} // namespace movements

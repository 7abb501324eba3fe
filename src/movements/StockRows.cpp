/*
 * Holds the SQL of each stock-row change. Each statement changes stk_stocks.stock rows in a
 * data-modifying CTE and inserts one stk_ledger.ledger row per changed row from its RETURNING
 * output, so the two commit or roll back together. addToStore and setCost splice their line
 * expression into the text with QString::arg, and addToStore also splices in its kind and leading
 * CTEs. The three production-order statements are fixed strings that take only bound parameters.
 */
#include "movements/StockRows.h"

namespace movements::stockrows {

// The arg order maps %1 to `before`, %2 to `kind` and %3 to `line`. On conflict only the count
// grows, so the returned price is the unit cost from before the change. `xmax = 0` is true only
// for a freshly inserted row, which makes price_before NULL for a new row and the old cost
// otherwise.
QString addToStore(const char* kind, const char* line, const char* before)
{
    return QStringLiteral(R"sql(with %1added as (
  insert into stk_stocks.stock (id_stock, id_ii, count, price, job_price, gds_price)
  values (:store, :item, :n, :cost, coalesce(:labour::numeric, 0), coalesce(:material::numeric, 0))
  on conflict (id_stock, id_ii) do update set count = stk_stocks.stock.count + excluded.count
  returning id_stock, id_ii, price, xmax = 0 as inserted)
insert into stk_ledger.ledger (kind, doc_kind, doc_id, line_id, id_ii, id_stock, d_count, price_before, price_after)
select '%2', 'receipt_order', :order::bigint, %3, a.id_ii, a.id_stock, :n::numeric,
  case when a.inserted then null else a.price end, :cost::numeric
from added a)sql")
        .arg(QLatin1String(before), QLatin1String(kind), QLatin1String(line));
}

// `before` is materialized so it keeps the other stores' prices from before `changed` runs. The
// join leaves :store's row out of the ledger. For example, with A at 10, B at 12, :store A and
// :cost 12, both rows get 12 and no ledger row is written.
QString setCost(const char* line)
{
    return QStringLiteral(R"sql(with before as materialized (
  select s.id, s.price from stk_stocks.stock s where s.id_ii = :item::numeric and s.id_stock <> :store::numeric),
changed as (
  UPDATE stk_stocks.stock SET price=:cost, job_price=coalesce(:labour::numeric, job_price),
    gds_price=coalesce(:material::numeric, gds_price)
  WHERE id_ii=:item::numeric returning id, id_stock, id_ii)
insert into stk_ledger.ledger (kind, doc_kind, doc_id, line_id, id_ii, id_stock, price_before, price_after)
select 'cost', 'receipt_order', :order::bigint, %1, c.id_ii, c.id_stock, b.price, :cost::numeric
from changed c join before b on b.id = c.id
where b.price is distinct from :cost::numeric
order by c.id)sql")
        .arg(QLatin1String(line));
}

// price_before equals price_after because reserving never changes cost; every store's row of the
// item gets its own ledger row, in id order.
const char* const kReserve = R"sql(with changed as (
  UPDATE stk_stocks.stock SET reserve=reserve+:q::numeric WHERE id_ii=:item::numeric
  returning id, id_stock, id_ii, price)
insert into stk_ledger.ledger (kind, doc_kind, doc_id, line_id, id_ii, id_stock, d_reserve, price_before, price_after)
select 'reserve', 'production_order', :order::bigint, :line::bigint, c.id_ii, c.id_stock, :q::numeric, c.price, c.price
from changed c order by c.id)sql";

// currval fails unless that sequence's nextval ran earlier in the session, so recordWork queues
// this after its kInsertRecord.
const char* const kConsume = R"sql(with changed as (
  UPDATE stk_stocks.stock SET reserve=reserve-:q::numeric, count=count-:q::numeric WHERE id_ii=:item::numeric
  returning id, id_stock, id_ii, price)
insert into stk_ledger.ledger (kind, doc_kind, doc_id, line_id, record_id, id_ii, id_stock, d_count, d_reserve, price_before, price_after)
select 'consume', 'production_order', :order::bigint, :line::bigint, currval('accounts_dep.smena_id_seq'),
  c.id_ii, c.id_stock, -(:q::numeric), -(:q::numeric), c.price, c.price
from changed c order by c.id)sql";

// This mirrors kConsume with positive deltas and no record_id, because clearWorks deletes the
// line's records in the same transaction.
const char* const kGiveBack = R"sql(with changed as (
  UPDATE stk_stocks.stock SET reserve=reserve+:q::numeric, count=count+:q::numeric WHERE id_ii=:item::numeric
  returning id, id_stock, id_ii, price)
insert into stk_ledger.ledger (kind, doc_kind, doc_id, line_id, id_ii, id_stock, d_count, d_reserve, price_before, price_after)
select 'give_back', 'production_order', :order::bigint, :line::bigint, c.id_ii, c.id_stock, :q::numeric, :q::numeric,
  c.price, c.price
from changed c order by c.id)sql";

} // namespace movements::stockrows

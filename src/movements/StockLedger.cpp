/*
 * Holds the SQL texts the ledger screens run: an item's history with its running balance, the
 * stores its ledger names, its name, and the stock differences. Each is a read-only query over
 * named parameters. In the history, the running sums are taken before the outer filter cuts off
 * rows before date_from: with +10 before the range and -3 inside it, the row inside shows
 * count_after 7. Because it uses date_to + 1 with a strict less-than, a row at any hour of date_to
 * is still taken.
 */
#include "movements/StockLedger.h"

namespace movements {

// The running balance is taken over the rows up to the end of the range, then the range is cut
// out of it; the index on (item, moment) finds the item's rows.
const char* const kItemHistory = R"sql(select h.* from (
  select l.id, l.moment, l.login, l.kind,
    case l.kind when 'opening' then 'Начальный остаток' when 'raw_receipt' then 'Приход сырья'
      when 'reserve' then 'Резерв' when 'consume' then 'Списание в производство'
      when 'give_back' then 'Возврат (очистка работ)' when 'finished' then 'Приход ГП'
      when 'cost' then 'Новая цена' else l.kind end as kind_caption,
    l.doc_kind, l.doc_id,
    case l.doc_kind when 'receipt_order' then 'Приходный ордер № ' || l.doc_id
      when 'production_order' then 'Заявка № ' || l.doc_id else '' end as doc_caption,
    l.line_id, l.record_id, l.id_stock, d.s_caption as d_caption, l.d_count, l.d_reserve,
    sum(l.d_count) over running as count_after, sum(l.d_reserve) over running as reserve_after,
    l.price_before, l.price_after
  from stk_ledger.ledger l
  left join cmn_department.department d on d.id = l.id_stock
  where l.id_ii = :item::integer and (:store::integer = 0 or l.id_stock = :store::integer)
    and l.moment < :date_to::date + 1
  window running as (order by l.moment, l.id)) h
where h.moment >= :date_from::date
order by h.moment, h.id)sql";

// Only stores that appear in the item's ledger are listed. Sorting by caption and then id keeps
// two stores with the same caption in a fixed order.
const char* const kItemLedgerStores = R"sql(select d.id, d.s_caption from cmn_department.department d
where d.id in (select distinct l.id_stock from stk_ledger.ledger l where l.id_ii = :item::integer)
order by d.s_caption, d.id)sql";

// The result has no row when the item does not exist.
const char* const kItemName = R"sql(select ii.marka from cmn_inventory_items.inventory_items ii where ii.id = :item::integer)sql";

// Reads the whole stock_differences view, sorted by item caption and store caption, with ids
// breaking ties.
const char* const kStockDifferences = R"sql(select sd.* from stk_ledger.stock_differences sd
order by sd.ii_caption, sd.d_caption, sd.id_ii, sd.id_stock)sql";

} // namespace movements

// The soak's movement ledger and the invariants checked against it at the end.
//
// The ledger is kept by triggers the soak creates on the plant's tables in its own database (the
// product's schema is not touched): each row change of a stock row, an operation's progress, a
// work record, an issue line and an accepted receipt line writes one ledger row in the very
// transaction that made it, tagged with that transaction's id. A movement that commits leaves
// its ledger rows; one that is rolled back (a lost connection, a cancel, a lock timeout) leaves
// none. The invariants then compare what the tables hold with what the ledger says moved, and
// each transaction's stock deltas with the documents it wrote.
#include "Soak.h"

#include "platform/db/Result.h"

namespace soak {

using platform::db::Connection;
using platform::db::Result;

namespace {

constexpr const char* kLedger = R"sql(
create table public.soak_ledger (
  id        bigserial primary key,
  tx        bigint not null default txid_current(),
  kind      text not null,   -- stock | progress | work | issue_line | receipt
  row_id    bigint,          -- the changed row
  item      bigint,          -- stock, issue_line, receipt: the item; work: the material used
  store     bigint,          -- stock, receipt: the store
  line      bigint,          -- progress, work, issue_line: the production line
  operation bigint,          -- progress, work: the operation
  worker    integer,         -- work: the worker
  shift     integer,         -- work: the shift
  work_date date,            -- work: the day
  d_count   numeric not null default 0,
  d_reserve numeric not null default 0,
  d_qty     numeric not null default 0, -- progress: done; work: the quantity recorded
  d_hours   integer not null default 0,
  expect_stock numeric not null default 0 -- work: what the change takes out of each stock row of the material
);
create index soak_ledger_tx on public.soak_ledger (tx, kind);

create table public.soak_start_stock as select id, id_stock, id_ii, count, reserve from stk_stocks.stock;
create table public.soak_start_ids as select
  (select coalesce(max(id), 0) from mnf_proc_tech.tp_operation) as tp_operation,
  (select coalesce(max(id), 0) from mnf_app.app_spec) as app_spec,
  (select coalesce(max(id), 0) from mnf_app.app_doc) as app_doc,
  (select coalesce(max(id), 0) from stk_stocks.spec_in) as spec_in,
  (select coalesce(max(id), 0) from stk_stocks.spec_out) as spec_out;

create function public.soak_stock_ledger() returns trigger language plpgsql security definer as $$
begin
  insert into public.soak_ledger (kind, row_id, item, store, d_count, d_reserve)
  select 'stock', r.id, r.id_ii, r.id_stock,
         coalesce(case when tg_op <> 'DELETE' then new.count end, 0) - coalesce(case when tg_op <> 'INSERT' then old.count end, 0),
         coalesce(case when tg_op <> 'DELETE' then new.reserve end, 0) - coalesce(case when tg_op <> 'INSERT' then old.reserve end, 0)
  from (select case when tg_op = 'DELETE' then old.id else new.id end as id,
               case when tg_op = 'DELETE' then old.id_ii else new.id_ii end as id_ii,
               case when tg_op = 'DELETE' then old.id_stock else new.id_stock end as id_stock) r;
  return null;
end $$;
create trigger soak_stock after insert or update or delete on stk_stocks.stock
  for each row execute function public.soak_stock_ledger();

create function public.soak_progress_ledger() returns trigger language plpgsql security definer as $$
begin
  if tg_op = 'DELETE' then
    insert into public.soak_ledger (kind, row_id, line, operation, d_qty) values ('progress', old.id, old.app_spec_id, old.operation_id, -old.done);
  elsif tg_op = 'INSERT' then
    insert into public.soak_ledger (kind, row_id, line, operation, d_qty) values ('progress', new.id, new.app_spec_id, new.operation_id, new.done);
  elsif new.done is distinct from old.done then
    insert into public.soak_ledger (kind, row_id, line, operation, d_qty) values ('progress', new.id, new.app_spec_id, new.operation_id, new.done - old.done);
  end if;
  return null;
end $$;
create trigger soak_progress after insert or update or delete on mnf_proc_tech.tp_operation
  for each row execute function public.soak_progress_ledger();

-- A work record: its quantity and hours, and what it takes from the material on the first
-- operation of the line (the product's mass times the quantity).
create function public.soak_work_entry(r accounts_dep.smena, sign integer) returns void
language plpgsql security definer as $$
begin
  insert into public.soak_ledger (kind, row_id, item, line, operation, worker, shift, work_date, d_qty, d_hours, expect_stock)
  select 'work', r.id, r.id_gds_use, r.id_doc_item, r.o_id, r.w_id, r.smena, r.data,
         sign * coalesce(r.kol_vo, 0), sign * coalesce(r.time, 0),
         case when exists (select 1 from mnf_proc_tech.tp_operation t
                            where t.app_spec_id = r.id_doc_item and t.operation_id = r.o_id and t.orderby = 1)
              then -sign * coalesce(r.kol_vo, 0) * coalesce((select ii.massa from cmn_inventory_items.inventory_items ii where ii.id = r.i_id), 0)
              else 0 end;
end $$;
create function public.soak_work_ledger() returns trigger language plpgsql security definer as $$
begin
  if tg_op <> 'INSERT' then perform public.soak_work_entry(old, -1); end if;
  if tg_op <> 'DELETE' then perform public.soak_work_entry(new, 1); end if;
  return null;
end $$;
create trigger soak_work after insert or update of kol_vo, time, w_id, smena, data, o_id, id_doc_item or delete on accounts_dep.smena
  for each row execute function public.soak_work_ledger();

create function public.soak_issue_line_ledger() returns trigger language plpgsql security definer as $$
begin
  insert into public.soak_ledger (kind, row_id, item, line, d_reserve) values ('issue_line', new.id, new.id_gds, new.id_app_spec, new.cnt_gds);
  return null;
end $$;
create trigger soak_issue_line after insert on stk_stocks.spec_out
  for each row execute function public.soak_issue_line_ledger();

create function public.soak_receipt_ledger() returns trigger language plpgsql security definer as $$
begin
  if new.accept and (tg_op = 'INSERT' or not old.accept) then
    insert into public.soak_ledger (kind, row_id, item, store, line, d_count)
    values ('receipt', new.id, new.id_gds, (select st.id_department from stk_stocks.stock_in st where st.id = new.id_stock_in),
            new.id_app_spec, new.cnt_gds);
  end if;
  return null;
end $$;
create trigger soak_receipt after insert or update of accept on stk_stocks.spec_in
  for each row execute function public.soak_receipt_ledger();
)sql";

struct Invariant {
    const char* name;
    const char* description;
    const char* sql; // the offending rows; none when it holds
};

// clang-format off
const Invariant kInvariants[] = {
    {"stock_equals_ledger",
     "каждая складская строка: количество и резерв = начальные + движения по журналу",
     R"sql(select s.id, s.id_stock, s.id_ii, s.count, s.reserve, coalesce(b.count, 0) + coalesce(l.c, 0) as ledger_count,
  coalesce(b.reserve, 0) + coalesce(l.r, 0) as ledger_reserve
from stk_stocks.stock s
left join public.soak_start_stock b on b.id = s.id
left join (select row_id, sum(d_count) as c, sum(d_reserve) as r from public.soak_ledger where kind = 'stock' group by row_id) l on l.row_id = s.id
where s.count <> coalesce(b.count, 0) + coalesce(l.c, 0) or s.reserve <> coalesce(b.reserve, 0) + coalesce(l.r, 0)
union all
select b.id, b.id_stock, b.id_ii, null, null, b.count, b.reserve from public.soak_start_stock b
where not exists (select 1 from stk_stocks.stock s where s.id = b.id))sql"},

    {"receipt_moves_its_quantity",
     "приход (сырья и готовой продукции) меняет количество ровно своей складской строки на своё количество, в той же транзакции",
     R"sql(with txs as (select distinct tx from public.soak_ledger where kind = 'receipt'),
r as (select tx, item, store, sum(d_count) as n from public.soak_ledger where kind = 'receipt' group by 1, 2, 3),
s as (select tx, item, store, sum(d_count) as n from public.soak_ledger where kind = 'stock' and tx in (select tx from txs) group by 1, 2, 3)
select coalesce(r.tx, s.tx) as tx, coalesce(r.item, s.item) as item, coalesce(r.store, s.store) as store, r.n as received, s.n as stock_change
from r full join s on s.tx = r.tx and s.item = r.item and s.store = r.store
where coalesce(r.n, 0) <> coalesce(s.n, 0))sql"},

    {"reservation_raises_reserve",
     "запуск позиции: резерв каждой складской строки материала и краски поднят на потребность, в той же транзакции; другие строки не тронуты",
     R"sql(with txs as (select distinct tx from public.soak_ledger where kind = 'issue_line'),
need as (select tx, item, sum(d_reserve) as n from public.soak_ledger where kind = 'issue_line' group by 1, 2),
s as (select tx, row_id, item, d_reserve, d_count from public.soak_ledger where kind = 'stock' and tx in (select tx from txs))
select n.tx, n.item, n.n as need, null::bigint as stock_row, null::numeric as reserve_change from need n
where not exists (select 1 from s where s.tx = n.tx and s.item = n.item)
  and exists (select 1 from stk_stocks.stock st where st.id_ii = n.item)
union all
select s.tx, s.item, n.n, s.row_id, s.d_reserve from s left join need n on n.tx = s.tx and n.item = s.item
where s.d_reserve is distinct from coalesce(n.n, 0) or s.d_count <> 0)sql"},

    {"work_takes_material",
     "выработка на первой операции снимает массу с количества и резерва каждой складской строки материала, очистка работ возвращает её, в той же транзакции",
     R"sql(with txs as (select distinct tx from public.soak_ledger where kind = 'work' and d_qty <> 0),
taken as (select tx, item, sum(expect_stock) as n from public.soak_ledger where kind = 'work' and tx in (select tx from txs) group by 1, 2),
s as (select tx, row_id, item, d_count, d_reserve from public.soak_ledger where kind = 'stock' and tx in (select tx from txs))
select t.tx, t.item, t.n as expected, null::bigint as stock_row, null::numeric as count_change, null::numeric as reserve_change from taken t
where t.n <> 0 and not exists (select 1 from s where s.tx = t.tx and s.item = t.item)
union all
select s.tx, s.item, t.n, s.row_id, s.d_count, s.d_reserve from s left join taken t on t.tx = s.tx and t.item = s.item
where s.d_count <> coalesce(t.n, 0) or s.d_reserve <> coalesce(t.n, 0))sql"},

    {"progress_equals_records",
     "выполнено по операции (строки, выданные за прогон) = сумма количества её записей журнала",
     R"sql(select t.id, t.app_spec_id, t.operation_id, t.done,
  (select coalesce(sum(s.kol_vo), 0) from accounts_dep.smena s where s.id_doc_item = t.app_spec_id and s.o_id = t.operation_id) as recorded
from mnf_proc_tech.tp_operation t
where t.id > (select tp_operation from public.soak_start_ids)
  and t.done <> (select coalesce(sum(s.kol_vo), 0) from accounts_dep.smena s where s.id_doc_item = t.app_spec_id and s.o_id = t.operation_id))sql"},

    {"progress_change_equals_records_change",
     "каждое изменение выполненного по операции = изменение количества её записей журнала в той же транзакции (строки, выданные за прогон)",
     R"sql(with p as (select tx, line, operation, sum(d_qty) as n from public.soak_ledger where kind = 'progress' group by 1, 2, 3),
w as (select tx, line, operation, sum(d_qty) as n from public.soak_ledger where kind = 'work' group by 1, 2, 3)
select coalesce(p.tx, w.tx) as tx, coalesce(p.line, w.line) as line, coalesce(p.operation, w.operation) as operation,
  p.n as progress, w.n as records
from p full join w on w.tx = p.tx and w.line = p.line and w.operation = p.operation
where coalesce(p.n, 0) <> coalesce(w.n, 0)
  and coalesce(p.line, w.line) in (select t.app_spec_id from mnf_proc_tech.tp_operation t
                                   where t.id > (select tp_operation from public.soak_start_ids)))sql"},

    {"line_counter_follows_operation",
     "счётчик строки в производстве (выданной за прогон) = выполнено по её первой открытой операции",
     R"sql(select a.id, a.done, op.done as operation_done from mnf_app.app_spec a
join lateral (select t.done from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id and t.cnt > t.done
              order by t.orderby limit 1) op on true
where a.state = 2 and exists (select 1 from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id
                               and t.id > (select tp_operation from public.soak_start_ids))
  and a.done <> op.done)sql"},

    {"time_sheet_equals_hours",
     "ячейка табеля (работник, смена, день) = сумма часов его записей журнала",
     R"sql(with cells as (select distinct worker, shift, work_date from public.soak_ledger
               where kind = 'work' and worker is not null and shift is not null and work_date is not null)
select c.worker, c.shift, c.work_date, h.id as sheet_row,
  (select (to_jsonb(h) ->> ('d' || extract(day from c.work_date)::int))::int) as cell,
  (select coalesce(sum(s.time), 0) from accounts_dep.smena s where s.w_id = c.worker and s.smena = c.shift and s.data = c.work_date) as hours
from cells c
left join accounts_dep.h_tabel h on h.w_id = c.worker and h.smena = c.shift
  and h.month = extract(month from c.work_date) and h.year = extract(year from c.work_date)
where coalesce((to_jsonb(h) ->> ('d' || extract(day from c.work_date)::int))::int, 0)
   <> (select coalesce(sum(s.time), 0) from accounts_dep.smena s where s.w_id = c.worker and s.smena = c.shift and s.data = c.work_date))sql"},

    {"line_reserved_once",
     "строка заказа зарезервирована не более одного раза (одна строка отгрузки на материал, одна запись журнала резерва)",
     R"sql(select id_app_spec, id_gds, count(*) from stk_stocks.spec_out group by 1, 2 having count(*) > 1
union all
select line, item, count(*) from public.soak_ledger where kind = 'issue_line' group by 1, 2 having count(*) > 1)sql"},

    {"line_issued_once",
     "строка выдана в производство не более одного раза (одна строка хода работ на операцию)",
     R"sql(select app_spec_id, operation_id, count(*) from mnf_proc_tech.tp_operation group by 1, 2 having count(*) > 1)sql"},

    {"line_received_once",
     "строка готовой продукции оприходована не более одного раза",
     R"sql(select id_app_spec, count(*) from stk_stocks.spec_in where id_app_spec is not null group by 1 having count(*) > 1)sql"},

    {"receipt_line_accepted_once",
     "строка прихода принята не более одного раза",
     R"sql(select row_id, count(*) from public.soak_ledger where kind = 'receipt' group by 1 having count(*) > 1)sql"},

    {"one_raise_per_line",
     "на строку не более одного заказа заготовок и одной заявки на закупку",
     R"sql(select 'blanks' as what, id_app_spec, count(*) from mnf_app.app_doc where id_app_spec is not null group by 2 having count(*) > 1
union all
select 'purchase', id_app_spec, count(*) from stk_purchase.purchase_doc where id_app_spec is not null group by 2 having count(*) > 1)sql"},

    {"launched_line_has_issue_lines",
     "строка в работе имеет строки отгрузки, новая строка их не имеет; принята тогда и только тогда, когда в работе",
     R"sql(select a.id, a.state, a.accept from mnf_app.app_spec a
where a.id > (select app_spec from public.soak_start_ids)
  and ((a.state >= 1) <> exists (select 1 from stk_stocks.spec_out so where so.id_app_spec = a.id)
       or (a.state >= 1) <> a.accept))sql"},

    {"issued_line_is_whole",
     "строка, выданная в производство: все её строки отгрузки выданы, со складом, и ход работ записан; невыданная: ничего из этого",
     R"sql(select a.id, a.state from mnf_app.app_spec a
where a.id > (select app_spec from public.soak_start_ids)
  and ((a.state >= 2 and (exists (select 1 from stk_stocks.spec_out so where so.id_app_spec = a.id and (not so.accept or so.id_stock_out = 0))
                          or not exists (select 1 from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id)))
    or (a.state < 2 and (exists (select 1 from stk_stocks.spec_out so where so.id_app_spec = a.id and so.accept)
                         or exists (select 1 from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id)))))sql"},

    {"received_line_is_whole",
     "оприходованная строка имеет строку прихода в своём приходном ордере, принятые записи журнала; строка прихода продукции ссылается на оприходованную строку",
     R"sql(select a.id, a.accept_stock, a.id_stock_in from mnf_app.app_spec a
where a.accept_stock = 2 and a.id > (select app_spec from public.soak_start_ids)
  and (not exists (select 1 from stk_stocks.spec_in si where si.id_app_spec = a.id and si.id_stock_in = a.id_stock_in and si.accept)
       or exists (select 1 from accounts_dep.smena s where s.id_doc_item = a.id and s.ok <> 'ok'))
union all
select si.id_app_spec, a.accept_stock, si.id_stock_in from stk_stocks.spec_in si left join mnf_app.app_spec a on a.id = si.id_app_spec
where si.id_app_spec is not null and si.id > (select spec_in from public.soak_start_ids)
  and (a.id is null or a.accept_stock <> 2 or a.state <> 3))sql"},

    {"raised_document_has_its_line",
     "заказ заготовок и заявка на закупку, поднятые производством, имеют свою строку",
     R"sql(select 'blanks' as what, d.id from mnf_app.app_doc d where d.id_app_spec is not null
  and not exists (select 1 from mnf_app.app_spec a where a.id_app_doc = d.id)
union all
select 'purchase', d.id from stk_purchase.purchase_doc d where d.id_app_spec is not null
  and not exists (select 1 from stk_purchase.purchase_spec p where p.id_purchase_doc = d.id))sql"},

    {"no_orphan_lines",
     "нет строк без документа: строк отгрузки без строки заказа, записей журнала без строки, строк хода работ без строки",
     R"sql(select 'spec_out' as what, so.id from stk_stocks.spec_out so where so.id > (select spec_out from public.soak_start_ids)
  and not exists (select 1 from mnf_app.app_spec a where a.id = so.id_app_spec)
union all
select 'smena', s.id from accounts_dep.smena s where not exists (select 1 from mnf_app.app_spec a where a.id = s.id_doc_item)
union all
select 'tp_operation', t.id from mnf_proc_tech.tp_operation t where not exists (select 1 from mnf_app.app_spec a where a.id = t.app_spec_id)
union all
select 'person_temp', p.id from accounts_dep.person_temp p where not exists (select 1 from accounts_dep.smena s where s.id = p.id_smena))sql"},
};
// clang-format on

} // namespace

void installLedger(Connection& admin)
{
    admin.exec(kLedger);
    admin.exec("grant select, insert on public.soak_ledger to public; grant usage on sequence public.soak_ledger_id_seq to public");
}

std::vector<Violation> checkInvariants(Connection& admin)
{
    std::vector<Violation> found;
    for (const Invariant& inv : kInvariants) {
        Violation v{inv.name, inv.description, 0, {}};
        try {
            const Result r = admin.exec(inv.sql);
            v.rows = r.rows();
            for (int row = 0; row < std::min(r.rows(), 5); ++row) {
                v.sample += "    ";
                for (int c = 0; c < r.columns(); ++c) {
                    v.sample += std::string(r.columnName(c)) + "=" + (r.isNull(row, c) ? "null" : r.text(row, c));
                    v.sample += c + 1 < r.columns() ? ", " : "\n";
                }
            }
        } catch (const platform::Error& e) {
            v.rows = -1;
            v.sample = "    " + e.message().toStdString() + "\n";
        }
        found.push_back(v);
    }
    return found;
}

} // namespace soak

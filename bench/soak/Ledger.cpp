// The invariants checked at the end of a soak, most of them against the product's own stock
// ledger: every movement writes its ledger rows in its own transaction, so a movement that commits
// leaves them and one that is rolled back (a lost connection, a cancel, a lock timeout) leaves
// none. "Проверка остатков" (stk_ledger.stock_differences) must find nothing; each accepted receipt
// line, each reservation and each work record must have exactly the ledger rows its movement
// writes; the rest compares the documents with one another. What the plant held at the start is
// noted first, so that the checks look at what the run did.
#include "Soak.h"

#include "platform/db/Result.h"

namespace soak {

using platform::db::Connection;
using platform::db::Result;

namespace {

// What the plant held at the start: the last keys, and the time-sheet cells that already differed
// from their records (demo data), which the run is not blamed for unless it changed them.
constexpr const char* kStart = R"sql(
create table public.soak_start_ids as select
  (select coalesce(max(id), 0) from mnf_proc_tech.tp_operation) as tp_operation,
  (select coalesce(max(id), 0) from mnf_app.app_spec) as app_spec,
  (select coalesce(max(id), 0) from mnf_app.app_doc) as app_doc,
  (select coalesce(max(id), 0) from stk_stocks.spec_in) as spec_in,
  (select coalesce(max(id), 0) from stk_stocks.spec_out) as spec_out,
  (select coalesce(max(id), 0) from stk_ledger.ledger) as ledger;
create view public.soak_sheet_cells as
with cells as (
  select h.id, h.w_id, h.smena, make_date(h.year, h.month, 1) + (d.day - 1) as day,
         coalesce((to_jsonb(h) ->> ('d' || d.day))::int, 0) as cell
  from accounts_dep.h_tabel h cross join generate_series(1, 31) d(day)
  where d.day <= extract(day from make_date(h.year, h.month, 1) + interval '1 month' - interval '1 day'))
select c.w_id, c.smena, c.day, c.cell,
  (select coalesce(sum(s.time), 0) from accounts_dep.smena s where s.w_id = c.w_id and s.smena = c.smena and s.data = c.day)::int as hours
from cells c
union all
select s.w_id, s.smena, s.data, null, sum(s.time)::int from accounts_dep.smena s
where s.w_id is not null and s.smena is not null and s.data is not null
  and not exists (select 1 from accounts_dep.h_tabel h where h.w_id = s.w_id and h.smena = s.smena
                    and h.month = extract(month from s.data) and h.year = extract(year from s.data))
group by 1, 2, 3 having sum(s.time) <> 0;
create table public.soak_start_cells as select * from public.soak_sheet_cells where cell is distinct from hours;
create table public.soak_start_accepted as select id from stk_stocks.spec_in where accept;
)sql";

// One end-of-soak check: a key, a description for the report and a query. checkInvariants turns
// each one into one Violation.
struct Invariant {
    // A key such as stock_matches_ledger, copied into the Violation; all seventeen keys in
    // kInvariants differ.
    const char* name;
    // States in words what must hold; it is copied into the Violation as it is.
    const char* description;
    // Each column the query selects becomes a name=value pair in the sample, so its aliases
    // (ledger_rows, reserve_change and so on) are what the report shows. Queries that judge only
    // what the run did compare keys with public.soak_start_ids or soak_start_accepted, so they
    // need noteStart to have run on the same database.
    const char* sql; // the offending rows; none when it holds
};

// clang-format off
const Invariant kInvariants[] = {
    {"stock_matches_ledger",
     "«Проверка остатков»: количество и резерв каждого склада и ТМЦ = начальные остатки + журнал движения ТМЦ",
     R"sql(select id_stock, id_ii, count, ledger_count, reserve, ledger_reserve from stk_ledger.stock_differences)sql"},

    {"receipt_moves_its_quantity",
     "принятая за прогон строка прихода (сырья и ГП) имеет ровно одну строку журнала ТМЦ: своё количество на склад своего ордера; строки журнала прихода есть только у принятых строк",
     R"sql(with l as (select * from stk_ledger.ledger where kind in ('raw_receipt', 'finished')
           and id > (select ledger from public.soak_start_ids))
select si.id as line, si.cnt_gds as quantity, st.id_department as store, count(l.id) as ledger_rows, sum(l.d_count) as ledger_count
from stk_stocks.spec_in si join stk_stocks.stock_in st on st.id = si.id_stock_in
left join l on l.line_id = si.id
where si.accept and si.id not in (select id from public.soak_start_accepted)
group by si.id, si.cnt_gds, st.id_department, si.id_gds
having count(l.id) <> 1 or sum(l.d_count) <> si.cnt_gds
    or bool_or(l.id_stock <> st.id_department or l.id_ii <> si.id_gds or l.d_reserve <> 0)
union all
select l.line_id, null, l.id_stock, 1, l.d_count from l
where not exists (select 1 from stk_stocks.spec_in si where si.id = l.line_id and si.accept))sql"},

    {"reservation_raises_reserve",
     "запуск позиции: резерв каждой складской строки материала и краски поднят на потребность строки отгрузки (строки журнала ТМЦ «Резерв»), количество не тронуто; без строки отгрузки резерв не поднимается",
     R"sql(with so as (select id_app_spec, id_gds, cnt_gds from stk_stocks.spec_out where id > (select spec_out from public.soak_start_ids)),
l as (select * from stk_ledger.ledger where kind = 'reserve' and id > (select ledger from public.soak_start_ids))
select so.id_app_spec as line, so.id_gds as item, so.cnt_gds as need, null::bigint as ledger_row, null::numeric as reserve_change
from so where not exists (select 1 from l where l.line_id = so.id_app_spec and l.id_ii = so.id_gds)
  and exists (select 1 from stk_stocks.stock st where st.id_ii = so.id_gds)
union all
select l.line_id, l.id_ii, so.cnt_gds, l.id, l.d_reserve from l left join so on so.id_app_spec = l.line_id and so.id_gds = l.id_ii
where so.id_app_spec is null or l.d_reserve <> so.cnt_gds or l.d_count <> 0)sql"},

    {"work_takes_material",
     "строка, выданная за прогон: списания и возвраты по журналу ТМЦ для каждой складской строки материала = масса, записанная на первой операции (количество и резерв поровну)",
     R"sql(with lines as (select distinct t.app_spec_id as line from mnf_proc_tech.tp_operation t
               where t.id > (select tp_operation from public.soak_start_ids)),
taken as (
  select s.id_doc_item::bigint as line, s.id_gds_use::integer as item, sum(s.kol_vo * ii.massa) as mass
  from accounts_dep.smena s
  join mnf_proc_tech.tp_operation t on t.app_spec_id = s.id_doc_item and t.operation_id = s.o_id and t.orderby = 1
  join cmn_inventory_items.inventory_items ii on ii.id = s.i_id
  where s.id_doc_item in (select line from lines) group by 1, 2),
moved as (
  select l.line_id as line, l.id_ii as item, l.id_stock, sum(l.d_count) as c, sum(l.d_reserve) as r
  from stk_ledger.ledger l where l.kind in ('consume', 'give_back') and l.line_id in (select line from lines) group by 1, 2, 3)
select t.line, t.item, t.mass, null::integer as store, null::numeric as count_change, null::numeric as reserve_change
from taken t where t.mass <> 0 and not exists (select 1 from moved m where m.line = t.line and m.item = t.item)
union all
select m.line, m.item, t.mass, m.id_stock, m.c, m.r from moved m left join taken t on t.line = m.line and t.item = m.item
where m.c <> -coalesce(t.mass, 0) or m.r <> -coalesce(t.mass, 0))sql"},

    {"progress_equals_records",
     "выполнено по операции (строки, выданные за прогон) = сумма количества её записей журнала",
     R"sql(select t.id, t.app_spec_id, t.operation_id, t.done,
  (select coalesce(sum(s.kol_vo), 0) from accounts_dep.smena s where s.id_doc_item = t.app_spec_id and s.o_id = t.operation_id) as recorded
from mnf_proc_tech.tp_operation t
where t.id > (select tp_operation from public.soak_start_ids)
  and t.done <> (select coalesce(sum(s.kol_vo), 0) from accounts_dep.smena s where s.id_doc_item = t.app_spec_id and s.o_id = t.operation_id))sql"},

    {"line_counter_follows_operation",
     "счётчик строки в производстве (выданной за прогон) = выполнено по её первой открытой операции",
     R"sql(select a.id, a.done, op.done as operation_done from mnf_app.app_spec a
join lateral (select t.done from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id and t.cnt > t.done
              order by t.orderby limit 1) op on true
where a.state = 2 and exists (select 1 from mnf_proc_tech.tp_operation t where t.app_spec_id = a.id
                               and t.id > (select tp_operation from public.soak_start_ids))
  and a.done <> op.done)sql"},

    {"time_sheet_equals_hours",
     "каждая ячейка табеля (работник, смена, день) = сумма часов его записей журнала (кроме расхождений, бывших до прогона и не тронутых им)",
     R"sql(select c.w_id, c.smena, c.day, c.cell, c.hours from public.soak_sheet_cells c
where c.cell is distinct from c.hours
  and not exists (select 1 from public.soak_start_cells s where s.w_id = c.w_id and s.smena = c.smena and s.day = c.day
                    and s.cell is not distinct from c.cell and s.hours = c.hours))sql"},

    {"line_reserved_once",
     "строка заказа зарезервирована не более одного раза (одна строка отгрузки на материал, одна строка журнала ТМЦ «Резерв» на складскую строку)",
     R"sql(select id_app_spec, id_gds, count(*) from stk_stocks.spec_out group by 1, 2 having count(*) > 1
union all
select line_id, id_ii, count(*) from stk_ledger.ledger where kind = 'reserve' group by line_id, id_ii, id_stock having count(*) > 1)sql"},

    {"line_issued_once",
     "строка выдана в производство не более одного раза (одна строка хода работ на операцию)",
     R"sql(select app_spec_id, operation_id, count(*) from mnf_proc_tech.tp_operation group by 1, 2 having count(*) > 1)sql"},

    {"line_received_once",
     "строка готовой продукции оприходована не более одного раза",
     R"sql(select id_app_spec, count(*) from stk_stocks.spec_in where id_app_spec is not null group by 1 having count(*) > 1)sql"},

    {"receipt_line_accepted_once",
     "строка прихода принята не более одного раза (одна строка журнала ТМЦ прихода на строку)",
     R"sql(select line_id, count(*) from stk_ledger.ledger where kind in ('raw_receipt', 'finished') group by 1 having count(*) > 1)sql"},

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

// Must run once, before the soak writes anything. It freezes the highest key of six tables, the
// time-sheet cells that already disagree with their records, and the receipt lines already
// accepted. coalesce turns the max of an empty table into 0, so every later row of that table
// counts as the run's. The tables are created without if not exists, so a second call on the same
// database fails in the server because they already exist.
void noteStart(Connection& admin)
{
    // The whole script goes in one exec. soak_sheet_cells stays a view, so the time-sheet check
    // recomputes it at the end, while soak_start_cells copies its disagreeing rows as they are
    // now. The view spreads each sheet row over the days of its month only, so a 30-day month
    // yields 30 cells out of the 31 generated.
    admin.exec(kStart);
}

// Runs every query in kInvariants order and returns one Violation per invariant, the ones that
// hold included with rows 0. The result therefore always has seventeen entries, in report order,
// and the caller decides which of them count as failures.
std::vector<Violation> checkInvariants(Connection& admin)
{
    std::vector<Violation> found;
    for (const Invariant& inv : kInvariants) {
        Violation v{inv.name, inv.description, 0, {}};
        // A failing query is caught for its own invariant only, so one broken check leaves the
        // others to run.
        try {
            // Each query only selects, so running all of them leaves the plant's data as the soak
            // left it.
            const Result r = admin.exec(inv.sql);
            // rows is the full count of offending rows, even though the sample shows at most five.
            v.rows = r.rows();
            // A check that finds 12 rows reports rows 12 and five sample lines; one that finds 2
            // shows both.
            for (int row = 0; row < std::min(r.rows(), 5); ++row) {
                // Each sample line is indented four spaces.
                v.sample += "    ";
                for (int c = 0; c < r.columns(); ++c) {
                    v.sample += std::string(r.columnName(c)) + "=" + (r.isNull(row, c) ? "null" : r.text(row, c));
                    // A comma and space go between columns and a newline after the last: a
                    // three-column row gets two separators and one newline.
                    v.sample += c + 1 < r.columns() ? ", " : "\n";
                }
            }
        } catch (const platform::Error& e) {
            // -1 marks a query that failed rather than found rows, for example when noteStart
            // never created the soak_start tables; the sample then carries the error message.
            v.rows = -1;
            v.sample = "    " + e.message().toStdString() + "\n";
        }
        // Pushed whether the check held, found rows or failed.
        found.push_back(v);
    }
    return found;
}

} // namespace soak

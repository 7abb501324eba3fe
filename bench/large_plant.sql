-- A large plant for benchmarks, loaded as the superuser into a database holding db/schema.sql only:
--   psql -v lines=20000 -v records=50000 -f bench/large_plant.sql
-- lines:   production order lines (default 20000): one product per 20 lines, each with its process
--          and operations; products made of bought materials or of blanks the plant makes; five
--          lines per order; stock of every material and paint in one or two stores.
-- records: work records over the issued lines (default 0), in the last 365 days, with the time
--          sheet that follows from them.
-- The lines' states are spread as in a running plant: 60 % new, 15 % reserved (with their issue
-- lines), 15 % issued (with their progress rows), 10 % produced. Random figures come from a fixed
-- seed: the same size gives the same plant.

\set ON_ERROR_STOP on
\if :{?lines}
\else
  \set lines 20000
\endif
\if :{?records}
\else
  \set records 0
\endif
set client_min_messages = warning;
select setseed(0.42) \g /dev/null

create temporary table plant_size as
select :lines::integer as lines, :records::integer as records,
       greatest(10, :lines::integer / 20) as products;
create temporary table plant as
select lines, records, products,
       greatest(5, products / 4) as blanks,
       greatest(20, products / 10) as raws,
       40 as paints
from plant_size;

-- Item ids: raw materials first, then paints, blanks and products.
create temporary table plant_ids as
select 0 as raw0, raws as paint0, raws + paints as blank0, raws + paints + blanks as product0 from plant;

insert into cmn_department.department (id, s_caption, type, s_type) values
  (1, 'Склад сырья А', 2, 'Склад сырья'), (2, 'Склад сырья Б', 2, 'Склад сырья'),
  (3, 'Склад заготовок', 1, 'Склад заготовок'), (4, 'Склад готовой продукции', 0, 'Склад ГП'),
  (5, 'Производственный цех', -1, '');
insert into cmn_msm.msm (id, s_code, s_caption, s_identification, n_round) values
  (1, '166', 'Килограмм', 'кг', 3), (2, '006', 'Метр', 'м', 2);
insert into cmn_contractor.jur_person (id, s_caption, s_full_caption)
select g, 'Заказчик ' || g, 'ООО «Заказчик ' || g || '»' from generate_series(2, 101) g;
insert into cmn_contractor.person (id, s_caption, s_second_name, s_first_name, s_third_name, id_department)
select g, 'Работник ' || g, 'Работник', g::text, '', 5 from generate_series(1, 60) g;
insert into mnf_operation.operation_type (id, s_caption)
select g, (array['Резка','Гибка','Сварка','Покраска','Упаковка','Сборка'])[g] from generate_series(1, 6) g;

insert into cmn_inventory_items.inventory_items (id, marka, id_nom, id_type, id_msm, massa, ral_cons, cost_price)
select raw0 + g, 'Лист ' || g, 0, 0, 1 + g % 2, 0, 0, 50 + g % 100 from plant, plant_ids, generate_series(1, raws) g
union all
select paint0 + g, 'RAL ' || (9000 + g), 7, 3, 1, 0, 0, 400 + g from plant, plant_ids, generate_series(1, paints) g
union all
select blank0 + g, 'Заготовка ' || g, 0, 1, 4, round((0.5 + random() * 3)::numeric, 2), 0, 100 + g % 300
from plant, plant_ids, generate_series(1, blanks) g
union all
select product0 + g, 'Изделие ' || g, 0, 2, 4, round((0.5 + random() * 5)::numeric, 2), round((random() * 0.5)::numeric, 2), 0
from plant, plant_ids, generate_series(1, products) g;

-- Processes: each blank made of a raw material; each product of a blank (every other one) or of a
-- raw material. Process ids are the item ids.
insert into mnf_proc_tech.proc_tech (id, s_caption, id_inventory_items, id_gds)
select blank0 + g, 'ТП заготовки ' || g, blank0 + g, raw0 + 1 + g % raws from plant, plant_ids, generate_series(1, blanks) g
union all
select product0 + g, 'ТП изделия ' || g, product0 + g,
       case when g % 2 = 0 then blank0 + 1 + g % blanks else raw0 + 1 + g % raws end
from plant, plant_ids, generate_series(1, products) g;
insert into mnf_operation.operation (id_proc_tech, id_inventory_items, id_type, id_state, price, orderby)
select pt.id, pt.id_inventory_items, k, case when k = n.ops then 0 else 1 end, 2 + k * 1.5, k
from mnf_proc_tech.proc_tech pt
cross join lateral (select case when pt.id_inventory_items > (select product0 from plant_ids) then 3 else 2 end as ops) n
cross join lateral generate_series(1, n.ops) k;

-- Orders of five lines each, every line a different product.
insert into mnf_app.app_doc (id, d_date, id_jur_person, id_person, d_mnf, d_out, id_app_doc)
select g, now() - (g % 400) * interval '1 day', 2 + g % 100, 1 + g % 60,
       current_date - g % 400 + 10, current_date - g % 400 + 20, 0
from plant, generate_series(1, (lines + 4) / 5) g;
insert into mnf_app.app_spec (id, id_app_doc, id_ii, cnt, done, id_ral, id_gds, price, cost_price, state, accept, accept_stock)
select g, 1 + (g - 1) / 5, product0 + 1 + ((g - 1) / 5 * 5 + (g - 1) % 5) % products,
       10 + g % 90, case when g % 20 >= 18 then 10 + g % 90 else 0 end,
       case when g % 10 = 0 then 0 else paint0 + 1 + g % paints end, null, 100 + g % 500, 0,
       case when g % 20 < 12 then 0 when g % 20 < 15 then 1 when g % 20 < 18 then 2 else 3 end,
       g % 20 >= 12, case when g % 20 = 19 then 2 else 0 end
from plant, plant_ids, generate_series(1, lines) g;
update mnf_app.app_spec s set id_gds = pt.id_gds from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = s.id_ii;

-- Stock of every raw material, paint and blank: in store A (raw materials every third also in B),
-- the blanks in the blanks store.
insert into stk_stocks.stock (id_stock, id_ii, count, reserve, price)
select case when ii.id_type = 1 then 3 else 1 end, ii.id, round((random() * 5000)::numeric, 3), 0, ii.cost_price
from cmn_inventory_items.inventory_items ii where ii.id_type in (0, 1, 3)
union all
select 2, ii.id, round((random() * 2000)::numeric, 3), 0, ii.cost_price
from cmn_inventory_items.inventory_items ii where ii.id_type = 0 and ii.id % 3 = 0;

-- The launched lines' issue lines (issued from state 2 on), their reserve, their progress rows.
insert into stk_stocks.spec_out (id_gds, id_stock_out, cnt_gds, price, d_datetime, accept, id_app_doc, id_app_spec)
select s.id_gds, case when s.state >= 2 then 1 else 0 end, ii.massa * s.cnt, 100, now(), s.state >= 2, s.id_app_doc, s.id
from mnf_app.app_spec s join cmn_inventory_items.inventory_items ii on ii.id = s.id_ii where s.state >= 1
union all
select s.id_ral, case when s.state >= 2 then 1 else 0 end, ii.ral_cons * s.cnt, 400, now(), s.state >= 2, s.id_app_doc, s.id
from mnf_app.app_spec s join cmn_inventory_items.inventory_items ii on ii.id = s.id_ii where s.state >= 1 and s.id_ral <> 0;
update stk_stocks.stock st set reserve = least(st.count, r.need)
from (select id_gds, sum(cnt_gds) as need from stk_stocks.spec_out where not accept group by id_gds) r
where r.id_gds = st.id_ii;
insert into mnf_proc_tech.tp_operation (app_spec_id, tp_id, operation_id, cnt, done, orderby)
select s.id, pt.id, o.id, s.cnt, case when s.state = 3 then s.cnt else 0 end, o.orderby
from mnf_app.app_spec s join mnf_proc_tech.proc_tech pt on pt.id_inventory_items = s.id_ii
join mnf_operation.operation o on o.id_proc_tech = pt.id where s.state >= 2;

-- Work records over the issued lines, and the time sheet they make.
insert into accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, vvod, prize,
                                id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
select current_date - r.g % 365, 1 + r.g % 4, 1 + (r.g * 7) % 60, s.id_ii, o.id, o.price, 1 + r.g % 20, (r.g % 17 = 0)::integer,
       1 + r.g % 8, case when s.state = 3 then 'ok' else 'no' end, now(), 0, s.id_app_doc, s.id, 0, s.id_gds, 0
from (select g from plant, generate_series(1, records) g) r
join (select s.*, row_number() over (order by s.id) as n, count(*) over () as total
      from mnf_app.app_spec s where s.state >= 2) s on s.n = 1 + r.g % s.total
join lateral (select o.id, o.price from mnf_operation.operation o join mnf_proc_tech.proc_tech pt on pt.id = o.id_proc_tech
              where pt.id_inventory_items = s.id_ii order by o.orderby offset r.g % 3 limit 1) o on true;
do $$
declare
  days text;
begin
  select string_agg(format('coalesce(sum(time) filter (where extract(day from data) = %s), 0)', d), ', ' order by d)
    into days from generate_series(1, 31) d;
  execute format('insert into accounts_dep.h_tabel (w_id, smena, month, year, %s)
                  select w_id, smena, extract(month from data), extract(year from data), %s
                  from accounts_dep.smena group by w_id, smena, extract(month from data), extract(year from data)',
                 (select string_agg('d' || d, ', ' order by d) from generate_series(1, 31) d), days);
end
$$;

-- The keys given above: the next ones generated come after them.
do $$
declare
  t text;
begin
  foreach t in array array['cmn_department.department', 'cmn_msm.msm', 'cmn_contractor.jur_person',
                           'cmn_contractor.person', 'mnf_operation.operation_type',
                           'cmn_inventory_items.inventory_items', 'mnf_proc_tech.proc_tech',
                           'mnf_app.app_doc', 'mnf_app.app_spec'] loop
    execute format('select setval(pg_get_serial_sequence(%L, ''id''), (select max(id) from %s)::bigint)', t, t);
  end loop;
end
$$;

select stk_ledger.post_opening();

analyze;

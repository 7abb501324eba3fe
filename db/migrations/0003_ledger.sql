-- The stock ledger: one row for every stock row a movement changes, written by the movement in
-- its own transaction, with the moment, the login, what kind of movement it was, the document and
-- line it came from, the item and store, the change of count and of reserve, and the unit cost
-- before and after. Rows are only ever added: no one updates or deletes them ("Очистить базу"
-- empties the ledger together with the stock it accounts for). The stock a plant already holds
-- when the ledger is installed goes in as opening rows, so that for every store and item
--   count = sum of the changes of count,  reserve = sum of the changes of reserve
-- which "Проверка остатков" checks.

\set ON_ERROR_STOP on
set client_min_messages = warning;

create schema stk_ledger;

create table stk_ledger.ledger (
  id           bigserial primary key,
  moment       timestamptz not null default clock_timestamp(),
  login        text not null default session_user,
  -- opening         the stock held when the ledger began (or when a plant's data was loaded)
  -- raw_receipt     a raw-material receipt line accepted into its store
  -- reserve         a production line launched: the reserve of the material or paint raised
  -- consume         work recorded on a line's first operation: the material taken out
  -- give_back       a line's works cleared: the material given back
  -- finished        a produced line posted into a finished-goods receipt
  -- cost            a receipt set the new unit cost of the item's row in another store
  kind         text not null check (kind in ('opening', 'raw_receipt', 'reserve', 'consume', 'give_back',
                                             'finished', 'cost')),
  -- the document: a receipt order (stk_stocks.stock_in) or a production order (mnf_app.app_doc)
  doc_kind     text check (doc_kind in ('receipt_order', 'production_order')),
  doc_id       bigint,
  -- its line: a receipt line (stk_stocks.spec_in) or an order line (mnf_app.app_spec)
  line_id      bigint,
  -- the work record that took the material (consume)
  record_id    bigint,
  id_ii        integer not null,
  id_stock     integer not null,
  d_count      numeric not null default 0,
  d_reserve    numeric not null default 0,
  price_before numeric,
  price_after  numeric
);

-- An item's history, in order, within a date range.
create index ledger_item_moment_idx on stk_ledger.ledger (id_ii, moment);

create function stk_ledger.refuse_change() returns trigger
language plpgsql as $$
begin
  raise exception 'Журнал движения ТМЦ только пополняется: строки не изменяются и не удаляются'
    using errcode = 'insufficient_privilege';
end
$$;

create trigger ledger_append_only before update or delete on stk_ledger.ledger
  for each statement execute function stk_ledger.refuse_change();

-- Opening rows for the stock rows the ledger knows nothing of: the stock a plant holds when the
-- ledger is installed, or that its data was loaded with. Returns how many rows it wrote.
create function stk_ledger.post_opening() returns integer
language sql as $$
  with opened as (
    insert into stk_ledger.ledger (kind, id_ii, id_stock, d_count, d_reserve, price_after)
    select 'opening', s.id_ii, s.id_stock, s.count, s.reserve, s.price
      from stk_stocks.stock s
     where not exists (select 1 from stk_ledger.ledger l where l.id_ii = s.id_ii and l.id_stock = s.id_stock)
     order by s.id
    returning 1)
  select count(*)::integer from opened
$$;

select stk_ledger.post_opening();

-- "Проверка остатков": every store and item whose count or reserve differs from what the ledger
-- adds up to; no row on a healthy plant.
create view stk_ledger.stock_differences as
with booked as (
  select l.id_stock, l.id_ii, sum(l.d_count) as count, sum(l.d_reserve) as reserve, count(*) as movements
    from stk_ledger.ledger l
   group by l.id_stock, l.id_ii)
select coalesce(s.id_stock, b.id_stock)::integer as id_stock, coalesce(s.id_ii, b.id_ii)::integer as id_ii,
       ii.marka as ii_caption, d.s_caption as d_caption,
       coalesce(s.count, 0) as count, coalesce(s.reserve, 0) as reserve,
       coalesce(b.count, 0) as ledger_count, coalesce(b.reserve, 0) as ledger_reserve,
       coalesce(s.count, 0) - coalesce(b.count, 0) as count_difference,
       coalesce(s.reserve, 0) - coalesce(b.reserve, 0) as reserve_difference,
       coalesce(b.movements, 0) as movements
  from stk_stocks.stock s
  full join booked b on b.id_stock = s.id_stock and b.id_ii = s.id_ii
  left join cmn_inventory_items.inventory_items ii on ii.id = coalesce(s.id_ii, b.id_ii)
  left join cmn_department.department d on d.id = coalesce(s.id_stock, b.id_stock)
 where coalesce(s.count, 0) <> coalesce(b.count, 0) or coalesce(s.reserve, 0) <> coalesce(b.reserve, 0);

-- "Очистить базу" empties the stock schema and, with it, the ledger of that stock.
create or replace function public.truncate_tables(schema_name text) returns void
language plpgsql security definer set search_path = pg_catalog, public as $$
declare
  tables text;
begin
  select string_agg(format('%I.%I', n.nspname, c.relname), ', ')
    into tables
    from pg_class c join pg_namespace n on n.oid = c.relnamespace
   where (n.nspname = schema_name or (schema_name = 'stk_stocks' and n.nspname = 'stk_ledger'))
     and c.relkind in ('r', 'p');
  if tables is not null then
    execute 'truncate table ' || tables;
  end if;
end
$$;

insert into public.grants (kind, object, administrator, master, clerk, economist, login) values
  ('schema',   'stk_ledger',                      'usage', 'usage', 'usage', 'usage', ''),
  ('table',    'stk_ledger.ledger',               'select, insert', 'select, insert', 'select, insert', 'select, insert', ''),
  ('view',     'stk_ledger.stock_differences',    'select', '', '', '', ''),
  ('function', 'stk_ledger.refuse_change()',      '', '', '', '', ''),
  ('function', 'stk_ledger.post_opening()',       'execute', '', '', '', '');

select public.apply_grants();

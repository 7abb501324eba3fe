-- Rights the server enforces. A login's rights are those of the group roles it is a member of:
--
--   veltro_administrator  everything: "Очистить базу", the logins and the program's users, the
--                         fixed rows (units, item types, operation states, the version stamp)
--   veltro_master         all the plant's work: the reference data, the items and processes,
--                         orders, warehouses, purchasing, work records, brigades, time sheet
--   veltro_clerk          reads everything; writes the documents of orders, warehouses and
--                         purchasing (launching and issuing order lines, receipts, requests),
--                         no reference data, no work records, brigades or time sheet
--   veltro_economist      as the clerk (the program also keeps the journal read-only)
--   veltro_login          what the program does before login: the version gate and the user lookup
--
-- "veltro_users", the group of every login in earlier versions, works as the master group.
-- Group roles are cluster-wide and created when missing; the grants belong to this database.
-- Every table, view, sequence and function of the database is listed below or refused.

\set ON_ERROR_STOP on
set client_min_messages = warning;

do $$
declare
  g text;
begin
  foreach g in array array['veltro_administrator', 'veltro_master', 'veltro_clerk', 'veltro_economist',
                           'veltro_login', 'veltro_users'] loop
    if not exists (select 1 from pg_roles where rolname = g) then
      begin
        execute format('create role %I nologin', g);
      exception when duplicate_object then null;  -- created meanwhile by a parallel load
      end;
    end if;
  end loop;
  if not pg_has_role('veltro_users', 'veltro_master', 'member') then
    grant veltro_master to veltro_users;
  end if;
end
$$;

-- "Очистить базу": emptying a schema runs with the rights of the function's owner, the owner of
-- the schema, and only administrators may call it (granted below).
alter function public.truncate_tables(text) security definer set search_path = pg_catalog, public;

------------------------------------------------------------------------------------------
-- The grants: one row per object, what each group may do with it ('' nothing). A table's
-- sequences follow its table: a group that may insert rows may draw their keys.
------------------------------------------------------------------------------------------

create table public.grants (
  kind          text not null check (kind in ('schema', 'table', 'view', 'function')),
  object        text not null primary key,
  administrator text not null,
  master        text not null,
  clerk         text not null,
  economist     text not null,
  login         text not null
);

insert into public.grants (kind, object, administrator, master, clerk, economist, login) values
  -- schemas
  ('schema', 'public',              'usage', 'usage', 'usage', 'usage', 'usage'),
  ('schema', 'adm_user',            'usage', 'usage', 'usage', 'usage', 'usage'),
  ('schema', 'cmn_contractor',      'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'cmn_department',      'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'hrms_staffpos',       'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'adm_role',            'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'cmn_msm',             'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'cmn_inventory_items', 'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'mnf_operation',       'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'mnf_proc_tech',       'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'mnf_app',             'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'stk_purchase',        'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'stk_stocks',          'usage', 'usage', 'usage', 'usage', ''),
  ('schema', 'accounts_dep',        'usage', 'usage', 'usage', 'usage', ''),
  -- the program's own rows: the version stamp (a newer client raises it, also before login),
  -- the users (looked up before login), the applied database levels and this table
  ('table', 'public.ver',                 'all', 'select, update (d, t)', 'select, update (d, t)', 'select, update (d, t)', 'select, update (d, t)'),
  ('table', 'adm_user.users',             'all', 'select', 'select', 'select', 'select'),
  ('table', 'public.schema_migrations',   'select', '', '', '', ''),
  ('table', 'public.grants',              'select', '', '', '', ''),
  -- fixed reference rows
  ('table', 'cmn_msm.msm',                         'all', 'select', 'select', 'select', ''),
  ('table', 'cmn_inventory_items.ii_type',         'all', 'select', 'select', 'select', ''),
  ('table', 'mnf_operation.operation_state',       'all', 'select', 'select', 'select', ''),
  -- reference data the "Справочники" menu edits; a receipt writes an item's cost price
  ('table', 'cmn_department.department',           'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('view',  'cmn_department.v_department',         'select', 'select', 'select', 'select', ''),
  ('table', 'hrms_staffpos.staffpos',              'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'adm_role.roles',                      'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'cmn_contractor.person',               'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'cmn_contractor.jur_person',           'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'cmn_inventory_items.nomenclature',    'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'mnf_operation.operation_type',        'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'cmn_inventory_items.inventory_items', 'all', 'select, insert, update, delete', 'select, update (cost_price)', 'select, update (cost_price)', ''),
  ('table', 'mnf_proc_tech.proc_tech',             'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'mnf_operation.operation',             'all', 'select, insert, update, delete', 'select', 'select', ''),
  -- documents: orders, launching and issuing, warehouses, purchasing
  ('table', 'mnf_app.app_doc',                     'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  ('table', 'mnf_app.app_spec',                    'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  ('table', 'mnf_proc_tech.tp_operation',          'all', 'select, insert, update, delete', 'select, insert', 'select, insert', ''),
  ('table', 'stk_stocks.stock',                    'all', 'select, insert, update, delete', 'select, insert, update', 'select, insert, update', ''),
  ('table', 'stk_stocks.stock_in',                 'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  ('table', 'stk_stocks.spec_in',                  'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  ('table', 'stk_stocks.spec_out',                 'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  ('table', 'stk_purchase.purchase_doc',           'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  ('table', 'stk_purchase.purchase_spec',          'all', 'select, insert, update, delete', 'select, insert, update, delete', 'select, insert, update, delete', ''),
  -- work records, brigades, time sheet; a finished-goods receipt marks its line's records accepted
  ('table', 'accounts_dep.smena',                  'all', 'select, insert, update, delete', 'select, update (ok)', 'select, update (ok)', ''),
  ('table', 'accounts_dep.person_temp',            'all', 'select, insert, update, delete', 'select', 'select', ''),
  ('table', 'accounts_dep.h_tabel',                'all', 'select, insert, update, delete', 'select', 'select', ''),
  -- routines (trigger functions run on the rights of the statement that fires them)
  ('function', 'public.truncate_tables(text)',                         'execute', '', '', '', ''),
  ('function', 'accounts_dep.apply_time_sheet(integer, integer, date)', 'execute', 'execute', '', '', ''),
  ('function', 'accounts_dep.divide_between_person(numeric)',          'execute', 'execute', '', '', ''),
  ('function', 'public.restrict_referenced_delete()',                  '', '', '', '', ''),
  ('function', 'stk_purchase.delete_purchase_lines()',                 '', '', '', '', '');

-- Grants the table above, after taking back whatever the groups, the users of earlier versions
-- and everybody (PUBLIC) held on the database's objects. Fails naming any object not listed.
create function public.apply_grants() returns void
language plpgsql as $$
declare
  groups constant text[] := array['veltro_administrator', 'veltro_master', 'veltro_clerk', 'veltro_economist', 'veltro_login'];
  everyone text := 'public, veltro_users, ' || array_to_string(groups, ', ');
  g        record;
  s        record;
  missing  text;
  i        integer;
  privileges text;
begin
  for s in select n.nspname from pg_namespace n
            where n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg_toast%'
              and n.nspname not like 'pg_temp%' loop
    execute format('revoke all on schema %I from %s', s.nspname, everyone);
    execute format('revoke all on all tables in schema %I from %s', s.nspname, everyone);
    execute format('revoke all on all sequences in schema %I from %s', s.nspname, everyone);
    execute format('revoke all on all functions in schema %I from %s', s.nspname, everyone);
  end loop;
  -- column grants are taken back with the table only when named: take back those of earlier runs
  for s in select distinct c.oid::regclass::text as tab, a.attname
             from pg_attribute a join pg_class c on c.oid = a.attrelid
            where a.attacl is not null and c.relnamespace::regnamespace::text not in ('pg_catalog', 'information_schema') loop
    execute format('revoke all (%I) on table %s from %s', s.attname, s.tab, everyone);
  end loop;

  select string_agg(o, ', ') into missing from (
    select format('%s %s', case c.relkind when 'v' then 'view' else 'table' end, c.oid::regclass) as o
      from pg_class c join pg_namespace n on n.oid = c.relnamespace
     where c.relkind in ('r', 'p', 'v') and n.nspname not in ('pg_catalog', 'information_schema')
       and n.nspname not like 'pg_toast%'
       and not exists (select 1 from public.grants t where case when t.kind in ('table', 'view') then to_regclass(t.object) end = c.oid)
    union all
    select format('function %s', p.oid::regprocedure)
      from pg_proc p join pg_namespace n on n.oid = p.pronamespace
     where n.nspname not in ('pg_catalog', 'information_schema')
       and not exists (select 1 from public.grants t where case when t.kind = 'function' then to_regprocedure(t.object) end = p.oid)
       and p.oid <> 'public.apply_grants()'::regprocedure
    union all
    select format('sequence %s', c.oid::regclass)
      from pg_class c join pg_namespace n on n.oid = c.relnamespace
     where c.relkind = 'S' and n.nspname not in ('pg_catalog', 'information_schema')
       and not exists (select 1 from pg_depend d where d.objid = c.oid and d.classid = 'pg_class'::regclass
                          and d.refclassid = 'pg_class'::regclass and d.deptype in ('a', 'i'))
  ) objects;
  if missing is not null then
    raise exception 'objects without a row in public.grants: %', missing;
  end if;

  for g in select * from public.grants loop
    for i in 1 .. array_length(groups, 1) loop
      privileges := case i when 1 then g.administrator when 2 then g.master when 3 then g.clerk
                           when 4 then g.economist else g.login end;
      if privileges = '' then
        continue;
      end if;
      execute format('grant %s on %s %s to %I', privileges, case g.kind when 'view' then 'table' else g.kind end,
                     g.object, groups[i]);
      -- a group that may add rows may draw the keys of the table's sequences
      if g.kind = 'table' and (privileges = 'all' or privileges ~ '\minsert\M') then
        for s in select d.objid::regclass::text as seq
                   from pg_depend d join pg_class c on c.oid = d.objid and c.relkind = 'S'
                  where d.refobjid = g.object::regclass and d.classid = 'pg_class'::regclass
                    and d.deptype in ('a', 'i') loop
          execute format('grant usage, select on sequence %s to %I', s.seq, groups[i]);
        end loop;
      end if;
    end loop;
  end loop;
end
$$;
revoke all on function public.apply_grants() from public;

select public.apply_grants();

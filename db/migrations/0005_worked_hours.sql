-- The time-sheet rule, stated once: a worker's hours of a day in a shift are the sum of the hours
-- of his work records of that day in that shift. The time sheet's cell holds it
-- (apply_time_sheet, run by every movement that changes work records) and "Пересчитать" of the
-- time sheet marks the cells that differ from it.

\set ON_ERROR_STOP on
set client_min_messages = warning;

create view accounts_dep.worked_hours as
select s.w_id, s.smena, s.data, sum(s.time)::integer as hours
  from accounts_dep.smena s
 group by s.w_id, s.smena, s.data;

-- As before, but the hours come from the rule above.
create or replace function accounts_dep.apply_time_sheet(worker integer, shift integer, work_date date)
returns void
language plpgsql as $$
declare
  day_column text := 'd' || extract(day from work_date)::integer;
  hours      integer;
begin
  insert into accounts_dep.h_tabel (w_id, smena, month, year)
  values (worker, shift, extract(month from work_date)::integer, extract(year from work_date)::integer)
  on conflict (w_id, smena, month, year) do nothing;
  perform 1 from accounts_dep.h_tabel h
   where h.w_id = worker and h.smena = shift
     and h.month = extract(month from work_date)::integer and h.year = extract(year from work_date)::integer
     for update;
  select coalesce((select w.hours from accounts_dep.worked_hours w
                    where w.w_id = worker and w.smena = shift and w.data = work_date), 0)
    into hours;
  execute format('update accounts_dep.h_tabel set %I = $1
                   where w_id = $2 and smena = $3 and month = $4 and year = $5', day_column)
    using hours, worker, shift, extract(month from work_date)::integer,
          extract(year from work_date)::integer;
end
$$;

insert into public.grants (kind, object, administrator, master, clerk, economist, login) values
  ('view', 'accounts_dep.worked_hours', 'select', 'select', 'select', 'select', '');

select public.apply_grants();

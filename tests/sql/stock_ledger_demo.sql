-- The stock ledger on the demo plant: it opens with the stock the plant holds, so "Проверка
-- остатков" finds nothing; its rows are never changed or deleted, not even by the owner; a change
-- of stock the ledger does not know of is listed; "Очистить базу" empties it with the stock.

do $$
begin
  assert (select count(*) from stk_ledger.ledger where kind = 'opening') = (select count(*) from stk_stocks.stock),
         'one opening row per stock row';
  assert not exists (select 1 from stk_ledger.stock_differences), 'a healthy plant shows no difference';
  assert stk_ledger.post_opening() = 0, 'opening again writes nothing';
end
$$;

do $$
begin
  begin
    update stk_ledger.ledger set d_count = 0;
    assert false, 'an update is refused';
  exception when insufficient_privilege then null;
  end;
  begin
    delete from stk_ledger.ledger;
    assert false, 'a delete is refused';
  exception when insufficient_privilege then null;
  end;
end
$$;

-- Stock changed behind the ledger's back: the check lists the store and item with both figures.
create temporary table changed as
  select id_stock, id_ii from stk_stocks.stock order by id limit 1;
update stk_stocks.stock s set count = s.count + 5, reserve = s.reserve + 1 from changed c
 where s.id_stock = c.id_stock and s.id_ii = c.id_ii;
do $$
begin
  assert (select count(*) from stk_ledger.stock_differences) = 1, 'one difference';
  assert (select count_difference = 5 and reserve_difference = 1 and ii_caption is not null and d_caption is not null
            from stk_ledger.stock_differences), 'its figures and names';
end
$$;
-- A row of the ledger whose stock row is gone is a difference too.
delete from stk_stocks.stock s using changed c where s.id_stock = c.id_stock and s.id_ii = c.id_ii;
do $$
begin
  assert (select count(*) from stk_ledger.stock_differences where count = 0 and ledger_count <> 0) = 1,
         'the ledger holds what the stock lost';
end
$$;

\c -reuse-previous=on "user=sys password=brumvex"
select truncate_tables('stk_stocks') \g /dev/null
\c -reuse-previous=on "user=postgres"

do $$
begin
  assert not exists (select 1 from stk_ledger.ledger), 'the ledger is emptied with the stock';
  assert not exists (select 1 from stk_stocks.stock), 'the stock is emptied';
end
$$;

// The unit of work itself: read and lock, then two writes.
#include "RoundTrips.h"

#include "data/DataModule.h"
#include "platform/db/UnitOfWork.h"

namespace roundtrips {

void addUnitOfWorkActions(std::vector<Action>& actions, Plant& plant)
{
    // Runs once, when the actions are added, not before each run. It creates two accounts of 100;
    // on conflict do nothing keeps the balances left by earlier runs, and the grant lets
    // veltro_master read and update them.
    plant.sql("create table if not exists bench_acc (id int primary key, amount numeric);"
              "insert into bench_acc values (1, 100), (2, 100) on conflict do nothing;"
              "grant select, update on bench_acc to veltro_master");
    actions.push_back({"unit of work: locking read, two writes", true, nullptr, [] {
                           return measure([] {
                               platform::db::runAction(dataModule->connection, [](platform::db::UnitOfWork& work) {
                                   // for update locks row 1 until commit, so concurrent runs queue
                                   // here instead of both reading the same amount.
                                   auto from = work.query("select amount from bench_acc where id = 1 for update");
                                   // send is called before the amount is read from the query's
                                   // result.
                                   work.send();
                                   const auto amount = from->number(0, "amount");
                                   // The update applies only while the amount still equals the
                                   // value read. Each run moves 1 from row 1 to row 2, so the two
                                   // balances always sum to 200.
                                   work.exec("update bench_acc set amount = amount - 1 where id = 1 and amount = :a",
                                             {{"a", amount}});
                                   work.exec("update bench_acc set amount = amount + 1 where id = 2");
                                   work.commit();
                               });
                           });
                       }});
}

} // namespace roundtrips

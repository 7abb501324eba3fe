// One user action that writes: one transaction in at most two round trips.
//
//   runAction(connection, [&](UnitOfWork& work) {
//       auto line = work.query("select state from t where id = :id for update", {{"id", id}});
//       work.send();                  // round trip 1: begins, reads and locks
//       if (line->integer(0, "state") != 0)
//           return Refused;           // leaving without commit rolls back
//       work.exec("update t set state = 1 where id = :id", {{"id", id}});
//       work.reopen(list);            // the list the screen shows next
//       work.commit();                // round trip 2: writes, commits, re-reads the list
//       return Done;
//   });
//
// Statements join the transaction only by running on the unit of work: while it has begun, any
// other statement on the connection (a dataset opened meanwhile) is refused. A unit of work
// started inside another is a savepoint of it.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Result.h"
#include "platform/db/Value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace platform::db {

class Dataset;
struct QueuedStatement;

// Statement parameters by name: {{"id", 5}, {"caption", text}}.
using Params = std::vector<std::pair<QString, Value>>;

// A list to read again once an action has committed, in the same round trip: it stays on its row
// (when rows remain) and keeps its client-side sort as asked.
struct Reopen {
    Dataset* dataset;
    bool keepRow = true;
    bool keepSort = false;
};
using Reopens = std::vector<Reopen>;

// Named parameters (":name") turned into a statement with $n placeholders and its values in
// order; a parameter the text does not use throws Error, one it uses but not given is NULL.
Statement bind(const QString& sql, const Params& params);

class UnitOfWork {
public:
    explicit UnitOfWork(Connection& connection);
    ~UnitOfWork(); // rolls back what was not committed
    UnitOfWork(const UnitOfWork&) = delete;
    UnitOfWork& operator=(const UnitOfWork&) = delete;

    // Queues a statement; its result can be read through the pointer after the next round trip.
    std::shared_ptr<const Result> query(const QString& sql, const Params& params = {});
    // Queues a statement whose result nobody reads.
    void exec(const QString& sql, const Params& params = {});
    // After the commit, in the same round trip: close and reopen the dataset, keeping its
    // current record number (when it still has rows) and, when asked, its client-side sort.
    void reopen(Dataset& dataset, bool keepRow = true, bool keepSort = false);
    void reopen(const Reopens& lists);

    // One round trip: begins the transaction (the first time) and runs what is queued.
    // Throws DbError for the first statement that fails; the work is then only rolled back.
    void send();
    // One round trip: runs what is queued, commits, and reopens the queued datasets. A nested
    // unit of work only releases its savepoint here (its outer one sends it all).
    void commit();
    bool committed() const { return committed_; }

    Connection& connection() { return connection_; }

private:
    // Sends what is queued in one round trip: begins when not yet begun; when committing, also
    // commits and reopens the queued datasets.
    void roundTrip(bool commits);
    void rollback() noexcept;
    QueuedStatement& queue(const Statement& statement);

    Connection& connection_;
    int level_;            // 1 for the outermost
    QString savepoint_;    // nested: the savepoint's name
    std::size_t queueMark_ = 0;    // nested: where its statements start in the queue
    std::uint64_t sendsAtStart_ = 0; // nested: the work's round trips when it started
    bool committed_ = false;
};

// Whether an error means "try the whole action again" (deadlock 40P01, serialization 40001).
bool isRetryable(const DbError& error);
// A short random pause before the attempt after `attempt` (counted in retriesMade()).
void pauseBeforeRetry(int attempt);
// How many actions this process has run again after a deadlock or serialization failure.
std::uint64_t retriesMade();

// Runs the action in a unit of work; a deadlock or serialization failure runs the whole action
// again (a few times, after a short random pause) before the error is thrown. Inside another
// unit of work it runs once, as a savepoint. The action returns whatever it decides.
template <typename Action>
auto runAction(Connection& connection, Action&& action)
{
    constexpr int kAttempts = 4;
    for (int attempt = 1;; ++attempt) {
        try {
            UnitOfWork work(connection);
            return action(work);
        } catch (const DbError& e) {
            if (!isRetryable(e) || attempt >= kAttempts || connection.inWork())
                throw;
        }
        pauseBeforeRetry(attempt);
    }
}

} // namespace platform::db

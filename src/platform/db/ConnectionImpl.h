// Inside the data layer only: the libpq connection and the state of the unit of work on it.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

struct pg_conn;
struct pg_result;

namespace platform::db {

class Dataset;

// A statement waiting for the next round trip, and where its result goes.
struct QueuedStatement {
    Statement statement;
    std::shared_ptr<Result> slot; // filled after the round trip; null when nobody reads it
};

// A dataset to reopen from the result of its statement once the work has committed.
struct QueuedReopen {
    Dataset* dataset;
    Statement statement;
    bool keepRow;
    bool keepSort;
};

struct WorkState {
    int depth = 0;        // units of work in progress (nested ones are savepoints)
    bool begun = false;   // BEGIN has been sent: the server holds an open transaction
    bool failed = false;  // a statement failed: only a rollback may follow
    int savepoints = 0;   // names the next savepoint
    std::uint64_t sends = 0; // round trips of the work so far
    std::vector<QueuedStatement> queue;
    std::vector<QueuedReopen> reopens;
    QStringList written; // the families the work's statements write, notified with its commit
};

struct Connection::Impl {
    pg_conn* conn = nullptr;
    bool lost = false; // the server said it ends this connection
    WorkState work;
    bool listenWanted = false;  // listen() was called
    bool listenPending = false; // the LISTEN has not gone out on this connection yet
    std::vector<Notice> notices;
    ConnectionObserver* observer = nullptr;
};

// The statement that tells the other workstations which families a commit changed.
Statement changeNotice(const QStringList& families);

DbError errorOf(const pg_result* result, pg_conn* conn, const Statement& statement);

} // namespace platform::db

// Another workstation on the same database, for tests of two workstations acting at the same
// moment: it holds a transaction open (with the locks its statements took) and commits or rolls
// back in the background as soon as a connection of this workstation waits for one of its locks.
//
//   OtherWorkstation other(*db);
//   other.hold("update mnf_app.app_spec set state = 1 where id = 9");
//   other.commitWhenSomeoneWaits();
//   ... this workstation's action, which waits for the line and then sees it changed ...
//   EXPECT_EQ(other.finish(), "");
#pragma once

#include "platform/db/Connection.h"
#include "support/TestDatabase.h"

#include <QString>
#include <string>
#include <thread>

namespace testsupport {

class OtherWorkstation {
public:
    explicit OtherWorkstation(const TestDatabase& db);
    ~OtherWorkstation();
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    platform::db::Connection& connection() { return connection_; }

    // Begins a transaction (the first time) and runs the statements in it.
    void hold(const QString& sql);
    // In the background: commits (or rolls back) the held transaction as soon as `waiting`
    // connections of the database wait for a lock, or after 10 s.
    void commitWhenSomeoneWaits(int waiting = 1);
    void rollbackWhenSomeoneWaits(int waiting = 1);
    // Waits for the background to end; its error text, "" when none.
    std::string finish();

private:
    void endWhenSomeoneWaits(const char* end, int waiting);

    const TestDatabase& db_;
    platform::db::Connection connection_;
    bool open_ = false;
    std::thread background_;
    std::string error_;
};

// Polls until `waiting` backends of the database wait for a lock, whatever role they logged in
// as; false after 10 s.
bool waitUntilSomeoneWaitsForALock(const TestDatabase& db, int waiting = 1);

} // namespace testsupport

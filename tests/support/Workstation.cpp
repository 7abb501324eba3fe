/*
 * Runs a second session on a test database that keeps a transaction, and the locks it took, open.
 * A background thread ends that transaction once enough sessions of the database wait on a lock.
 * hold starts the transaction. Each commit or rollback call first joins any earlier thread, and
 * finish joins the thread and returns the error text it left.
 */
#include "support/Workstation.h"

#include <QThread>

namespace testsupport {

OtherWorkstation::OtherWorkstation(const TestDatabase& db) : db_(db)
{
    connection_.open(db.settings());
}

OtherWorkstation::~OtherWorkstation()
{
    // The background thread uses the same connection, so it is joined before the rollback.
    finish();
    if (open_) {
        try {
            connection_.exec("rollback");
        } catch (...) {
        }
    }
}

void OtherWorkstation::hold(const QString& sql)
{
    if (!open_) {
        connection_.exec("begin");
        open_ = true;
    }
    connection_.exec(sql.toStdString());
}

void OtherWorkstation::commitWhenSomeoneWaits(int waiting)
{
    endWhenSomeoneWaits("commit", waiting);
}

void OtherWorkstation::rollbackWhenSomeoneWaits(int waiting)
{
    endWhenSomeoneWaits("rollback", waiting);
}

void OtherWorkstation::endWhenSomeoneWaits(const char* end, int waiting)
{
    finish();
    background_ = std::thread([this, end, waiting] {
        try {
            waitUntilSomeoneWaitsForALock(db_, waiting);
            connection_.exec(end);
            open_ = false;
        } catch (const std::exception& e) {
            error_ = e.what();
        }
    });
}

std::string OtherWorkstation::finish()
{
    if (background_.joinable())
        background_.join();
    return error_;
}

bool waitUntilSomeoneWaitsForALock(const TestDatabase& db, int waiting)
{
    // As the superuser: a role sees what other roles' sessions wait for only with that right, and
    // the workstations of a test may log in as any role of the plant.
    platform::db::Connection watcher;
    watcher.open(platform::db::ConnectionSettings::driver(clusterSocketDir(), db.name(), QStringLiteral("postgres"), QString()));
    // 1000 polls 10 ms apart make about ten seconds. On false the caller still ends the
    // transaction.
    for (int i = 0; i < 1000; ++i) {
        const auto r = watcher.exec("select count(*) as n from pg_stat_activity where datname = current_database() "
                                    "and wait_event_type = 'Lock'");
        if (r.integer(0, "n") >= waiting)
            return true;
        QThread::msleep(10);
    }
    return false;
}

} // namespace testsupport

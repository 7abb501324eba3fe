/*
 * Supplies two helpers for the round-trip actions: a first-cell query on the admin connection, and
 * a timer that also counts the program connection's round trips during one call.
 */
#include "RoundTrips.h"

#include "data/DataModule.h"

#include <QElapsedTimer>

namespace roundtrips {

QString Plant::value(const QString& sql) const
{
    const platform::db::Result r = admin.exec(sql.toStdString());
    return r.empty() || r.isNull(0, 0) ? QString() : QString::fromUtf8(r.text(0, 0));
}

Measure measure(const std::function<void()>& fn)
{
    const auto before = dataModule->connection.roundTrips();
    QElapsedTimer t;
    t.start();
    fn();
    return {double(t.nsecsElapsed()) / 1e6, dataModule->connection.roundTrips() - before};
}

} // namespace roundtrips

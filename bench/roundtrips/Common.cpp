#include "RoundTrips.h"

#include "data/Unit6.h"

#include <QElapsedTimer>

namespace roundtrips {

QString Plant::value(const QString& sql) const
{
    const platform::db::Result r = admin.exec(sql.toStdString());
    return r.empty() || r.isNull(0, 0) ? QString() : QString::fromUtf8(r.text(0, 0));
}

Measure measure(const std::function<void()>& fn)
{
    const auto before = DataModule6->ADO_DB.roundTrips();
    QElapsedTimer t;
    t.start();
    fn();
    return {double(t.nsecsElapsed()) / 1e6, DataModule6->ADO_DB.roundTrips() - before};
}

} // namespace roundtrips

// No lost update: a change or a delete of one row written only while the row is as the screen
// showed it. The version is the row's own values as the list read them (the columns that come
// straight from the written table); the statement gets the condition that they are unchanged,
// checked by the write itself in its own round trip. An empty result (no row written) means the
// row was changed or deleted at another workstation meanwhile.
#pragma once

#include "platform/db/Dataset.h"
#include "platform/db/UnitOfWork.h"

#include <QString>

namespace platform::db {

struct RowVersion {
    QString values; // JSON: [{"t": table OID, "c": column number, "x": text or null}, ...]
    QString listSql; // the list's statement (a table it reads twice gives no version of it)
    bool empty() const { return values.isEmpty(); }
};

// The list's current row as it shows it now.
RowVersion rowVersion(const Dataset& list);

// "update T set ... where <cond>" or "delete from T where <cond>" with " and <the row of T is as
// the version says>" added, and the parameters that condition uses. A statement of another form,
// or an empty version, is left as it is.
QString guardedWrite(const QString& sql, const RowVersion& version, Params& params);

} // namespace platform::db

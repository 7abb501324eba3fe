// The stock ledger as the tests compare it: its rows in the order they were written.
#pragma once

#include "support/TestDatabase.h"

#include <QString>

namespace testsupport {

// The ledger rows matching `where` (a condition on stk_ledger.ledger), in the order written, one
// "kind doc_kind:doc_id/line_id store:item count reserve before>after" each, joined by "; "
// ("" when there is none). Numbers print without trailing zeros; a missing cost prints as "-".
//   "raw_receipt receipt_order:1/5 1:1 +10 0 ->13.5"
QString ledgerRows(const TestDatabase& db, const QString& where = QStringLiteral("kind <> 'opening'"));

// "Проверка остатков" on the database: every difference, "store:item count/ledger reserve/ledger"
// joined by "; " ("" on a healthy plant).
QString stockDifferences(const TestDatabase& db);

} // namespace testsupport

/*
 * Turns the stock ledger and the stock differences into single strings, so a test can compare a
 * whole state with one equality. Each function runs one aggregate query as the superuser through
 * adminScalar.
 */
#include "support/Ledger.h"

namespace testsupport {

QString ledgerRows(const TestDatabase& db, const QString& where)
{
    // trim_scale drops trailing zeros (10.000 prints as 10). A positive count or reserve gets a
    // '+', and missing document fields and costs print as '-'. Rows are joined in id order, and
    // coalesce turns no rows into "". `where` is pasted into the SQL as is.
    return db.adminScalar(QStringLiteral(R"sql(
with n as (select l.id, l.kind, l.doc_kind, l.doc_id, l.line_id, l.id_stock, l.id_ii,
                  trim_scale(l.d_count) as c, trim_scale(l.d_reserve) as r,
                  coalesce(trim_scale(l.price_before)::text, '-') as b, coalesce(trim_scale(l.price_after)::text, '-') as a
             from stk_ledger.ledger l where %1)
select coalesce(string_agg(format('%s %s:%s/%s %s:%s %s %s %s>%s', kind, coalesce(doc_kind, '-'), coalesce(doc_id::text, '-'),
                                  coalesce(line_id::text, '-'), id_stock, id_ii,
                                  case when c > 0 then '+' else '' end || c, case when r > 0 then '+' else '' end || r, b, a),
                           '; ' order by id), '')
from n)sql")
                              .arg(where));
}

QString stockDifferences(const TestDatabase& db)
{
    return db.adminScalar(
        "select coalesce(string_agg(format('%s:%s %s/%s %s/%s', id_stock, id_ii, trim_scale(count), trim_scale(ledger_count), "
        "trim_scale(reserve), trim_scale(ledger_reserve)), '; ' order by id_stock, id_ii), '') "
        "from stk_ledger.stock_differences");
}

} // namespace testsupport

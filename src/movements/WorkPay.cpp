/*
 * Turns a table alias into the SQL expression of a pay rule, substituted with QString::arg so that
 * callers embed the rule in their own statements.
 */
#include "movements/WorkPay.h"

namespace movements::workpay {

QString recordPay(const char* record)
{
    return QStringLiteral("round((%1.kol_vo::numeric-%1.brak::numeric)*%1.cena::numeric, 2)").arg(QLatin1String(record));
}

QString lineLabour(const char* line)
{
    return QStringLiteral("(select sum(s.cena*s.kol_vo)::t_money from accounts_dep.smena s where s.i_id=%1.id_ii and s.id_doc_item=%1.id)")
        .arg(QLatin1String(line));
}

} // namespace movements::workpay

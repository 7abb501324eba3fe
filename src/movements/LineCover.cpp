#include "movements/LineCover.h"

namespace movements::linecover {

QString materialNeed(const char* product, const char* line)
{
    return QStringLiteral("%1.massa*%2.cnt").arg(QLatin1String(product), QLatin1String(line));
}

QString paintNeed(const char* product, const char* line)
{
    return QStringLiteral("%1.ral_cons*%2.cnt").arg(QLatin1String(product), QLatin1String(line));
}

QString materialCover(const char* stock)
{
    return QStringLiteral("(select pt.id_inventory_items, sum(distinct s.count) as stk_gds from %1 s, mnf_proc_tech.proc_tech pt "
                          "where s.id_ii = pt.id_gds group by pt.id_inventory_items)")
        .arg(QLatin1String(stock));
}

QString paintCover(const char* stock)
{
    return QStringLiteral("(select s.id_ii, sum(distinct s.count) as stk_ral from %1 s group by s.id_ii)").arg(QLatin1String(stock));
}

} // namespace movements::linecover

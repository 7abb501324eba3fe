/*
 * Builds SQL text fragments for a line's material and paint need and for the stock covering them,
 * substituting the given aliases or stock source into fixed expressions.
 */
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

QString linesWithCover()
{
    // Both covers are left-joined, so a line without cover still appears with null gs and rs
    // columns; the inner join on the process drops a line whose product has none.
    return QStringLiteral(R"sql(FROM mnf_app.app_spec as1
join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id
join cmn_msm.msm m on m.id = ii.id_msm
left join cmn_inventory_items.inventory_items ii2 on ii2.id = as1.id_ral
join mnf_proc_tech.proc_tech pt on pt.id_inventory_items = ii.id
join cmn_inventory_items.inventory_items ii1 on ii1.id = pt.id_gds
join mnf_app.app_doc ad on ad.id = as1.id_app_doc
left join %1 gs on gs.id_inventory_items = ii.id
left join %2 rs on rs.id_ii = as1.id_ral)sql")
        .arg(materialCover(), paintCover());
}

} // namespace movements::linecover

/*
 * Builds the picker query text and implements ItemPicker as a scope object. Members are built in
 * declaration order: the loan saves the list's dataset, then the scope puts the form into pick
 * mode, then the constructor installs the pick statement. The destructor body runs forget before
 * the members unwind in reverse order, so the search text is cleared before the loan restores the
 * dataset.
 */
#include "items/ItemPicker.h"

namespace {

constexpr const char* kPickerSql =
    R"sql(select ii.*, (CASE ii.ral WHEN true THEN 'Да' END) as s_ral, it.s_caption as s_type, n.s_caption as s_nom, s_identification, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt, pt2.id_gds, ii2.marka as s_caption_gds  from cmn_inventory_items.inventory_items ii left join cmn_inventory_items.ii_type it on ii.id_type = it.id left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id left join  cmn_msm.msm m on m.id = ii.id_msm left join mnf_proc_tech.proc_tech pt2 on ii.id=pt2.id_inventory_items left join cmn_inventory_items.inventory_items ii2 on ii2.id=pt2.id_gds)sql";

// Puts the picker's statement (and filter) on the list's dataset, which the loan has saved.
void installPickerStatement(platform::db::Dataset& dataset, const QString& sql, const QString& filter)
{
    dataset.close();
    // The list's own filter is switched off and cleared before the new statement opens, so it
    // cannot narrow the pick query.
    dataset.setFiltered(false);
    dataset.setFilter(QString());
    dataset.setSql(sql);
    dataset.open();
    // An empty filter leaves every row of the statement visible.
    if (!filter.isEmpty()) {
        dataset.setFilter(filter);
        dataset.setFiltered(true);
    }
}

} // namespace

QString itemPickerSql(const QString& tail)
{
    // The tail follows a space: itemPickerSql(kPickTailPurchase) ends in "where ii.id_type = 0
    // order by ii.marka".
    return QString::fromUtf8(kPickerSql) + QLatin1Char(' ') + tail;
}

ItemPicker::ItemPicker(const ItemPickerList& list, int mode, const QString& sql, const QString& filter)
    : forget_(list.forget), loan_(list.items), scope_(list.form, mode, list.add, list.choose, list.remove, list.search)
{
    installPickerStatement(*loan_, sql, filter);
}

int ItemPicker::show()
{
    return scope_.show();
}

ItemPicker::~ItemPicker()
{
    if (forget_)
        forget_();
}

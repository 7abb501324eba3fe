/*
 * Runs a second item list over its own dataset that can only choose, so that a material can be
 * picked while the first list is already on screen. The constructor removes the add and delete
 * buttons. showAsPicker wraps an ItemPicker in mode 3, passing nullptr for those buttons, around
 * the caller's statement. Button2Click stores the current row's id and trimmed name in Chosen and
 * closes the modal. showAsPicker then returns Chosen and leaves it empty.
 */
#include "items/Unit303.h"

#include "data/DataModule.h"
#include "items/ItemListCommon.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <utility>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm303> Form303;

namespace {

// The list's design-time statement; the caller installs its own before showing the list.
constexpr const char* kItems = "select ii.*, (CASE ral WHEN true THEN '+' END) as s_ral, it.s_caption as s_type, "
                               "n.s_caption as s_nom,  m.s_identification,\n"
                               "(select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = "
                               "ii.id) as tp_cnt\n"
                               "from cmn_inventory_items.inventory_items ii\n"
                               "left join cmn_inventory_items.ii_type it on ii.id_type = it.id\n"
                               "left join cmn_inventory_items.nomenclature n on ii.id_nom = n.id\n"
                               "left join  cmn_msm.msm m on m.id = ii.id_msm";

} // namespace

TForm303::TForm303(QWidget* parent)
    : Screen(parent), inventory_items(dataModule->connection)
{
    setWindowTitle(QStringLiteral("ТМЦ (3)"));
    // This is the design-time statement; a pick runs the caller's statement in its place until the
    // picker ends.
    inventory_items.setSql(QString::fromLatin1(kItems));

    DBGridEh1 = new platform::ui::Grid(&inventory_items, {
        {"marka", "Наименование", 270},
        {"s_nom", "Номенклатура", 200}});
    itemlist::addItemColumns(DBGridEh1, 135);

    const ui::ListPanel panel = ui::buildListScreen(*this, DBGridEh1, QSize(990, 560));
    // This list only chooses: no "Добавить" and no "Удалить".
    delete panel.add;
    delete panel.remove;
    Button2 = panel.change;
    Edit1 = panel.search;
    Button8 = panel.exit;
    Button2->setDefault(true);

    // No pick-filter address is passed, unlike the first list.
    itemlist::installItemListBehaviour(DBGridEh1, Edit1, inventory_items);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm303::Button2Click);
}

void TForm303::FormActivate()
{
    itemlist::openSorted(inventory_items);
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm303::FormClose()
{
    inventory_items.close();
}

void TForm303::Button2Click()
{
    if (!inventory_items.active() || inventory_items.isEmpty())
        return;
    const int recNo = inventory_items.recNo();
    // Only mode 3 picks; with any other Tag the click only restores the row.
    if (Tag == kModeMaterial) {
        ui::PickedItem item;
        item.id = inventory_items.field("id").asInt64();
        item.name = inventory_items.field("marka").asString().trimmed();
        Chosen = item;
        closeModal(platform::ui::mrOk);
    }
    // A pick has closed the modal, and possibly the dataset, so the row is restored only while it
    // is still open and has rows.
    if (inventory_items.active() && !inventory_items.isEmpty())
        inventory_items.setRecNo(recNo);
}

std::optional<ui::PickedItem> TForm303::showAsPicker(const QString& sql)
{
    // Cleared so that a cancelled pick returns nothing rather than the previous item.
    Chosen.reset();
    {
        // The inner block ends the picker before the return, so the list's buttons, statement and
        // filter are restored first.
        ItemPicker picker({*this, inventory_items, nullptr, Button2, nullptr, Edit1, [this] { Edit1->clear(); }},
                          kModeMaterial, sql);
        picker.show();
    }
    // Hands back the pick and leaves Chosen empty for the next call.
    return std::exchange(Chosen, std::nullopt);
}

namespace items {

std::optional<ui::PickedItem> pickMaterialOnSecondList(const QString& sql)
{
    return Form303->showAsPicker(sql);
}

} // namespace items

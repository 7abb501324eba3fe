/*
 * A second, choose-only item list: a grid over its own inventoryItems dataset, opened sorted at
 * each activation and closed when the form closes. showAsPicker runs it through an ItemPicker in
 * material mode with the caller's statement. chooseItem stores the current row's id and trimmed
 * marka in pickedItem and closes the modal, and showAsPicker then returns that pick and clears it.
 */
#include "items/SecondItemList.h"

#include "data/DataModule.h"
#include "items/ItemListCommon.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <utility>

using platform::ui::connectHandler;

ui::OnFirstUse<SecondItemList> secondItemList;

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

SecondItemList::SecondItemList(QWidget* parent)
    : Screen(parent), inventoryItems(dataModule->connection)
{
    setObjectName(QStringLiteral("Form303"));
    setWindowTitle(QStringLiteral("ТМЦ (3)"));
    inventoryItems.setSql(QString::fromLatin1(kItems));

    itemsGrid = new platform::ui::Grid(&inventoryItems, {
        {"marka", "Наименование", 270},
        {"s_nom", "Номенклатура", 200}});
    itemlist::addItemColumns(itemsGrid, 135);

    const ui::ListPanel panel = ui::buildListScreen(*this, itemsGrid, QSize(990, 560));
    // This list only chooses: no "Добавить" and no "Удалить".
    delete panel.add;
    delete panel.remove;
    chooseButton = panel.change;
    searchBox = panel.search;
    exitButton = panel.exit;
    chooseButton->setDefault(true);

    itemlist::installItemListBehaviour(itemsGrid, searchBox, inventoryItems);
    connectHandler(chooseButton, &QPushButton::clicked, this, &SecondItemList::chooseItem);
}

void SecondItemList::FormActivate()
{
    itemlist::openSorted(inventoryItems);
    if (searchBox->isVisible())
        searchBox->setFocus();
}

void SecondItemList::FormClose()
{
    inventoryItems.close();
}

void SecondItemList::chooseItem()
{
    if (!inventoryItems.active() || inventoryItems.isEmpty())
        return;
    const int recNo = inventoryItems.recNo();
    // Outside material mode the button only keeps the cursor where it was.
    if (Tag == kModeMaterial) {
        ui::PickedItem item;
        item.id = inventoryItems.field("id").asInt64();
        item.name = inventoryItems.field("marka").asString().trimmed();
        // pickedItem is set before closeModal so that showAsPicker finds it once the picker
        // returns.
        pickedItem = item;
        closeModal(platform::ui::mrOk);
    }
    if (inventoryItems.active() && !inventoryItems.isEmpty())
        inventoryItems.setRecNo(recNo);
}

std::optional<ui::PickedItem> SecondItemList::showAsPicker(const QString& sql)
{
    // Cleared first so that a list left with exit returns no item rather than an earlier pick.
    pickedItem.reset();
    {
        // The picker lives only inside this block, so it is gone before the result is read.
        ItemPicker picker({*this, inventoryItems, nullptr, chooseButton, nullptr, searchBox, [this] { searchBox->clear(); }},
                          kModeMaterial, sql);
        picker.show();
    }
    // exchange returns the pick and leaves pickedItem empty for the next call.
    return std::exchange(pickedItem, std::nullopt);
}

namespace items {

std::optional<ui::PickedItem> pickMaterialOnSecondList(const QString& sql)
{
    return secondItemList->showAsPicker(sql);
}

} // namespace items

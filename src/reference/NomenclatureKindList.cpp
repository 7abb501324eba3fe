/*
 * Shows the shared nomenclature dataset as a grid of kinds with their department, plus a caption
 * search and an ellipsis column. The add, change and delete buttons go to the kind card and a
 * delete statement. The ellipsis hands the current kind's id to the items picker.
 * reference::showNomenclatureKinds keeps the dataset open only while the modal list is up.
 */
#include "reference/NomenclatureKindList.h"

#include "data/DataModule.h"
#include "ui/Pickers.h"
#include "platform/ui/Handler.h"
#include "reference/NomenclatureKindCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<NomenclatureKindList> nomenclatureKindList;

namespace {

constexpr const char* kDeleteKind = R"sql(delete from cmn_inventory_items.nomenclature where id=:id)sql";

// The typed text is wrapped as s_caption like '<text>%', a match on the start of the caption.
constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

// The client-side filter of the item list on one kind.

} // namespace

NomenclatureKindList::NomenclatureKindList(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form28"));
    setWindowTitle(QStringLiteral("Номенклатура"));
    kindsGrid = new platform::ui::Grid(&dataModule->nomenclature, {
        {"s_caption", "Наименование", 330},
        {"s_department", "Подразделение", 220}});
    // The ellipsis column raises ellipsisClicked, which is connected below to showItemsOfKind.
    kindsGrid->addEllipsisColumn();
    ui::buildListScreen(*this, kindsGrid, QSize(629, 686), {addButton, changeButton, deleteButton, searchBox, exitButton});

    ui::installSearch(searchBox, dataModule->nomenclature, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(addButton, &QPushButton::clicked, this, &NomenclatureKindList::addKind);
    connectHandler(changeButton, &QPushButton::clicked, this, &NomenclatureKindList::changeKind);
    connectHandler(deleteButton, &QPushButton::clicked, this, &NomenclatureKindList::deleteKind);
    connectHandler(kindsGrid, &platform::ui::Grid::ellipsisClicked, this, &NomenclatureKindList::showItemsOfKind);
}

void NomenclatureKindList::addKind()
{
    reference::addNomenclatureKind();
}

void NomenclatureKindList::changeKind()
{
    auto& kinds = dataModule->nomenclature;
    // An empty list has no current kind to edit, so nothing opens.
    if (kinds.isEmpty())
        return;
    // The row is remembered by number, since a save can reopen the dataset and lose the position.
    const int recNo = kinds.recNo();
    reference::changeNomenclatureKind(kinds.field("s_caption").asString().trimmed(),
                                      kinds.field("id_department").asInt64());
    // A save has reopened the list: back to the changed row.
    if (!kinds.isEmpty())
        kinds.setRecNo(recNo);
}

void NomenclatureKindList::deleteKind()
{
    auto& kinds = dataModule->nomenclature;
    // Without a current row there is nothing to delete.
    if (kinds.isEmpty())
        return;
    ui::deleteCurrentRow(kinds, QString::fromLatin1(kDeleteKind));
}

void NomenclatureKindList::showItemsOfKind()
{
    auto& kinds = dataModule->nomenclature;
    // An empty list has no kind whose items could be shown; otherwise the current kind's id is
    // what the picker gets.
    if (kinds.isEmpty())
        return;
    // The item list opens in list mode with this kind as the preset of new items.
    ui::pickers().itemsOfKind(kinds.field("id").asInt());
}

namespace reference {

void showNomenclatureKinds()
{
    NomenclatureKindList& list = *nomenclatureKindList;
    dataModule->nomenclature.open();
    list.showModal();
    // The dataset is closed once the modal list returns, so it is open only while the list is
    // shown.
    dataModule->nomenclature.close();
}

} // namespace reference

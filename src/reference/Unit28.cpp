/*
 * Lists the data module's nomenclature kinds with their department and an ellipsis column, with a
 * caption search. Button5 adds and Button2 changes a kind through addNomenclatureKind and
 * changeNomenclatureKind, and Button3 deletes the current kind. The ellipsis opens the items of
 * the current kind through the shared pickers. The menu entry keeps the kinds open only while the
 * screen is shown modally.
 */
#include "reference/Unit28.h"

#include "data/DataModule.h"
#include "ui/Pickers.h"
#include "platform/ui/Handler.h"
#include "reference/Unit29.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm28> Form28;

namespace {

constexpr const char* kDeleteKind = R"sql(delete from cmn_inventory_items.nomenclature where id=:id)sql";

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

// The client-side filter of the item list on one kind.

} // namespace

TForm28::TForm28(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Номенклатура"));
    DBGridEh1 = new platform::ui::Grid(&dataModule->nomenclature, {
        {"s_caption", "Наименование", 330},
        {"s_department", "Подразделение", 220}});
    // ItemsClick answers clicks in this ellipsis column.
    DBGridEh1->addEllipsisColumn();
    ui::buildListScreen(*this, DBGridEh1, QSize(629, 686), {Button5, Button2, Button3, Edit1, Button4});

    ui::installSearch(Edit1, dataModule->nomenclature, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    // Button5, not Button1, is this screen's add button.
    connectHandler(Button5, &QPushButton::clicked, this, &TForm28::Button5Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm28::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm28::Button3Click);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, &TForm28::ItemsClick);
}

void TForm28::Button5Click()
{
    reference::addNomenclatureKind();
}

void TForm28::Button2Click()
{
    auto& kinds = dataModule->nomenclature;
    if (kinds.isEmpty())
        return;
    // Kept while the cursor is on the kind being changed, e.g. row 3, and restored after the save
    // reopens the list.
    const int recNo = kinds.recNo();
    reference::changeNomenclatureKind(kinds.field("s_caption").asString().trimmed(),
                                      kinds.field("id_department").asInt64());
    // A save has reopened the list: back to the changed row.
    if (!kinds.isEmpty())
        kinds.setRecNo(recNo);
}

void TForm28::Button3Click()
{
    auto& kinds = dataModule->nomenclature;
    if (kinds.isEmpty())
        return;
    ui::deleteCurrentRow(kinds, QString::fromLatin1(kDeleteKind));
}

void TForm28::ItemsClick()
{
    auto& kinds = dataModule->nomenclature;
    // Without rows there is no kind id to hand to the item list.
    if (kinds.isEmpty())
        return;
    // The item list opens in list mode with this kind as the preset of new items.
    ui::pickers().itemsOfKind(kinds.field("id").asInt());
}

namespace reference {

void showNomenclatureKinds()
{
    TForm28& list = *Form28;
    // Opened just for the modal show and closed when it returns.
    dataModule->nomenclature.open();
    list.showModal();
    dataModule->nomenclature.close();
}

} // namespace reference

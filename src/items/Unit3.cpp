/*
 * Runs the item list over dataModule->items, both as a browse and edit list and as a modal picker.
 * Tag selects the mode, and Button2Click dispatches on it: list mode changes the item, while pick
 * modes store a ui::PickedItem in Chosen and close the modal with mrOk. showAsPicker wraps an
 * ItemPicker around one modal show. The items:: entry points then take Chosen with std::exchange,
 * which leaves it empty for the next pick. The ellipsis column opens the row item's processes on a
 * borrowed, filtered copy of dataModule->processes.
 */
#include "items/Unit3.h"

#include "data/DataModule.h"
#include "items/ItemListCommon.h"
#include "items/Unit7.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/StockLedgerEntry.h"
#include "ui/Screen.h"

#include <utility>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm3> Form3;

namespace {

constexpr const char* kDeleteItem = R"sql(delete from cmn_inventory_items.inventory_items where id=:id)sql";

// Used by hasProcess; a count of 0 means the item has no process.
constexpr const char* kCountProcesses =
    R"sql(select count(*) as cnt from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = :id_ii)sql";

// The client-side filter of the process list on one item.
constexpr const char* kProcessesOfItem = "id_inventory_items=";
// A client-side filter prefix; the kind id is appended, so kind 7 gives "id_nom=7".
constexpr const char* kItemsOfKind = "id_nom=";

// The receipt line's picker (mode 4): every item but blanks (type 1), with its type and cost.
constexpr const char* kReceiptPickerSql =
    R"sql(SELECT it.s_caption as s_type, ii.marka, massa, width, ral, ral_cons, thick, ii.id, id_nom,  n.s_caption s_nom, ii.id_type, ii.id_msm, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt, (CASE ral WHEN true THEN '+' END) as s_ral, m.s_identification, n.s_caption, NULL as s_caption_gds, 0::t_id as id_gds, ii.cost_price FROM cmn_inventory_items.inventory_items ii left join cmn_inventory_items.nomenclature n on  ii.id_nom = n.id left join cmn_msm.msm m on ii.id_msm = m.id left join cmn_inventory_items.ii_type it on it.id = ii.id_type where ii.id_type != 1  order by ii.marka)sql";

// Shown when an order-line pick needs a process and the item has none; the list stays open.
const QString kNoProcess = QStringLiteral("Техпроцесс не найден!");

// The editor's number boxes show a stored number with the workstation's decimal mark.
QString numberText(const platform::db::Field& field)
{
    // Trimmed so that padding from the formatted value never reaches the editor's boxes.
    return platform::ui::editText(field).trimmed();
}

// The process list the ellipsis button opens (set at start-up).
std::function<ItemProcessesList&()> processesOfItem;

} // namespace

TForm3::TForm3(QWidget* parent)
    : Screen(parent), pt_cnt(dataModule->connection)
{
    setWindowTitle(QStringLiteral("ТМЦ (3)"));
    pt_cnt.setSql(QString::fromLatin1(kCountProcesses));

    auto& items = dataModule->items;
    DBGridEh1 = new platform::ui::Grid(&items, {
        {"marka", "Наименование", 255},
        {"s_nom", "Вид номенклатуры", 200},
        {"cost_price", "Себес.", 75}});
    itemlist::addItemColumns(DBGridEh1, 145);
    DBGridEh1->addColumn(itemlist::centred(QStringLiteral("tp_cnt"), QStringLiteral("ТП"), 40));
    // The ellipsis column's clicks raise ellipsisClicked, which is wired to ProcessesClick below.
    DBGridEh1->addEllipsisColumn();

    // The button and search pointers listed here are filled in by buildListScreen, which is why
    // they can be used right after.
    ui::buildListScreen(*this, DBGridEh1, QSize(1160, 600), {Button1, Button2, Button3, Edit1, Button8});
    // Enter chooses: "Изменить" (or "Выбрать") is the default button of this list.
    Button1->setDefault(false);
    Button2->setDefault(true);

    // PickFilter is passed by address so that the search narrows within whatever filter a picker
    // sets later.
    itemlist::installItemListBehaviour(DBGridEh1, Edit1, items, &PickFilter);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, &TForm3::ProcessesClick);
    // The ledger button gets the current row's id, or 0 when the list is closed or empty.
    ui::addItemLedgerButton(*this, Button3, [] {
        auto& list = dataModule->items;
        return list.active() && !list.isEmpty() ? list.field(QStringLiteral("id")).asInt64() : 0;
    });
}

void TForm3::FormActivate()
{
    itemlist::openSorted(dataModule->items);
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm3::FormClose()
{
    dataModule->items.close();
    // Resets the kind so a later opening from the menu does not give new items the last kind used.
    HeldNomKind = -1;
}

void TForm3::Button1Click()
{
    auto& list = dataModule->items;
    // The row is remembered so the cursor returns to it after the add, provided the list is still
    // open.
    const int recNo = list.recNo();
    items::addItem(HeldNomKind);
    if (list.active() && !list.isEmpty())
        list.setRecNo(recNo);
}

void TForm3::Button2Click()
{
    auto& items = dataModule->items;
    // A closed or empty list has no row to change or pick.
    if (!items.active() || items.isEmpty())
        return;
    const int recNo = items.recNo();
    switch (Tag) {
    case kModeList: changeItem(); break;
    case kModeProduct:
    // The product and material pickers both hand back only the id and the trimmed name.
    case kModeMaterial: pickForProcess(); break;
    case kModeReceipt: pickForReceipt(); break;
    case kModeOrderLine: pickForLine(true); break;
    case kModePurchase: pickForLine(false); break;
    default: break; // other modes: nothing to do
    }
    // A pick has closed the list (and its dataset); otherwise back to the row of the click.
    if (items.active() && !items.isEmpty())
        items.setRecNo(recNo);
}

void TForm3::changeItem()
{
    auto& list = dataModule->items;
    // A null id_type is passed as -1; the other fields are passed as read.
    items::changeItem({list.field("marka").asString().trimmed(), numberText(list.field("massa")),
                       numberText(list.field("width")), numberText(list.field("thick")),
                       numberText(list.field("ral_cons")), list.field("id_nom").asInt64(),
                       list.field("id_type").isNull() ? -1 : list.field("id_type").asInt64(),
                       list.field("id_msm").asInt64()});
}

void TForm3::pickForProcess()
{
    auto& items = dataModule->items;
    ui::PickedItem item;
    item.id = items.field("id").asInt64();
    item.name = items.field("marka").asString().trimmed();
    // Chosen outlives the modal; the entry point reads it and clears it after show returns.
    Chosen = item;
    closeModal(platform::ui::mrOk);
}

void TForm3::pickForReceipt()
{
    auto& items = dataModule->items;
    ui::PickedItem item;
    item.id = items.field("id").asInt64();
    item.name = items.field("marka").asString().trimmed();
    // Unlike the process picks, a receipt line also takes the unit caption and unit id.
    item.unit = items.field("s_identification").asString().trimmed();
    item.unitId = items.field("id_msm").asInt64();
    Chosen = item;
    closeModal(platform::ui::mrOk);
}

void TForm3::pickForLine(bool needsProcess)
{
    auto& items = dataModule->items;
    const qint64 id = items.field("id").asInt64();
    // Only order lines (needsProcess true) require a process; the purchase pick skips the count
    // query.
    if (needsProcess && !hasProcess(id)) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoProcess);
        return;
    }
    ui::PickedItem item;
    item.id = id;
    item.name = items.field("marka").asString().trimmed();
    item.unit = items.field("s_identification").asString();
    item.paintFlag = items.field("ral").asInt();
    item.materialId = items.field("id_gds").asInt64();
    Chosen = item;
    closeModal(platform::ui::mrOk);
}

bool TForm3::hasProcess(qint64 itemId)
{
    // Closed before the parameter changes so the open re-queries, and closed again after so every
    // call starts fresh.
    pt_cnt.close();
    pt_cnt.setParam(QStringLiteral("id_ii"), itemId);
    pt_cnt.open();
    const int count = pt_cnt.field("cnt").asInt();
    pt_cnt.close();
    return count > 0;
}

void TForm3::Button3Click()
{
    auto& items = dataModule->items;
    if (!items.active() || items.isEmpty())
        return;
    ui::deleteCurrentRow(items, QString::fromLatin1(kDeleteItem));
}

void TForm3::ProcessesClick()
{
    auto& items = dataModule->items;
    if (!items.active() || items.isEmpty())
        return;
    const qint64 id = items.field("id").asInt64();
    // The processes dataset is borrowed through a DatasetLoan for the length of this call only.
    platform::db::DatasetLoan processes(dataModule->processes);
    processes->close();
    // For item 12 the filter reads "id_inventory_items=12".
    processes->setFilter(QString::fromLatin1(kProcessesOfItem) + QString::number(id));
    processes->setFiltered(true);
    processes->open();
    // ProcessList takes priority when set. Otherwise setProcessesOfItem must have been called
    // first, because calling an empty std::function throws.
    ItemProcessesList& processList = ProcessList ? *ProcessList : processesOfItem();
    platform::ui::Form& list = processList.processesForm();
    processList.setHeldItem(id, items.field("marka").asString().trimmed());
    // The process list sees Tag 2 only while it is on screen; Tag is set back to 0 afterwards.
    list.Tag = 2;
    list.showModal();
    list.Tag = 0;
}

int TForm3::showAsPicker(int mode, const QString& sql, const QString& filter)
{
    // Chosen is cleared so that a cancelled pick cannot hand back the previous item.
    PickFilter = filter;
    Chosen.reset();
    ItemPicker picker({*this, dataModule->items, Button1, Button2, Button3, Edit1, [this] {
                           // The search typed in the picker goes with it (the list's own filter comes back with the loan).
                           PickFilter.clear();
                           Edit1->clear();
                       }},
                      mode, sql, filter);
    // Returns the modal result; the picker is destroyed on return and restores the list as it was.
    return picker.show();
}

namespace items {

void offerItemListPickers()
{
    ui::pickers().itemForReceipt = [] {
        Form3->showAsPicker(TForm3::kModeReceipt, QString::fromLatin1(kReceiptPickerSql));
        return std::exchange(Form3->Chosen, std::nullopt);
    };
    // Mode 5 adds the tp_cnt>0 filter, so only items with a process are offered; any other mode
    // gets the purchase picker.
    ui::pickers().itemForLine = [](int mode) {
        if (mode == TForm3::kModeOrderLine)
            Form3->showAsPicker(TForm3::kModeOrderLine, itemPickerSql(kPickTailOrderLine), kPickFilterOrderLine);
        else
            Form3->showAsPicker(TForm3::kModePurchase, itemPickerSql(kPickTailPurchase));
        return std::exchange(Form3->Chosen, std::nullopt);
    };
    ui::pickers().itemsOfKind = [](int kind) {
        // The item list in list mode, showing the kind's items; new items get the kind.
        platform::db::DatasetLoan items(dataModule->items);
        items->open();
        items->setFilter(QString::fromLatin1(kItemsOfKind) + QString::number(kind));
        items->setFiltered(true);
        Form3->HeldNomKind = kind;
        Form3->Tag = TForm3::kModeList;
        Form3->showModal();
    };
}

void setProcessesOfItem(std::function<ItemProcessesList&()> processes)
{
    processesOfItem = std::move(processes);
}

void showItems()
{
    Form3->Tag = TForm3::kModeList;
    // A list opened from the menu shows its add and delete buttons again (a picker may have hidden them).
    Form3->Button1->setVisible(true);
    Form3->Button3->setVisible(true);
    Form3->showModal();
    // The list's dataset is closed after the modal, and FormActivate reopens it on the next show.
    dataModule->items.close();
}

bool itemListOnScreen()
{
    // made() is checked first so that this query never creates the list.
    return Form3.made() && Form3->isVisible();
}

std::optional<ui::PickedItem> pickProductForProcess(const QString& sql)
{
    Form3->showAsPicker(TForm3::kModeProduct, sql);
    return std::exchange(Form3->Chosen, std::nullopt);
}

std::optional<ui::PickedItem> pickMaterialForProcess(const QString& sql)
{
    Form3->showAsPicker(TForm3::kModeMaterial, sql);
    return std::exchange(Form3->Chosen, std::nullopt);
}

} // namespace items

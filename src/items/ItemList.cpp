/*
 * Runs the item list screen over the shared items dataset and also lets it serve as a modal item
 * picker for other screens. The constructor builds the grid and buttons and wires them. "Изменить"
 * dispatches on Tag: it either opens the item editor or fills pickedItem and closes the list
 * modally. showAsPicker wraps one modal show in an ItemPicker, which swaps the dataset's statement
 * and filter for the pick and puts them back afterwards. The items functions register lambdas with
 * ui::pickers() that call it and then take pickedItem with std::exchange, so one pick never leaks
 * into the next call.
 */
#include "items/ItemList.h"

#include "data/DataModule.h"
#include "items/ItemListCommon.h"
#include "items/ItemEditor.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/StockLedgerEntry.h"
#include "ui/Screen.h"

#include <utility>

using platform::ui::connectHandler;

// Every entry point below dereferences this. made() tells whether it exists yet, which
// itemListOnScreen checks so that asking does not create the screen.
ui::OnFirstUse<ItemList> itemList;

namespace {

constexpr const char* kDeleteItem = R"sql(delete from cmn_inventory_items.inventory_items where id=:id)sql";

// hasProcess reads the single cnt row for one item; zero rows in proc_tech means the item has no
// process.
constexpr const char* kCountProcesses =
    R"sql(select count(*) as cnt from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = :id_ii)sql";

// The client-side filter of the process list on one item.
constexpr const char* kProcessesOfItem = "id_inventory_items=";
// Client-side filter for the kinds picker, with the kind id appended: kind 7 gives id_nom=7.
constexpr const char* kItemsOfKind = "id_nom=";

// The receipt line's picker (mode 4): every item but blanks (type 1), with its type and cost.
constexpr const char* kReceiptPickerSql =
    R"sql(SELECT it.s_caption as s_type, ii.marka, massa, width, ral, ral_cons, thick, ii.id, id_nom,  n.s_caption s_nom, ii.id_type, ii.id_msm, (select count(pt.id) from  mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id) as tp_cnt, (CASE ral WHEN true THEN '+' END) as s_ral, m.s_identification, n.s_caption, NULL as s_caption_gds, 0::t_id as id_gds, ii.cost_price FROM cmn_inventory_items.inventory_items ii left join cmn_inventory_items.nomenclature n on  ii.id_nom = n.id left join cmn_msm.msm m on ii.id_msm = m.id left join cmn_inventory_items.ii_type it on it.id = ii.id_type where ii.id_type != 1  order by ii.marka)sql";

// Shown when an order line picks an item whose process count is zero; the list stays open.
const QString kNoProcess = QStringLiteral("Техпроцесс не найден!");

// The editor's number boxes show a stored number with the workstation's decimal mark.
QString numberText(const platform::db::Field& field)
{
    // Trimming drops surrounding whitespace so the editor's boxes get bare numbers.
    return platform::ui::editText(field).trimmed();
}

// The process list the ellipsis button opens (set at start-up).
std::function<ItemProcessesList&()> processesOfItem;

} // namespace

ItemList::ItemList(QWidget* parent)
    : Screen(parent), processCount(dataModule->connection)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("ТМЦ (3)"));
    // The statement stays fixed; hasProcess sets only the id_ii parameter on each call.
    processCount.setSql(QString::fromLatin1(kCountProcesses));

    auto& items = dataModule->items;
    itemsGrid = new platform::ui::Grid(&items, {
        {"marka", "Наименование", 255},
        {"s_nom", "Вид номенклатуры", 200},
        {"cost_price", "Себес.", 75}});
    // The shared columns follow name, kind and cost, with a 145-pixel type column.
    itemlist::addItemColumns(itemsGrid, 145);
    itemsGrid->addColumn(itemlist::centred(QStringLiteral("tp_cnt"), QStringLiteral("ТП"), 40));
    // This column emits ellipsisClicked, which is wired below to openProcesses.
    itemsGrid->addEllipsisColumn();

    ui::buildListScreen(*this, itemsGrid, QSize(1160, 600), {addButton, changeButton, deleteButton, searchBox, exitButton});
    // Enter chooses: "Изменить" (or "Выбрать") is the default button of this list.
    addButton->setDefault(false);
    changeButton->setDefault(true);

    // pickFilter is passed by address, so the search keeps narrowing within whatever filter a
    // later showAsPicker sets.
    itemlist::installItemListBehaviour(itemsGrid, searchBox, items, &pickFilter);
    connectHandler(addButton, &QPushButton::clicked, this, &ItemList::addItem);
    connectHandler(changeButton, &QPushButton::clicked, this, &ItemList::changeOrChoose);
    connectHandler(deleteButton, &QPushButton::clicked, this, &ItemList::deleteItem);
    connectHandler(itemsGrid, &platform::ui::Grid::ellipsisClicked, this, &ItemList::openProcesses);
    // The ledger button gets the current item id, or 0 when the list is closed or empty.
    ui::addItemLedgerButton(*this, deleteButton, [] {
        auto& list = dataModule->items;
        return list.active() && !list.isEmpty() ? list.field(QStringLiteral("id")).asInt64() : 0;
    });
}

void ItemList::FormActivate()
{
    // Both FormClose and showItems close the dataset, so each activation reopens it if needed and
    // re-sorts it.
    itemlist::openSorted(dataModule->items);
    if (searchBox->isVisible())
        searchBox->setFocus();
}

void ItemList::FormClose()
{
    dataModule->items.close();
    // Reset so that a list later opened from the menu does not give new items the kind set by an
    // earlier itemsOfKind call.
    newItemKind = -1;
}

void ItemList::addItem()
{
    auto& list = dataModule->items;
    // The row is noted before the editor runs. It is restored only if the dataset is still open
    // and has rows, so the cursor returns to the row that was current.
    const int recNo = list.recNo();
    items::addItem(newItemKind);
    if (list.active() && !list.isEmpty())
        list.setRecNo(recNo);
}

void ItemList::changeOrChoose()
{
    auto& items = dataModule->items;
    // On a closed or empty list there is nothing to change or pick.
    if (!items.active() || items.isEmpty())
        return;
    const int recNo = items.recNo();
    // Tag holds the open mode. List mode edits the row; every pick mode hands the row back through
    // pickedItem.
    switch (Tag) {
    case kModeList: changeItem(); break;
    case kModeProduct:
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

void ItemList::changeItem()
{
    auto& list = dataModule->items;
    // A null id_type becomes -1 (none), so type 0 stays a real type in the editor.
    items::changeItem({list.field("marka").asString().trimmed(), numberText(list.field("massa")),
                       numberText(list.field("width")), numberText(list.field("thick")),
                       numberText(list.field("ral_cons")), list.field("id_nom").asInt64(),
                       list.field("id_type").isNull() ? -1 : list.field("id_type").asInt64(),
                       list.field("id_msm").asInt64()});
}

void ItemList::pickForProcess()
{
    auto& items = dataModule->items;
    ui::PickedItem item;
    item.id = items.field("id").asInt64();
    item.name = items.field("marka").asString().trimmed();
    pickedItem = item;
    // mrOk ends the modal show inside showAsPicker; the caller then reads pickedItem.
    closeModal(platform::ui::mrOk);
}

void ItemList::pickForReceipt()
{
    auto& items = dataModule->items;
    ui::PickedItem item;
    item.id = items.field("id").asInt64();
    item.name = items.field("marka").asString().trimmed();
    // Receipt picks also carry the unit caption and its id; the receipt query joins msm for both.
    item.unit = items.field("s_identification").asString().trimmed();
    item.unitId = items.field("id_msm").asInt64();
    pickedItem = item;
    closeModal(platform::ui::mrOk);
}

void ItemList::pickForLine(bool needsProcess)
{
    auto& items = dataModule->items;
    const qint64 id = items.field("id").asInt64();
    // Only order lines (needsProcess true) demand a process. An item with count 0 gets the error
    // and nothing is picked; purchase lines skip the check.
    if (needsProcess && !hasProcess(id)) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoProcess);
        return;
    }
    ui::PickedItem item;
    item.id = id;
    item.name = items.field("marka").asString().trimmed();
    item.unit = items.field("s_identification").asString();
    item.paintFlag = items.field("ral").asInt();
    // id_gds is the material of the item's process, taken from the process join in the picker
    // query.
    item.materialId = items.field("id_gds").asInt64();
    pickedItem = item;
    closeModal(platform::ui::mrOk);
}

bool ItemList::hasProcess(qint64 itemId)
{
    // Closing first lets the new id take effect on reopen. Closing again afterwards leaves no open
    // cursor, and any count above zero means true.
    processCount.close();
    processCount.setParam(QStringLiteral("id_ii"), itemId);
    processCount.open();
    const int count = processCount.field("cnt").asInt();
    processCount.close();
    return count > 0;
}

void ItemList::deleteItem()
{
    auto& items = dataModule->items;
    // With no current row there is nothing to delete.
    if (!items.active() || items.isEmpty())
        return;
    ui::deleteCurrentRow(items, QString::fromLatin1(kDeleteItem));
}

void ItemList::openProcesses()
{
    auto& items = dataModule->items;
    if (!items.active() || items.isEmpty())
        return;
    const qint64 id = items.field("id").asInt64();
    // The loan holds the process dataset's state for this scope and gives it back after the modal
    // list closes, so the item filter does not outlast the call.
    platform::db::DatasetLoan processes(dataModule->processes);
    processes->close();
    // Item 42 gives id_inventory_items=42, which narrows the process list to that item.
    processes->setFilter(QString::fromLatin1(kProcessesOfItem) + QString::number(id));
    processes->setFiltered(true);
    processes->open();
    // processListStandIn wins when set; otherwise the function registered at start-up supplies the
    // list.
    ItemProcessesList& itemProcesses = processListStandIn ? *processListStandIn : processesOfItem();
    platform::ui::Form& list = itemProcesses.processesForm();
    // The held item becomes the product of any process added in that list.
    itemProcesses.setHeldItem(id, items.field("marka").asString().trimmed());
    // Tag is set only for the modal show and is zeroed again once it returns.
    list.Tag = 2;
    list.showModal();
    list.Tag = 0;
}

int ItemList::showAsPicker(int mode, const QString& sql, const QString& filter)
{
    // pickFilter is set before the picker exists because the search closure reads it on each
    // keystroke. pickedItem is reset so the result reflects only this show.
    pickFilter = filter;
    pickedItem.reset();
    // The forget lambda runs in ItemPicker's destructor, clearing the search before the loan
    // restores the dataset.
    ItemPicker picker({*this, dataModule->items, addButton, changeButton, deleteButton, searchBox, [this] {
                           // The search typed in the picker goes with it (the list's own filter comes back with the loan).
                           pickFilter.clear();
                           searchBox->clear();
                       }},
                      mode, sql, filter);
    // The picker is destroyed at return, which puts the list back into its own mode.
    return picker.show();
}

namespace items {

void offerItemListPickers()
{
    // The receipt picker runs its own query, which excludes type 1, and applies no filter.
    ui::pickers().itemForReceipt = [] {
        itemList->showAsPicker(ItemList::kModeReceipt, QString::fromLatin1(kReceiptPickerSql));
        // std::exchange returns the pick and leaves pickedItem empty for the next caller.
        return std::exchange(itemList->pickedItem, std::nullopt);
    };
    ui::pickers().itemForLine = [](int mode) {
        // Order lines start filtered to tp_cnt>0, though the pick still checks the process.
        // Purchases run the type-0 tail with no filter.
        if (mode == ItemList::kModeOrderLine)
            itemList->showAsPicker(ItemList::kModeOrderLine, itemPickerSql(kPickTailOrderLine), kPickFilterOrderLine);
        else
            itemList->showAsPicker(ItemList::kModePurchase, itemPickerSql(kPickTailPurchase));
        return std::exchange(itemList->pickedItem, std::nullopt);
    };
    ui::pickers().itemsOfKind = [](int kind) {
        // The item list in list mode, showing the kind's items; new items get the kind.
        platform::db::DatasetLoan items(dataModule->items);
        items->open();
        items->setFilter(QString::fromLatin1(kItemsOfKind) + QString::number(kind));
        items->setFiltered(true);
        // The kind stays set until FormClose resets it, so every item added while this list is
        // open gets it.
        itemList->newItemKind = kind;
        itemList->Tag = ItemList::kModeList;
        itemList->showModal();
    };
}

void setProcessesOfItem(std::function<ItemProcessesList&()> processes)
{
    processesOfItem = std::move(processes);
}

void showItems()
{
    itemList->Tag = ItemList::kModeList;
    // A list opened from the menu shows its add and delete buttons again (a picker may have hidden them).
    itemList->addButton->setVisible(true);
    itemList->deleteButton->setVisible(true);
    itemList->showModal();
    // The dataset is closed after the modal returns; FormActivate reopens it next time.
    dataModule->items.close();
}

bool itemListOnScreen()
{
    return itemList.made() && itemList->isVisible();
}

std::optional<ui::PickedItem> pickProductForProcess(const QString& sql)
{
    // The caller supplies the whole query, for example itemPickerSql(kPickTailProduct).
    itemList->showAsPicker(ItemList::kModeProduct, sql);
    return std::exchange(itemList->pickedItem, std::nullopt);
}

std::optional<ui::PickedItem> pickMaterialForProcess(const QString& sql)
{
    itemList->showAsPicker(ItemList::kModeMaterial, sql);
    return std::exchange(itemList->pickedItem, std::nullopt);
}

} // namespace items

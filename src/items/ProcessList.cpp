#include "items/ProcessList.h"

#include "data/DataModule.h"
#include "items/ProcessEditor.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<ProcessList> processList;

namespace {

constexpr const char* kDeleteProcess = R"sql(delete from mnf_proc_tech.proc_tech where id=:id)sql";

const QString kDeleteQuestion = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");

// The product name begins with the typed text.
const QString kSearchPrefix = QStringLiteral("s_ii like '");
const QString kSearchSuffix = QStringLiteral("%'");

platform::db::Dataset& processes()
{
    return dataModule->processes;
}

} // namespace

ProcessList::ProcessList(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Техпроцессы (4)"));
    auto& list = processes();
    processesGrid = new platform::ui::Grid(&list, {
        {"id", "Номер", 60},
        {"s_ii", "Изделие", 240},
        {"s_gds", "Материал", 235},
        {"s_caption", "Наименование", 250},
        {"full_price", "Цена", 80}});

    ui::buildListScreen(*this, processesGrid, QSize(900, 520), {addButton, changeButton, deleteButton, searchBox, exitButton});

    ui::installSearch(searchBox, list, kSearchPrefix, kSearchSuffix, ui::SearchKeys::A);
    // A click on a title sorts by it: descending unless the list is sorted descending already.
    ui::installTitleSort(processesGrid, {
                                      {QStringLiteral("id"), QStringLiteral("id DESC, s_ii ASC"), QStringLiteral("id ASC")},
                                      {QStringLiteral("s_ii"), QStringLiteral("s_ii DESC, id ASC"), QStringLiteral("s_ii ASC")},
                                      {QStringLiteral("s_caption"), QStringLiteral("s_caption DESC, s_ii, id ASC"),
                                       QStringLiteral("s_caption  ASC")},
                                      {QStringLiteral("full_price"), QStringLiteral("full_price DESC, s_ii, id ASC"),
                                       QStringLiteral("full_price, s_ii, id ASC")},
                                  });
    connectHandler(addButton, &QPushButton::clicked, this, &ProcessList::addProcess);
    connectHandler(changeButton, &QPushButton::clicked, this, &ProcessList::changeProcess);
    connectHandler(deleteButton, &QPushButton::clicked, this, &ProcessList::deleteProcess);
}

void ProcessList::FormActivate()
{
    if (searchBox->isVisible())
        searchBox->setFocus();
    // A search text left from an earlier use replaces any filter the opener set.
    if (!searchBox->text().trimmed().isEmpty())
        ui::applySearch(processes(), kSearchPrefix, kSearchSuffix, searchBox->text());
}

void ProcessList::setHeldItem(qint64 itemId, const QString& itemName)
{
    heldItemId = itemId;
    heldItemName = itemName;
}

void ProcessList::addProcess()
{
    const qint64 created = Tag == kModeOfItem ? items::editNewProcessOf(heldItemId, heldItemName) : items::editNewProcess();
    // Operations added to the new process change its price: show the list fresh, on that process.
    if (created != 0) {
        ui::refresh(processes());
        processes().locate(QStringLiteral("id"), created);
    }
}

void ProcessList::changeProcess()
{
    auto& list = processes();
    if (!list.active() || list.isEmpty())
        return;
    const int recNo = list.recNo();
    items::editProcess({list.field("id").asInt64(), list.field("id_inventory_items").asInt64(),
                        list.field("id_gds").asInt64(), list.field("s_ii").asString().trimmed(),
                        list.field("s_caption").asString().trimmed(), list.field("s_gds").asString().trimmed()});
    // Prices and names may have changed.
    list.close();
    list.open();
    if (!list.isEmpty())
        list.setRecNo(recNo);
}

void ProcessList::deleteProcess()
{
    auto& list = processes();
    if (!list.active() || list.isEmpty())
        return;
    // The operations of the process go with it (the database cascades).
    ui::deleteCurrentRow(list, QString::fromLatin1(kDeleteProcess), kDeleteQuestion);
}

namespace items {

ItemProcessesList& processListOfItems()
{
    return *processList;
}

void showProcesses()
{
    processList->Tag = ProcessList::kModeList;
    dataModule->processes.open();
    // A list opened from the menu shows its add and delete buttons again (a picker may have hidden them).
    processList->addButton->setVisible(true);
    processList->deleteButton->setVisible(true);
    processList->showModal();
    dataModule->processes.close();
}

} // namespace items

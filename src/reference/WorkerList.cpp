/*
 * Shows dataModule->workers in a grid, with a search box that filters by caption prefix. Tag
 * decides what the change button does: 0 opens the WorkerCard, 11 picks for a record, and 43 or 61
 * pick for a header. showPersonnel is the plain list mode. offerWorkerPickers registers two
 * callbacks that run showAsPicker. That function keeps the given id in heldWorkerId during the
 * modal show and returns chosenWorker. FormActivate clears workerPicked and chosenWorker, so a
 * cancelled pick returns nothing.
 */
#include "reference/WorkerList.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/WorkerCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<WorkerList> workerList;

namespace {

constexpr const char* kDeletePerson = R"sql(delete from cmn_contractor.person where id =:id)sql";

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

WorkerList::WorkerList(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("Список рабочих (5)"));
    workersGrid = new platform::ui::Grid(&dataModule->workers, {
        {"s_caption", "ФИО", 330},
        {"s_staffpos", "Должность", 230},
        {"s_department", "Подразделение", 230},
        {"s_role", "Роль", 200}});
    ui::buildListScreen(*this, workersGrid, QSize(1036, 596), {addButton, changeButton, deleteButton, searchBox, exitButton});

    ui::installSearch(searchBox, dataModule->workers, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(addButton, &QPushButton::clicked, this, &WorkerList::addWorker);
    connectHandler(changeButton, &QPushButton::clicked, this, &WorkerList::changeOrPick);
    connectHandler(deleteButton, &QPushButton::clicked, this, &WorkerList::deleteWorker);
}

ui::PickedWorker WorkerList::showAsPicker(int mode, int heldId)
{
    auto& workers = dataModule->workers;
    // Set before the show for the pick handlers to compare against, and reset to 0 afterwards.
    heldWorkerId = heldId;
    workers.open();
    ui::PickerScope(*this, mode, addButton, changeButton, deleteButton, searchBox, ui::PickerScope::Look::Kept).show();
    workers.close();
    heldWorkerId = 0;
    // Still empty if the form closed without a pick, because FormActivate cleared it.
    return chosenWorker;
}

void WorkerList::FormActivate()
{
    workerPicked = 0;
    chosenWorker = {};
    if (searchBox->isVisible())
        searchBox->setFocus();
}

void WorkerList::addWorker()
{
    // A saved worker is listed at once: the card reopens the list with its save.
    if (!reference::addWorker())
        ui::reopen(dataModule->workers);
}

void WorkerList::changeOrPick()
{
    // Tag is the picker mode that showAsPicker passed to PickerScope, or 0 in the plain list.
    switch (Tag) {
    case 0: changeWorker(); break;
    case 11: pickForRecord(); break;
    case 43:
    case 61: pickForHeader(); break;
    default: break; // other modes: nothing to do
    }
}

void WorkerList::changeWorker()
{
    auto& workers = dataModule->workers;
    if (workers.isEmpty())
        return;
    // The values follow WorkerValues' order: names first, then role, department and position ids.
    const reference::WorkerValues worker{workers.field("s_second_name").asString().trimmed(),
                                         workers.field("s_first_name").asString().trimmed(),
                                         workers.field("s_third_name").asString().trimmed(),
                                         workers.field("role_id").asInt64(),
                                         workers.field("dep_id").asInt64(),
                                         workers.field("staff_id").asInt64()};
    // The card reopens the list on its row with its save.
    if (!reference::changeWorker(workers.field("id").asInt(), worker))
        ui::refresh(workers);
}

void WorkerList::pickForRecord()
{
    auto& workers = dataModule->workers;
    // Examples: with held 0 and row 7, the name and id 7 are returned and workerPicked is 1. With
    // held 7 and row 7, nothing is returned and workerPicked is 0. With held 5 and row 7, only id
    // 7 is returned and workerPicked is 1.
    workerPicked = 0;
    chosenWorker = {};
    if (!workers.isEmpty()) {
        // The record's own worker is not picked again; a record without a worker gets the name.
        const int id = workers.field("id").asInt();
        if (heldWorkerId == 0)
            chosenWorker.name = workers.field("s_caption").asString().trimmed();
        if (id != heldWorkerId) {
            chosenWorker.id = id;
            workerPicked = 1;
        }
    }
    // Closes with mrOk even when the list is empty or the held worker was chosen, so the caller
    // gets an empty pick.
    closeModal(platform::ui::mrOk);
}

void WorkerList::pickForHeader()
{
    auto& workers = dataModule->workers;
    // Examples: with held 5 and row 5, the id stays 0 but the name is set. With held 5 and row 7,
    // both id 7 and the name are set.
    chosenWorker = {};
    if (!workers.isEmpty()) {
        const int id = workers.field("id").asInt();
        if (id != heldWorkerId)
            chosenWorker.id = id;
        if (id != 0)
            chosenWorker.name = workers.field("s_caption").asString().trimmed();
    }
    closeModal(platform::ui::mrOk);
}

void WorkerList::deleteWorker()
{
    auto& workers = dataModule->workers;
    if (workers.isEmpty())
        return;
    // The row is deleted only after the question is confirmed.
    ui::deleteCurrentRow(workers, QString::fromLatin1(kDeletePerson), QStringLiteral("Удалить работника?"));
}

namespace reference {

void showPersonnel()
{
    WorkerList& list = *workerList;
    // Tag 0 makes the change button open the worker card.
    list.Tag = 0;
    dataModule->workers.open();
    list.addButton->setVisible(true);
    list.deleteButton->setVisible(true);
    list.showModal();
    dataModule->workers.close();
}

void offerWorkerPickers()
{
    // The record picker always uses mode 11. The header picker passes the caller's mode, and 43 or
    // 61 are the ones that reach pickForHeader.
    ui::pickers().workerForRecord = [](int recordWorkerId) { return workerList->showAsPicker(11, recordWorkerId); };
    ui::pickers().workerForHeader = [](int mode, int heldPersonId) {
        return workerList->showAsPicker(mode, heldPersonId);
    };
}

} // namespace reference

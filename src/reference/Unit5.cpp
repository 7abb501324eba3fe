/*
 * Lists the employees, and also serves as the worker picker. Button2Click acts by Tag: 0 changes
 * the current worker, 11 picks for a record, and 43 and 61 pick for a header. showAsPicker stores
 * the caller's held worker id and opens the shared workers dataset around a PickerScope display.
 * It then resets the id and returns Chosen. FormActivate clears Picked and Chosen on each
 * activation, so every pick starts empty. offerWorkerPickers registers the picker calls in
 * ui::pickers().
 */
#include "reference/Unit5.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/Unit2.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm5> Form5;

namespace {

// deleteCurrentRow runs this for the current row.
constexpr const char* kDeletePerson = R"sql(delete from cmn_contractor.person where id =:id)sql";

constexpr const char* kSearchPrefix = "s_caption like '";
constexpr const char* kSearchSuffix = "%'";

} // namespace

TForm5::TForm5(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Список рабочих (5)"));
    DBGrid1 = new platform::ui::Grid(&dataModule->workers, {
        {"s_caption", "ФИО", 330},
        {"s_staffpos", "Должность", 230},
        {"s_department", "Подразделение", 230},
        {"s_role", "Роль", 200}});
    ui::buildListScreen(*this, DBGrid1, QSize(1036, 596), {Button1, Button2, Button3, Edit1, Button4});

    // A search for "Ив", for example, filters on s_caption like 'Ив%'.
    ui::installSearch(Edit1, dataModule->workers, QString::fromLatin1(kSearchPrefix),
                      QString::fromLatin1(kSearchSuffix), ui::SearchKeys::A);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm5::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm5::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm5::Button3Click);
}

ui::PickedWorker TForm5::showAsPicker(int mode, int heldId)
{
    auto& workers = dataModule->workers;
    // The held id must be set before show(), because the pick handlers compare rows against it.
    CallerHeldId = heldId;
    workers.open();
    ui::PickerScope(*this, mode, Button1, Button2, Button3, Edit1, ui::PickerScope::Look::Kept).show();
    workers.close();
    CallerHeldId = 0;
    // Chosen is returned as the pick left it, or as FormActivate cleared it if nothing was picked.
    return Chosen;
}

void TForm5::FormActivate()
{
    Picked = 0;
    Chosen = {};
    // Focus goes to the search edit only while it is visible.
    if (Edit1->isVisible())
        Edit1->setFocus();
}

void TForm5::Button1Click()
{
    // A saved worker is listed at once: the card reopens the list with its save.
    if (!reference::addWorker())
        ui::reopen(dataModule->workers);
}

void TForm5::Button2Click()
{
    switch (Tag) {
    case 0: changeWorker(); break;
    case 11: pickForRecord(); break;
    case 43:
    case 61: pickForHeader(); break;
    default: break; // other modes: nothing to do
    }
}

void TForm5::changeWorker()
{
    auto& workers = dataModule->workers;
    if (workers.isEmpty())
        return;
    // The id columns are read as 64-bit values for the card's lookups.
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

void TForm5::pickForRecord()
{
    auto& workers = dataModule->workers;
    Picked = 0;
    Chosen = {};
    if (!workers.isEmpty()) {
        // The record's own worker is not picked again; a record without a worker gets the name.
        const int id = workers.field("id").asInt();
        // With CallerHeldId 0 and row 12, the name and id 12 come back and Picked is 1. With
        // CallerHeldId 12 and row 12, nothing comes back and Picked stays 0.
        if (CallerHeldId == 0)
            Chosen.name = workers.field("s_caption").asString().trimmed();
        // With CallerHeldId 5 and row 12, id 12 comes back without a name.
        if (id != CallerHeldId) {
            Chosen.id = id;
            Picked = 1;
        }
    }
    // Closes with mrOk even on an empty list.
    closeModal(platform::ui::mrOk);
}

void TForm5::pickForHeader()
{
    auto& workers = dataModule->workers;
    Chosen = {};
    if (!workers.isEmpty()) {
        const int id = workers.field("id").asInt();
        // The worker the caller already holds is not handed back as an id.
        if (id != CallerHeldId)
            Chosen.id = id;
        // A row with id 0 hands back no name.
        if (id != 0)
            Chosen.name = workers.field("s_caption").asString().trimmed();
    }
    closeModal(platform::ui::mrOk);
}

void TForm5::Button3Click()
{
    auto& workers = dataModule->workers;
    if (workers.isEmpty())
        return;
    // Asks for confirmation with "Удалить работника?" before deleting.
    ui::deleteCurrentRow(workers, QString::fromLatin1(kDeletePerson), QStringLiteral("Удалить работника?"));
}

namespace reference {

void showPersonnel()
{
    TForm5& list = *Form5;
    // Tag 0 makes Button2 open the change card instead of picking.
    list.Tag = 0;
    dataModule->workers.open();
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    dataModule->workers.close();
}

void offerWorkerPickers()
{
    // The record picker uses mode 11 and passes the worker the record already has.
    ui::pickers().workerForRecord = [](int recordWorkerId) { return Form5->showAsPicker(11, recordWorkerId); };
    // The header picker passes the caller's mode through, 43 or 61 in Button2Click.
    ui::pickers().workerForHeader = [](int mode, int heldPersonId) {
        return Form5->showAsPicker(mode, heldPersonId);
    };
}

} // namespace reference

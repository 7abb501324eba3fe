/*
 * Lists counterparties from the shared dataset and serves both as the menu screen and as the
 * counterparty picker. The one change button is routed by Tag: 0 opens the card for the current
 * row, 43 and 61 pick for a header, and 60 picks a request's supplier. showAsPicker and
 * showCounterparties open the dataset for the modal run and close it afterwards. The picker then
 * resets heldCounterpartyId and returns chosenCounterparty, which stays empty when the window
 * closes without a pick. offerCounterpartyPickers registers the picker entries in ui::pickers().
 */
#include "reference/CounterpartyList.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/CounterpartyCard.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<CounterpartyList> counterpartyList;

namespace {

constexpr const char* kDeleteCounterparty = R"sql(delete from cmn_contractor.jur_person where id=:id)sql";

// The search goes by the name the grid shows, wherever the typed text stands in it ("сталь" finds
// "Общество с ограниченной ответственностью «СтальПрофи»"), and by the start of the short name
// ("ООО").
QString searchExpression(const QString& literal)
{
    // For a typed ООО, the filter reads s_full_caption like '%ООО%' or s_caption like 'ООО%'.
    return QStringLiteral("s_full_caption like '%") + literal + QStringLiteral("%' or s_caption like '") + literal
           + QStringLiteral("%'");
}

} // namespace

CounterpartyList::CounterpartyList(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form34"));
    setWindowTitle(QStringLiteral("Контрагенты"));
    counterpartiesGrid = new platform::ui::Grid(&dataModule->counterparties, {
        {"s_full_caption", "Наименование", 460},
        {"s_ogrn", "ОГРН", 160},
        {"s_inn", "ИНН", 160}});
    ui::buildListScreen(*this, counterpartiesGrid, QSize(836, 499), {addButton, changeButton, deleteButton, searchBox, exitButton});

    ui::installSearch(searchBox, dataModule->counterparties, searchExpression, ui::SearchKeys::A);
    connectHandler(addButton, &QPushButton::clicked, this, &CounterpartyList::addCounterparty);
    connectHandler(changeButton, &QPushButton::clicked, this, &CounterpartyList::changeOrPick);
    connectHandler(deleteButton, &QPushButton::clicked, this, &CounterpartyList::deleteCounterparty);
}

ui::PickedCounterparty CounterpartyList::showAsPicker(int mode, int heldId)
{
    auto& counterparties = dataModule->counterparties;
    heldCounterpartyId = heldId;
    // The result is cleared first, so a window closed without a pick hands back an empty result.
    chosenCounterparty = {};
    counterparties.open();
    ui::PickerScope(*this, mode, addButton, changeButton, deleteButton, searchBox, ui::PickerScope::Look::Kept).show();
    counterparties.close();
    // The held id is reset, so a later menu run of the list holds no counterparty.
    heldCounterpartyId = 0;
    return chosenCounterparty;
}

void CounterpartyList::addCounterparty()
{
    reference::addCounterparty();
}

void CounterpartyList::changeOrPick()
{
    switch (Tag) {
    case 0: changeCounterparty(); break;
    case 43:
    case 61: pickForHeader(); break;
    case 60: pickSupplierOfRequest(); break;
    default: break; // other modes: nothing to do
    }
}

void CounterpartyList::changeCounterparty()
{
    auto& jur_person = dataModule->counterparties;
    if (jur_person.isEmpty())
        return;
    // The row number is kept across the card, because the card's save reopens the list.
    const int recNo = jur_person.recNo();
    reference::changeCounterparty({jur_person.field("s_caption").asString().trimmed(),
                                   jur_person.field("s_full_caption").asString().trimmed(),
                                   jur_person.field("s_inn").asString().trimmed(),
                                   jur_person.field("s_ogrn").asString().trimmed()});
    // A save has reopened the list: back to the changed row.
    if (!jur_person.isEmpty())
        jur_person.setRecNo(recNo);
}

void CounterpartyList::pickForHeader()
{
    auto& jur_person = dataModule->counterparties;
    chosenCounterparty = {};
    if (!jur_person.isEmpty()) {
        const int id = jur_person.field("id").asInt();
        // For example, with 7 held and row 7 chosen, no id is handed back, only the name, so the
        // caller keeps its held id. Row 9 hands back id 9 and its name.
        if (id != heldCounterpartyId)
            chosenCounterparty.id = id;
        // A row whose id is 0 hands back no name.
        if (id != 0)
            chosenCounterparty.name = jur_person.field("s_full_caption").asString().trimmed();
    }
    closeModal(platform::ui::mrOk);
}

void CounterpartyList::pickSupplierOfRequest()
{
    // The request list writes the supplier itself.
    auto& jur_person = dataModule->counterparties;
    chosenCounterparty = {};
    if (!jur_person.isEmpty())
        chosenCounterparty.id = jur_person.field("id").asInt();
    closeModal(platform::ui::mrOk);
}

void CounterpartyList::deleteCounterparty()
{
    auto& jur_person = dataModule->counterparties;
    if (jur_person.isEmpty())
        return;
    ui::deleteCurrentRow(jur_person, QString::fromLatin1(kDeleteCounterparty));
}

namespace reference {

void showCounterparties()
{
    CounterpartyList& list = *counterpartyList;
    list.Tag = 0;
    // Add and delete are shown on each menu opening, since the one list instance also serves as
    // the picker.
    dataModule->counterparties.open();
    list.addButton->setVisible(true);
    list.deleteButton->setVisible(true);
    list.showModal();
    dataModule->counterparties.close();
}

void offerCounterpartyPickers()
{
    // counterpartyList is dereferenced only inside the lambdas, so the list screen is made at the
    // first pick.
    ui::pickers().counterpartyForHeader = [](int mode, int heldCounterpartyId) {
        return counterpartyList->showAsPicker(mode, heldCounterpartyId);
    };
    // Mode 60 is shown with no held id, and only the id of the result is passed on.
    ui::pickers().supplierOfRequest = [] { return counterpartyList->showAsPicker(60).id; };
}

} // namespace reference

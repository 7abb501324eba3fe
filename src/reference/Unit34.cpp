/*
 * Lists the counterparties, and also serves as the counterparty picker for other screens.
 * Button2Click acts by Tag: 0 opens the change card, 43 and 61 pick for a header, and 60 picks a
 * supplier. showAsPicker records the id the caller holds and clears Chosen. It then opens the
 * shared dataset around a PickerScope display and resets the held id afterwards. It returns Chosen
 * as the pick left it. offerCounterpartyPickers registers these calls in ui::pickers().
 */
#include "reference/Unit34.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "reference/Unit14.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm34> Form34;

namespace {

// deleteCurrentRow runs this for the current row.
constexpr const char* kDeleteCounterparty = R"sql(delete from cmn_contractor.jur_person where id=:id)sql";

// The search goes by the name the grid shows, wherever the typed text stands in it ("сталь" finds
// "Общество с ограниченной ответственностью «СтальПрофи»"), and by the start of the short name
// ("ООО").
QString searchExpression(const QString& literal)
{
    // The literal is inserted as typed. "ООО", for example, gives s_full_caption like '%ООО%' or
    // s_caption like 'ООО%'.
    return QStringLiteral("s_full_caption like '%") + literal + QStringLiteral("%' or s_caption like '") + literal
           + QStringLiteral("%'");
}

} // namespace

TForm34::TForm34(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Контрагенты"));
    DBGrid1 = new platform::ui::Grid(&dataModule->counterparties, {
        {"s_full_caption", "Наименование", 460},
        {"s_ogrn", "ОГРН", 160},
        {"s_inn", "ИНН", 160}});
    ui::buildListScreen(*this, DBGrid1, QSize(836, 499), {Button1, Button2, Button3, Edit1, Button4});

    ui::installSearch(Edit1, dataModule->counterparties, searchExpression, ui::SearchKeys::A);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm34::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm34::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm34::Button3Click);
}

ui::PickedCounterparty TForm34::showAsPicker(int mode, int heldId)
{
    auto& counterparties = dataModule->counterparties;
    // The held id is set and Chosen cleared before the display, so a screen closed without a pick
    // returns an empty Chosen.
    CallerHeldId = heldId;
    Chosen = {};
    counterparties.open();
    ui::PickerScope(*this, mode, Button1, Button2, Button3, Edit1, ui::PickerScope::Look::Kept).show();
    counterparties.close();
    // Resets the held id so that later displays as a plain list do not compare against it.
    CallerHeldId = 0;
    return Chosen;
}

void TForm34::Button1Click()
{
    reference::addCounterparty();
}

void TForm34::Button2Click()
{
    // Tag selects the action of the same button: a change for the menu list, a pick for the picker
    // modes.
    switch (Tag) {
    case 0: changeCounterparty(); break;
    case 43:
    case 61: pickForHeader(); break;
    case 60: pickSupplierOfRequest(); break;
    default: break; // other modes: nothing to do
    }
}

void TForm34::changeCounterparty()
{
    auto& jur_person = dataModule->counterparties;
    if (jur_person.isEmpty())
        return;
    // The row number is kept because a save reopens the list.
    const int recNo = jur_person.recNo();
    reference::changeCounterparty({jur_person.field("s_caption").asString().trimmed(),
                                   jur_person.field("s_full_caption").asString().trimmed(),
                                   jur_person.field("s_inn").asString().trimmed(),
                                   jur_person.field("s_ogrn").asString().trimmed()});
    // A save has reopened the list: back to the changed row.
    if (!jur_person.isEmpty())
        jur_person.setRecNo(recNo);
}

void TForm34::pickForHeader()
{
    auto& jur_person = dataModule->counterparties;
    Chosen = {};
    if (!jur_person.isEmpty()) {
        const int id = jur_person.field("id").asInt();
        // Picking the counterparty the caller already holds leaves Chosen.id as cleared. If the
        // caller holds 7 and row 7 is picked, only the name comes back.
        if (id != CallerHeldId)
            Chosen.id = id;
        // A row with id 0 hands back no name.
        if (id != 0)
            Chosen.name = jur_person.field("s_full_caption").asString().trimmed();
    }
    // Closes with mrOk even on an empty list, handing back the cleared Chosen.
    closeModal(platform::ui::mrOk);
}

void TForm34::pickSupplierOfRequest()
{
    // The request list writes the supplier itself.
    auto& jur_person = dataModule->counterparties;
    Chosen = {};
    // In mode 60 only the id is handed back.
    if (!jur_person.isEmpty())
        Chosen.id = jur_person.field("id").asInt();
    closeModal(platform::ui::mrOk);
}

void TForm34::Button3Click()
{
    auto& jur_person = dataModule->counterparties;
    if (jur_person.isEmpty())
        return;
    ui::deleteCurrentRow(jur_person, QString::fromLatin1(kDeleteCounterparty));
}

namespace reference {

void showCounterparties()
{
    TForm34& list = *Form34;
    // Tag 0 makes Button2 open the change card instead of picking.
    list.Tag = 0;
    dataModule->counterparties.open();
    // Add and Delete are made visible for the menu display.
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    dataModule->counterparties.close();
}

void offerCounterpartyPickers()
{
    // *Form34 is only reached when a picker is called, not when the picker is registered.
    ui::pickers().counterpartyForHeader = [](int mode, int heldCounterpartyId) {
        return Form34->showAsPicker(mode, heldCounterpartyId);
    };
    // Mode 60 passes no held id, so it stays 0, and only the id of the pick is returned.
    ui::pickers().supplierOfRequest = [] { return Form34->showAsPicker(60).id; };
}

} // namespace reference

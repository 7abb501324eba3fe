/*
 * Edits the header of a new or existing order: the counterparty and the responsible person are
 * chosen through pickers, and their ids are kept in HeldCounterpartyId and HeldPersonId while the
 * screen shows their names. The four computed fields read those ids and both dates, and
 * ui::saveCard binds them to the insert or the update statement, chosen by Tag. The entry points
 * in orders set Tag and the widgets first, then show the screen modally and report whether it
 * closed with mrOk.
 */
#include "orders/Unit43.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm43> Form43;

namespace {

// Its four parameters are the four names fields_ computes in the constructor.
constexpr const char* kInsertOrder =
    R"sql(INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)VALUES(:id_jur_person, :id_person, :d_mnf, :d_out))sql";
constexpr const char* kUpdateOrder =
    R"sql(UPDATE mnf_app.app_doc SET id_jur_person=:id_jur_person, id_person=:id_person, d_mnf=:d_mnf, d_out=:d_out where id=:id)sql";

const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");

} // namespace

TForm43::TForm43(QWidget* parent)
    : Screen(parent)
{
    setWindowTitle(QStringLiteral("Ведение данных (43)"));
    ui::CardBuilder card(*this, QStringLiteral("Заявка в производство"));
    GroupBox1 = card.group();
    Edit1 = card.addPick(QStringLiteral("Контрагент:"), Button3);
    Edit2 = card.addPick(QStringLiteral("Исполнитель:"), Button5);
    DateTimePicker1 = card.add(QStringLiteral("Дата пр-ва:"), new platform::ui::DatePicker);
    DateTimePicker2 = card.add(QStringLiteral("Дата отгрузки:"), new platform::ui::DatePicker);
    const auto buttons = card.finish(QSize(560, 150));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // Each lambda reads the member when it is called, not when it is registered, so the ids and
    // dates at the time of saving are the ones written.
    fields_.computed(QStringLiteral("id_jur_person"), [this] { return HeldCounterpartyId; });
    fields_.computed(QStringLiteral("id_person"), [this] { return HeldPersonId; });
    fields_.computed(QStringLiteral("d_mnf"), [this] { return DateTimePicker1->date(); });
    fields_.computed(QStringLiteral("d_out"), [this] { return DateTimePicker2->date(); });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm43::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm43::Button3Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm43::Button5Click);
}

void TForm43::Button5Click()
{
    // The picker is handed the held id. An absent id or name leaves the held one as it was, so a
    // cancelled pick keeps the previous choice.
    const ui::PickedWorker person = ui::pickers().workerForHeader(43, HeldPersonId);
    if (person.id)
        HeldPersonId = *person.id;
    if (person.name)
        Edit2->setText(*person.name);
}

void TForm43::Button3Click()
{
    const ui::PickedCounterparty counterparty = ui::pickers().counterpartyForHeader(43, HeldCounterpartyId);
    if (counterparty.id)
        HeldCounterpartyId = *counterparty.id;
    if (counterparty.name)
        Edit1->setText(*counterparty.name);
}

void TForm43::Button1Click()
{
    // Both ids must be non-zero. Tag == kModeNew (1) selects the insert, and any other Tag selects
    // the update.
    if (HeldPersonId == 0 || HeldCounterpartyId == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    // The list keeps the order the main menu sorted it in; a changed order stays current.
    ui::saveCard(*this, fields_, {kInsertOrder, kUpdateOrder, &dataModule->orders, true, true}, Tag == kModeNew);
}

namespace orders {

// Tag must be set before showModal, because Button1Click reads it when saving.
bool editNewOrderHeader()
{
    // The person, the counterparty and the held ids stay as the editor was used last.
    Form43->Tag = TForm43::kModeNew;
    Form43->DateTimePicker1->setDate(QDate::currentDate());
    Form43->DateTimePicker2->setDate(QDate::currentDate());
    return Form43->showModal() == platform::ui::mrOk;
}

// The ids are copied with the names, so saving without a new pick writes the order's own person
// and counterparty back unchanged.
bool editOrderHeader(const OrderHeader& header)
{
    Form43->Tag = TForm43::kModeChange;
    Form43->DateTimePicker1->setDate(header.production);
    Form43->DateTimePicker2->setDate(header.shipping);
    Form43->Edit2->setText(header.personName);
    Form43->Edit1->setText(header.counterpartyName);
    Form43->HeldPersonId = header.personId;
    Form43->HeldCounterpartyId = header.counterpartyId;
    return Form43->showModal() == platform::ui::mrOk;
}

} // namespace orders

/*
 * Edits the header of a purchase request: its performer, its supplier and its delivery date. The
 * performer and the supplier are kept as held ids next to the names shown in the boxes. The two
 * pick buttons ask the shared pickers for a worker and a counterparty, and each pick updates the
 * held id and the box separately. The opener functions fill the form and set Tag to new or change
 * mode before showing it modally. The save writes the three computed fields, through the insert or
 * the update statement, into the request list the opener passed.
 */
#include "purchasing/Unit61.h"

#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm61> Form61;

namespace {

// The delivery date reaches the server as a date, whatever the workstation's date format.
constexpr const char* kInsertRequest =
    R"sql(INSERT INTO stk_purchase.purchase_doc( id_jur_person, id_person, d_in)VALUES(:id_jur_person, :id_person, :d_in))sql";
constexpr const char* kUpdateRequest =
    R"sql(UPDATE stk_purchase.purchase_doc SET id_jur_person=:id_jur_person, id_person=:id_person, d_in=:d_in where id=:id)sql";

const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");

} // namespace

TForm61::TForm61(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Ведение данных (61)"));
    ui::CardBuilder card(*this, QStringLiteral("Заявка на закупку"));
    GroupBox1 = card.group();
    Edit2 = card.addPick(QStringLiteral("Исполнитель:"), Button5);
    Edit1 = card.addPick(QStringLiteral("Контрагент:"), Button3);
    DateTimePicker1 = card.add(QStringLiteral("Дата поставки:"), new platform::ui::DatePicker);
    const auto buttons = card.finish(QSize(600, 130));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // The saved values are read from the held ids and the date picker at save time, not from the
    // boxes' text.
    fields_.computed(QStringLiteral("id_jur_person"), [this] { return HeldSupplierId; });
    fields_.computed(QStringLiteral("id_person"), [this] { return HeldPersonId; });
    fields_.computed(QStringLiteral("d_in"), [this] { return DateTimePicker1->date(); });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm61::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm61::Button3Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm61::Button5Click);
}

void TForm61::Button5Click()
{
    // The picker gets the held id. An id the pick leaves empty keeps HeldPersonId as it was, and a
    // name it leaves empty keeps the box as it was.
    const ui::PickedWorker person = ui::pickers().workerForHeader(61, HeldPersonId);
    if (person.id)
        HeldPersonId = *person.id;
    if (person.name)
        Edit2->setText(*person.name);
}

void TForm61::Button3Click()
{
    const ui::PickedCounterparty counterparty = ui::pickers().counterpartyForHeader(61, HeldSupplierId);
    if (counterparty.id)
        HeldSupplierId = *counterparty.id;
    if (counterparty.name)
        Edit1->setText(*counterparty.name);
}

void TForm61::Button1Click()
{
    // Only the two ids are checked, and the date is not. A held id of 0 means nothing was ever
    // picked, so such a header is refused.
    if (HeldPersonId == 0 || HeldSupplierId == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    // A new request is the newest: the list shows it first; a changed one stays current.
    ui::saveCard(*this, fields_, {kInsertRequest, kUpdateRequest, Requests, true}, Tag == kModeNew);
}

namespace purchasing {

bool editNewRequestHeader(platform::db::Dataset& requests)
{
    // The person, the supplier and the held ids stay as the editor was used last.
    Form61->Requests = &requests;
    Form61->Tag = TForm61::kModeNew;
    // A new request proposes delivery on the day after today.
    Form61->DateTimePicker1->setDate(QDate::currentDate().addDays(1));
    return Form61->showModal() == platform::ui::mrOk;
}

bool editRequestHeader(platform::db::Dataset& requests, const RequestHeader& header)
{
    Form61->Requests = &requests;
    Form61->Tag = TForm61::kModeChange;
    Form61->DateTimePicker1->setDate(header.delivery);
    Form61->Edit2->setText(header.personName);
    Form61->Edit1->setText(header.supplierName);
    // The held ids must match the names shown, because the save writes the ids and not the names.
    Form61->HeldPersonId = header.personId;
    Form61->HeldSupplierId = header.supplierId;
    return Form61->showModal() == platform::ui::mrOk;
}

} // namespace purchasing

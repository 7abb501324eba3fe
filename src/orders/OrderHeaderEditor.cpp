/*
 * A modal card that edits a production order's header (counterparty, person, production and
 * shipping dates) and inserts or updates a mnf_app.app_doc row. One editor instance serves every
 * call. editNewOrderHeader and editOrderHeader set its mode through Tag and fill its widgets
 * before showing it modally. The two pickers store the chosen ids in counterpartyId and personId,
 * and save checks them and passes both statements to ui::saveCard, with Tag deciding whether it is
 * a new order.
 */
#include "orders/OrderHeaderEditor.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

// The single editor filled and shown by every call of editNewOrderHeader and editOrderHeader; its
// widgets and held ids keep their values between uses.
ui::OnFirstUse<OrderHeaderEditor> orderHeaderEditor;

namespace {

// Both statements take their named values from the computed fields registered in the constructor;
// the insert leaves id to the table.
constexpr const char* kInsertOrder =
    R"sql(INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)VALUES(:id_jur_person, :id_person, :d_mnf, :d_out))sql";
constexpr const char* kUpdateOrder =
    R"sql(UPDATE mnf_app.app_doc SET id_jur_person=:id_jur_person, id_person=:id_person, d_mnf=:d_mnf, d_out=:d_out where id=:id)sql";

const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");

} // namespace

OrderHeaderEditor::OrderHeaderEditor(QWidget* parent)
    : Screen(parent)
{
    setObjectName(QStringLiteral("Form43"));
    setWindowTitle(QStringLiteral("Ведение данных (43)"));
    ui::CardBuilder card(*this, QStringLiteral("Заявка в производство"));
    orderGroup = card.group();
    counterpartyBox = card.addPick(QStringLiteral("Контрагент:"), pickCounterpartyButton);
    personBox = card.addPick(QStringLiteral("Исполнитель:"), pickPersonButton);
    productionDate = card.add(QStringLiteral("Дата пр-ва:"), new platform::ui::DatePicker);
    shippingDate = card.add(QStringLiteral("Дата отгрузки:"), new platform::ui::DatePicker);
    const auto buttons = card.finish(QSize(560, 150));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // These are evaluated when saving, so whatever ids and dates are held at that moment get
    // written.
    fields_.computed(QStringLiteral("id_jur_person"), [this] { return counterpartyId; });
    fields_.computed(QStringLiteral("id_person"), [this] { return personId; });
    fields_.computed(QStringLiteral("d_mnf"), [this] { return productionDate->date(); });
    fields_.computed(QStringLiteral("d_out"), [this] { return shippingDate->date(); });
    connectHandler(saveButton, &QPushButton::clicked, this, &OrderHeaderEditor::save);
    connectHandler(pickCounterpartyButton, &QPushButton::clicked, this, &OrderHeaderEditor::pickCounterparty);
    connectHandler(pickPersonButton, &QPushButton::clicked, this, &OrderHeaderEditor::pickPerson);
}

void OrderHeaderEditor::pickPerson()
{
    // A pick with no id leaves the held id unchanged, and the name is applied separately, so
    // either can change without the other.
    const ui::PickedWorker person = ui::pickers().workerForHeader(43, personId);
    if (person.id)
        personId = *person.id;
    if (person.name)
        personBox->setText(*person.name);
}

void OrderHeaderEditor::pickCounterparty()
{
    const ui::PickedCounterparty counterparty = ui::pickers().counterpartyForHeader(43, counterpartyId);
    if (counterparty.id)
        counterpartyId = *counterparty.id;
    if (counterparty.name)
        counterpartyBox->setText(*counterparty.name);
}

void OrderHeaderEditor::save()
{
    // Only the two ids are checked, and zero means none was ever picked or set; the dates are not
    // checked.
    if (personId == 0 || counterpartyId == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    // The list keeps the order the main menu sorted it in; a changed order stays current.
    ui::saveCard(*this, fields_, {kInsertOrder, kUpdateOrder, &dataModule->orders, true, true}, Tag == kModeNew);
}

namespace orders {

bool editNewOrderHeader()
{
    // The person, the counterparty and the held ids stay as the editor was used last.
    orderHeaderEditor->Tag = OrderHeaderEditor::kModeNew;
    orderHeaderEditor->productionDate->setDate(QDate::currentDate());
    orderHeaderEditor->shippingDate->setDate(QDate::currentDate());
    // Returns true only when the modal closes with mrOk.
    return orderHeaderEditor->showModal() == platform::ui::mrOk;
}

bool editOrderHeader(const OrderHeader& header)
{
    // Fills every widget and both held ids from the header, so a save writes these values back
    // unless the user changes them.
    orderHeaderEditor->Tag = OrderHeaderEditor::kModeChange;
    orderHeaderEditor->productionDate->setDate(header.production);
    orderHeaderEditor->shippingDate->setDate(header.shipping);
    orderHeaderEditor->personBox->setText(header.personName);
    orderHeaderEditor->counterpartyBox->setText(header.counterpartyName);
    orderHeaderEditor->personId = header.personId;
    orderHeaderEditor->counterpartyId = header.counterpartyId;
    return orderHeaderEditor->showModal() == platform::ui::mrOk;
}

} // namespace orders

/*
 * Edits the header of one purchase request (responsible person, supplier and delivery date) in a
 * single modal card. The entry points in purchasing set the dataset to write into, the mode in Tag
 * and the values to show, and then show the card. The two pick handlers store ids and show names,
 * and save checks the ids and hands the computed fields to ui::saveCard with the insert or the
 * update statement. The one shared instance keeps its ids between shows, so a new request starts
 * with the last person and supplier.
 */
#include "purchasing/PurchaseRequestHeaderEditor.h"

#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"

using platform::ui::connectHandler;

// The single editor that both entry points below configure and show; whatever they do not reset
// carries over to the next show.
ui::OnFirstUse<PurchaseRequestHeaderEditor> purchaseRequestHeaderEditor;

namespace {

// The delivery date reaches the server as a date, whatever the workstation's date format.
constexpr const char* kInsertRequest =
    R"sql(INSERT INTO stk_purchase.purchase_doc( id_jur_person, id_person, d_in)VALUES(:id_jur_person, :id_person, :d_in))sql";
// Both statements take the three parameters that the constructor binds as computed fields, and the
// update also needs :id.
constexpr const char* kUpdateRequest =
    R"sql(UPDATE stk_purchase.purchase_doc SET id_jur_person=:id_jur_person, id_person=:id_person, d_in=:d_in where id=:id)sql";

const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");

} // namespace

PurchaseRequestHeaderEditor::PurchaseRequestHeaderEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form61"));
    setWindowTitle(QStringLiteral("Ведение данных (61)"));
    ui::CardBuilder card(*this, QStringLiteral("Заявка на закупку"));
    requestGroup = card.group();
    personBox = card.addPick(QStringLiteral("Исполнитель:"), pickPersonButton);
    supplierBox = card.addPick(QStringLiteral("Контрагент:"), pickSupplierButton);
    deliveryDate = card.add(QStringLiteral("Дата поставки:"), new platform::ui::DatePicker);
    const auto buttons = card.finish(QSize(600, 130));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // The lambdas are read at save time, not now, so they return the ids and the date as they
    // stand then, for example after a later pick.
    fields_.computed(QStringLiteral("id_jur_person"), [this] { return supplierId; });
    fields_.computed(QStringLiteral("id_person"), [this] { return personId; });
    fields_.computed(QStringLiteral("d_in"), [this] { return deliveryDate->date(); });
    connectHandler(saveButton, &QPushButton::clicked, this, &PurchaseRequestHeaderEditor::save);
    connectHandler(pickSupplierButton, &QPushButton::clicked, this, &PurchaseRequestHeaderEditor::pickSupplier);
    connectHandler(pickPersonButton, &QPushButton::clicked, this, &PurchaseRequestHeaderEditor::pickPerson);
}

void PurchaseRequestHeaderEditor::pickPerson()
{
    const ui::PickedWorker person = ui::pickers().workerForHeader(61, personId);
    // When the pick has no id, the held id stays as it was; when it has no name, the shown name
    // stays.
    if (person.id)
        personId = *person.id;
    if (person.name)
        personBox->setText(*person.name);
}

void PurchaseRequestHeaderEditor::pickSupplier()
{
    const ui::PickedCounterparty counterparty = ui::pickers().counterpartyForHeader(61, supplierId);
    if (counterparty.id)
        supplierId = *counterparty.id;
    if (counterparty.name)
        supplierBox->setText(*counterparty.name);
}

void PurchaseRequestHeaderEditor::save()
{
    // 0 means not picked yet, and only these two ids are checked. For example, the first new
    // request after start-up, with neither picker used, stops here and nothing is written.
    if (personId == 0 || supplierId == 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kAllFields);
        return;
    }
    // A new request is the newest: the list shows it first; a changed one stays current.
    ui::saveCard(*this, fields_, {kInsertRequest, kUpdateRequest, requests, true}, Tag == kModeNew);
}

namespace purchasing {

bool editNewRequestHeader(platform::db::Dataset& requests)
{
    // The person, the supplier and the held ids stay as the editor was used last.
    purchaseRequestHeaderEditor->requests = &requests;
    purchaseRequestHeaderEditor->Tag = PurchaseRequestHeaderEditor::kModeNew;
    // QDate handles month ends, so a request opened on 31 January starts with delivery on 1
    // February.
    purchaseRequestHeaderEditor->deliveryDate->setDate(QDate::currentDate().addDays(1));
    return purchaseRequestHeaderEditor->showModal() == platform::ui::mrOk;
}

// Both ids come from header, so saving without a new pick writes the request's own person and
// supplier back. The names only fill the read-only boxes.
bool editRequestHeader(platform::db::Dataset& requests, const RequestHeader& header)
{
    purchaseRequestHeaderEditor->requests = &requests;
    purchaseRequestHeaderEditor->Tag = PurchaseRequestHeaderEditor::kModeChange;
    purchaseRequestHeaderEditor->deliveryDate->setDate(header.delivery);
    purchaseRequestHeaderEditor->personBox->setText(header.personName);
    purchaseRequestHeaderEditor->supplierBox->setText(header.supplierName);
    purchaseRequestHeaderEditor->personId = header.personId;
    purchaseRequestHeaderEditor->supplierId = header.supplierId;
    return purchaseRequestHeaderEditor->showModal() == platform::ui::mrOk;
}

} // namespace purchasing

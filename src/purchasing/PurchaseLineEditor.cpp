/*
 * Adds one raw-material line to a purchase request. addRequestLine clears the boxes and stores the
 * request id along with the request's line list and the request list. It then shows the editor
 * modally with the units list open. pickMaterial sets the material. save checks the boxes, checks
 * for a duplicate material and parses the quantity and price. It then inserts the line and, in the
 * same unit of work, checks that the request still exists and reads the request list again. An
 * insert that returns no row is reported as either a deleted request or a duplicate.
 */
#include "purchasing/PurchaseLineEditor.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"

using platform::ui::connectHandler;

ui::OnFirstUse<PurchaseLineEditor> purchaseLineEditor;

namespace {

// An early check for the same material in the same request, so the usual duplicate gets its
// message before anything is written.
constexpr const char* kCountSameMaterial =
    R"sql(SELECT count(ps.*) as cnt FROM stk_purchase.purchase_spec ps  where ps.id_gds =:id_gds and ps.id_purchase_doc = :id_purchase_doc)sql";

// One material once per request: the unique index refuses a second line, also one written by
// another workstation after the check above. The request is locked against its delete meanwhile,
// so no line is written for a request deleted at this very moment.
constexpr const char* kInsertLine = R"sql(INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, gds_price)
SELECT cast(:id_gds as t_id), cast(:cnt as numeric), pd.id, cast(:gds_price as t_money)
FROM stk_purchase.purchase_doc pd WHERE pd.id = :id_purchase_doc FOR KEY SHARE
on conflict (id_purchase_doc, id_gds) do nothing returning id)sql";
// Read after the insert to tell which case left the insert empty: a request that is gone gives 0
// here.
constexpr const char* kRequestExists =
    R"sql(select count(*) as cnt from stk_purchase.purchase_doc where id = :id_purchase_doc)sql";

const QString kSameMaterial = QStringLiteral("Такая позиция есть в спецификации!");
const QString kGroupCaption = QStringLiteral("Заявка на закупку № ");
const QString kRequestGone = QStringLiteral("Заявка удалена другим пользователем.");

} // namespace

PurchaseLineEditor::PurchaseLineEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), sameMaterialCount(dataModule->connection)
{
    setObjectName(QStringLiteral("Form63"));
    setWindowTitle(QStringLiteral("Закупка (63)"));
    sameMaterialCount.setSql(QString::fromLatin1(kCountSameMaterial));

    ui::CardBuilder card(*this, QStringLiteral("Заявка на закупку № "));
    requestGroup = card.group();
    unitLabel = new QLabel;
    unitLabel->setMinimumWidth(40);
    materialBox = card.addPick(QStringLiteral("МТР:"), pickMaterialButton, unitLabel);
    quantityBox = card.addEdit(QStringLiteral("Количество:"));
    priceBox = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(430, 130));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    // Both number boxes accept a decimal comma.
    ui::installNumberFilter(quantityBox, ui::NumberEntry::DecimalComma);
    ui::installNumberFilter(priceBox, ui::NumberEntry::DecimalComma);
    connectHandler(saveButton, &QPushButton::clicked, this, &PurchaseLineEditor::save);
    connectHandler(pickMaterialButton, &QPushButton::clicked, this, &PurchaseLineEditor::pickMaterial);
}

void PurchaseLineEditor::pickMaterial()
{
    // The item picker in mode 63. Cancelling it leaves the material, unit and id as they were.
    const std::optional<ui::PickedItem> material = ui::pickers().itemForLine(63);
    if (!material)
        return;
    materialBox->setText(material->name);
    unitLabel->setText(material->unit);
    materialId = material->id;
}

void PurchaseLineEditor::save()
{
    // All three boxes must hold text; a material typed by hand is impossible because the box is
    // only filled by the picker.
    if (!ui::requireFilled({materialBox, quantityBox, priceBox}))
        return;
    const int requestId = heldRequestId;
    // A count of 1 or more means the material is already on the request. A line written by another
    // workstation after this check is still refused by the insert's on conflict clause.
    if (ui::countOf(sameMaterialCount, {{QStringLiteral("id_purchase_doc"), requestId}, {QStringLiteral("id_gds"), materialId}}) >= 1) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kSameMaterial);
        return;
    }
    // An unreadable quantity or price returns here, and the editor stays open.
    const auto quantity = ui::readNumber(quantityBox);
    if (!quantity)
        return;
    const auto price = ui::readMoney(priceBox);
    if (!price)
        return;
    // Negative prices are dropped the same way.
    if (price->sign() <= 0)
        return; // a price of 0 is not taken, without a word

    const platform::db::Params params{{QStringLiteral("id_gds"), materialId},
                                      {QStringLiteral("cnt"), *quantity},
                                      {QStringLiteral("id_purchase_doc"), requestId},
                                      {QStringLiteral("gds_price"), *price}};
    // Both results are filled inside the unit of work and read after it returns.
    std::shared_ptr<const platform::db::Result> inserted;
    std::shared_ptr<const platform::db::Result> request;
    // The line and the request's new sum show at once.
    ui::writeAndReopen(
        *requestLines,
        [&](platform::db::UnitOfWork& work) {
            // Returns the new id, or no row at all. There is no row either when the (request,
            // material) pair already exists or when the select finds no purchase_doc with that id.
            inserted = work.query(QString::fromLatin1(kInsertLine), params);
            request = work.query(QString::fromLatin1(kRequestExists), {{QStringLiteral("id_purchase_doc"), requestId}});
            // The request list is read again only when it is open, so its sum matches the new
            // line.
            if (requests->active())
                work.reopen(*requests);
        },
        false);
    // Example: a request deleted elsewhere makes cnt 0, giving "Заявка удалена другим
    // пользователем."; otherwise the pair already existed, giving "Такая позиция есть в
    // спецификации!".
    if (inserted->empty()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      request->integer(0, QStringLiteral("cnt")) == 0 ? kRequestGone : kSameMaterial);
        return;
    }
    // mrOk is what makes addRequestLine report that a line was written.
    closeModal(platform::ui::mrOk);
}

namespace purchasing {

bool addRequestLine(int requestId, platform::db::Dataset& lines, platform::db::Dataset& requests)
{
    // The editor keeps these pointers between openings, so they are set again on every call before
    // the screen shows.
    purchaseLineEditor->heldRequestId = requestId;
    purchaseLineEditor->requestLines = &lines;
    purchaseLineEditor->requests = &requests;
    purchaseLineEditor->priceBox->clear();
    purchaseLineEditor->materialBox->clear();
    purchaseLineEditor->quantityBox->clear();
    // Resetting the id together with the cleared material box forces a fresh pick for each new
    // line.
    purchaseLineEditor->materialId = 0;
    purchaseLineEditor->requestGroup->setTitle(kGroupCaption + QString::number(requestId));
    purchaseLineEditor->unitLabel->clear();
    purchaseLineEditor->Tag = 1;
    // The units list is open only while the editor is shown.
    dataModule->units.open();
    const int result = purchaseLineEditor->showModal();
    dataModule->units.close();
    return result == platform::ui::mrOk;
}

} // namespace purchasing

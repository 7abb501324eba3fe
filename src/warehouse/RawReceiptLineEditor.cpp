/*
 * Adds one line to a receipt order. addRawReceiptLine stores the target order id and its lines
 * dataset, clears the text boxes, titles the group with the order number and shows the editor
 * modally. pickItem fills the item box and stores the item's id and unit. Those ids are not reset
 * between uses. save hands fields_ to ui::saveCard with kInsertLine; the insert adds the line only
 * while the order row still exists, and otherwise the card shows kOrderGone.
 */
#include "warehouse/RawReceiptLineEditor.h"

#include "platform/ui/Handler.h"
#include "ui/NumberInput.h"

using platform::ui::connectHandler;

ui::OnFirstUse<RawReceiptLineEditor> rawReceiptLineEditor;

namespace {

// The order is held against its delete for the insert: an order deleted at this very moment gets
// no line (and no row comes back: the card says so).
constexpr const char* kInsertLine = R"sql(INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price)
SELECT cast(:id_gds as t_id), st.id, cast(:id_msm as t_id), cast(:cnt_gds as numeric), cast(:price as t_money)
FROM stk_stocks.stock_in st WHERE st.id = :id_stock_in FOR KEY SHARE
returning id)sql";

const QString kOrderGone = QStringLiteral("Приходный ордер удален другим пользователем.");
const QString kGroupCaption = QStringLiteral("Приходный ордер № ");

} // namespace

RawReceiptLineEditor::RawReceiptLineEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setObjectName(QStringLiteral("Form40"));
    setWindowTitle(QStringLiteral("Ведение спецификации (40)"));
    // This title is replaced on each use with the order's number.
    ui::CardBuilder card(*this, QStringLiteral("Приходный ордер № "));
    orderGroup = card.group();

    unitLabel = new QLabel;
    unitLabel->setMinimumWidth(40);
    itemBox = card.addPick(QStringLiteral("ТМЦ:"), pickItemButton, unitLabel);
    quantityBox = card.addEdit(QStringLiteral("Количество:"));
    priceBox = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(430, 150));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    ui::installNumberFilter(quantityBox, ui::NumberEntry::Decimal);
    ui::installNumberFilter(priceBox, ui::NumberEntry::Decimal);
    ui::clickPicks(itemBox, pickItemButton);
    fields_.require(itemBox);
    fields_.number(quantityBox, QStringLiteral("cnt_gds"), ui::CardFields::Required);
    // Quantity and price are both required decimals. The price also takes ui::kMoneyDigits.
    fields_.number(priceBox, QStringLiteral("price"), ui::CardFields::Required, ui::kMoneyDigits);
    // These computed values are read at save time, so they pick up the latest item choice and the
    // order set by addRawReceiptLine.
    fields_.computed(QStringLiteral("id_gds"), [this] { return itemId; });
    fields_.computed(QStringLiteral("id_stock_in"), [this] { return orderId_; });
    fields_.computed(QStringLiteral("id_msm"), [this] { return unitId; });
    connectHandler(saveButton, &QPushButton::clicked, this, &RawReceiptLineEditor::save);
    connectHandler(pickItemButton, &QPushButton::clicked, this, &RawReceiptLineEditor::pickItem);
}

void RawReceiptLineEditor::FormClose()
{
    // Only the unit label is cleared on close; itemId and unitId keep their values.
    unitLabel->clear();
}

void RawReceiptLineEditor::pickItem()
{
    const std::optional<ui::PickedItem> item = ui::pickers().itemForReceipt();
    // A cancelled pick leaves the previous item and unit in place.
    if (!item)
        return;
    itemBox->setText(item->name);
    itemId = item->id;
    unitId = item->unitId;
    unitLabel->setText(item->unit);
}

void RawReceiptLineEditor::save()
{
    // The new line is not accepted; the lines screen lists it at once.
    ui::saveCard(*this, fields_, {kInsertLine, QString(), lines_, false, false, kOrderGone}, true);
}

namespace warehouse {

bool addRawReceiptLine(int orderId, platform::db::Dataset& lines)
{
    RawReceiptLineEditor& editor = *rawReceiptLineEditor;
    // These are set before the dialog is shown because the computed fields and save read them.
    editor.orderId_ = orderId;
    editor.lines_ = &lines;
    editor.itemBox->clear();
    editor.quantityBox->clear();
    editor.priceBox->clear();
    editor.orderGroup->setTitle(kGroupCaption + QString::number(orderId));
    return editor.showModal() == platform::ui::mrOk;
}

} // namespace warehouse

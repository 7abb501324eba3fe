/*
 * Collects one new order line and writes it. orders::addOrderLine resets the shared editor for a
 * target order and the caller's lines dataset, then shows it modally. pickProduct stores the
 * chosen product's ids and reopens the one-row cost query. save checks the fields, the duplicate
 * product, the paint and the price against cost, then writes through movements::addOrderLine, and
 * it closes with mrOk only when the line was added. The paint list and the units are open only for
 * the modal run.
 */
#include "orders/OrderLineEditor.h"

#include "data/DataModule.h"
#include "movements/CustomerOrders.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

// One editor serves every caller, so fields and ids left by one use stay until addOrderLine clears
// them.
ui::OnFirstUse<OrderLineEditor> orderLineEditor;

namespace {

constexpr const char* kPaints =
    R"sql(select ii.id, ii.marka as s_code from cmn_inventory_items.inventory_items ii where ii.id_type =3 order by s_code)sql";
constexpr const char* kCostPrice = R"sql(select ii.cost_price from cmn_inventory_items.inventory_items ii
where ii.id=:id_ii)sql";
// Used by save through ui::countOf with id_app_doc and id_ii; a count of 1 or more stops the save
// before any write.
constexpr const char* kCountSameProduct =
    R"sql(SELECT count(*) as cnt FROM mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii  where id_ii =:id_ii and as1.id_app_doc = :id_app_doc)sql";


const QString kSameProduct = QStringLiteral("Такая позиция есть в спецификации!");
const QString kOrderGone = QStringLiteral("Заявка удалена другим пользователем.");
const QString kNoPaint = QStringLiteral("Необходимо указать RAL!");
const QString kGroupCaption = QStringLiteral("Заявка в производство № ");
const QString kBelowCost = QStringLiteral("Цена ниже себестоимости! Принять цену?");

} // namespace

OrderLineEditor::OrderLineEditor(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), paints(dataModule->connection), productCost(dataModule->connection), linesWithProduct(dataModule->connection)
{
    setObjectName(QStringLiteral("Form44"));
    setWindowTitle(QStringLiteral("Ведение данных (44)"));
    paints.setSql(QString::fromLatin1(kPaints));
    productCost.setSql(QString::fromLatin1(kCostPrice));
    linesWithProduct.setSql(QString::fromLatin1(kCountSameProduct));

    ui::CardBuilder card(*this, QStringLiteral("Заявка в производство № "));
    orderGroup = card.group();

    unitLabel = new QLabel;
    unitLabel->setMinimumWidth(40);
    // Nothing else here assigns pickProductButton, so addPick must set it before the connect at
    // the end of the constructor.
    productNameBox = card.addPick(QStringLiteral("Изделие:"), pickProductButton, unitLabel);

    costText = card.add(QStringLiteral("Себестоимость:"), new platform::ui::DataText);
    costText->setSource(&productCost, QStringLiteral("cost_price"));
    quantityBox = card.addEdit(QStringLiteral("Количество:"));
    paintBox = card.addLookup(QStringLiteral("RAL:"));
    paintBox->setList(&paints, QStringLiteral("id"), QStringLiteral("s_code"));
    priceBox = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(430, 210));
    saveButton = buttons.save;
    cancelButton = buttons.cancel;

    ui::installNumberFilter(quantityBox, ui::NumberEntry::DecimalComma);
    ui::installNumberFilter(priceBox, ui::NumberEntry::DecimalComma);
    connectHandler(saveButton, &QPushButton::clicked, this, &OrderLineEditor::save);
    connectHandler(pickProductButton, &QPushButton::clicked, this, &OrderLineEditor::pickProduct);
}

void OrderLineEditor::FormClose()
{
    productCost.close();
}

void OrderLineEditor::forgetProduct()
{
    productId = 0;
    painted = 0;
    materialId = 0;
    productCost.close();
}

// On a cancelled pick the previous product stays, but the cost query is still reopened for
// whatever productId holds, which is 0 if nothing was picked.
void OrderLineEditor::pickProduct()
{
    // Only products that have a process are offered (until a search text replaces the filter).
    if (const std::optional<ui::PickedItem> product = ui::pickers().itemForLine(5)) {
        productNameBox->setText(product->name);
        unitLabel->setText(product->unit);
        productId = product->id;
        painted = product->paintFlag;
        materialId = product->materialId;
    }
    // Closing first lets the new id_ii take effect; the reopened row feeds costText and the cost
    // check in save.
    productCost.close();
    productCost.setParam(QStringLiteral("id_ii"), productId);
    productCost.open();
}

void OrderLineEditor::save()
{
    if (!ui::requireFilled({productNameBox, quantityBox, priceBox}))
        return;
    const int orderId = targetOrderId;
    // Example: product 7 already in order 12 gives a count of 1, so the error shows and nothing is
    // written.
    if (ui::countOf(linesWithProduct, {{QStringLiteral("id_app_doc"), orderId}, {QStringLiteral("id_ii"), productId}}) >= 1) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kSameProduct);
        return;
    }
    qint64 paint = 0;
    // A painted product needs a paint with a key above 0; key 0, which addOrderLine sets, counts
    // as none.
    if (painted != 0) {
        if (!paintBox->hasValue() || paintBox->keyValue() <= 0) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPaint);
            paintBox->setFocus();
            return;
        }
        paint = paintBox->keyValue();
    }
    const auto quantity = ui::readNumber(quantityBox);
    if (!quantity)
        return;
    const auto price = ui::readMoney(priceBox);
    if (!price)
        return;
    if (price->sign() <= 0)
        return; // a price of 0 is not taken, without a word
    // The cost shown (money: four decimals); none known reads as 0.
    const platform::db::Decimal cost =
        productCost.active() && !productCost.isEmpty() ? productCost.field("cost_price").asNumber().rounded(4)
                                                     : platform::db::Decimal();
    // Example: with a cost of 100.0000, a price of 95 asks first, and refusing ends the save; a
    // price of 100 passes without asking.
    if (*price < cost && !platform::ui::Prompter::question(platform::ui::kRequestTitle, kBelowCost))
        return;

    // One product once per order, also when another workstation writes it after the check above.
    auto& lines = *listedLines;
    const movements::NewOrderLine line{orderId, productId, *quantity, paint, materialId, *price, cost};
    // The write checks the product again. SameProduct means another workstation added it after the
    // countOf check, and any other failed result is reported as the order having been deleted.
    const movements::LineAdding added = movements::addOrderLine(lines.connection(), line, {{&lines, false}});
    if (added != movements::LineAdding::Added) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      added == movements::LineAdding::SameProduct ? kSameProduct : kOrderGone);
        return;
    }
    closeModal(platform::ui::mrOk);
}

namespace orders {

bool addOrderLine(int orderId, platform::db::Dataset& lines)
{
    orderLineEditor->targetOrderId = orderId;
    orderLineEditor->listedLines = &lines;
    orderLineEditor->priceBox->clear();
    orderLineEditor->productNameBox->clear();
    orderLineEditor->quantityBox->clear();
    orderLineEditor->forgetProduct();
    // Reopened on each show so that paints added since the last use appear.
    orderLineEditor->paints.close();
    orderLineEditor->paints.open();
    orderLineEditor->paintBox->setKeyValue(0);
    orderLineEditor->orderGroup->setTitle(kGroupCaption + QString::number(orderId));
    orderLineEditor->unitLabel->clear();
    orderLineEditor->Tag = 1;
    // Units are opened only for the modal run and closed after it, whatever the result.
    dataModule->units.open();
    const int result = orderLineEditor->showModal();
    dataModule->units.close();
    orderLineEditor->paints.close();
    return result == platform::ui::mrOk;
}

} // namespace orders

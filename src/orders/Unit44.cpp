/*
 * Adds one line to an order. orders::addOrderLine clears the inputs and the held product, reloads
 * the paint list, and shows the screen modally. Button5Click picks a product, keeps its id, paint
 * flag and material, and reads its cost into cost_price. Button1Click checks the inputs in turn,
 * each failure returning with the dialog still open. It then writes the line through
 * movements::addOrderLine into the lines dataset given by the caller, closing with mrOk only when
 * the line was added. The three datasets share dataModule->connection.
 */
#include "orders/Unit44.h"

#include "data/DataModule.h"
#include "movements/CustomerOrders.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/NumberInput.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm44> Form44;

namespace {

constexpr const char* kPaints =
    R"sql(select ii.id, ii.marka as s_code from cmn_inventory_items.inventory_items ii where ii.id_type =3 order by s_code)sql";
constexpr const char* kCostPrice = R"sql(select ii.cost_price from cmn_inventory_items.inventory_items ii
where ii.id=:id_ii)sql";
constexpr const char* kCountSameProduct =
    R"sql(SELECT count(*) as cnt FROM mnf_app.app_spec as1, cmn_inventory_items.inventory_items ii  where id_ii =:id_ii and as1.id_app_doc = :id_app_doc)sql";


const QString kSameProduct = QStringLiteral("Такая позиция есть в спецификации!");
const QString kOrderGone = QStringLiteral("Заявка удалена другим пользователем.");
const QString kNoPaint = QStringLiteral("Необходимо указать RAL!");
const QString kGroupCaption = QStringLiteral("Заявка в производство № ");
const QString kBelowCost = QStringLiteral("Цена ниже себестоимости! Принять цену?");

} // namespace

// dataModule must exist when the screen is constructed, because all three datasets are bound to
// its connection here.
TForm44::TForm44(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), ral(dataModule->connection), cost_price(dataModule->connection), cnt_ii(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение данных (44)"));
    ral.setSql(QString::fromLatin1(kPaints));
    cost_price.setSql(QString::fromLatin1(kCostPrice));
    cnt_ii.setSql(QString::fromLatin1(kCountSameProduct));

    // orders::addOrderLine replaces this caption with one that ends in the order number.
    ui::CardBuilder card(*this, QStringLiteral("Заявка в производство № "));
    GroupBox1 = card.group();

    Label2 = new QLabel;
    Label2->setMinimumWidth(40);
    Edit2 = card.addPick(QStringLiteral("Изделие:"), Button5, Label2);

    DBText1 = card.add(QStringLiteral("Себестоимость:"), new platform::ui::DataText);
    DBText1->setSource(&cost_price, QStringLiteral("cost_price"));
    Edit3 = card.addEdit(QStringLiteral("Количество:"));
    LCB_ral = card.addLookup(QStringLiteral("RAL:"));
    LCB_ral->setList(&ral, QStringLiteral("id"), QStringLiteral("s_code"));
    Edit1 = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(430, 210));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // Both fields take a decimal comma, and readNumber and readMoney parse them when saving.
    ui::installNumberFilter(Edit3, ui::NumberEntry::DecimalComma);
    ui::installNumberFilter(Edit1, ui::NumberEntry::DecimalComma);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm44::Button1Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm44::Button5Click);
}

// Only cost_price is closed here; ral and units are closed by orders::addOrderLine after showModal
// returns.
void TForm44::FormClose()
{
    cost_price.close();
}

// Called on each new line, so nothing from the previous line's product is reused. A PaintFlag of 0
// also turns off the RAL check.
void TForm44::forgetProduct()
{
    ProductId = 0;
    PaintFlag = 0;
    MaterialId = 0;
    cost_price.close();
}

void TForm44::Button5Click()
{
    // Only products that have a process are offered (until a search text replaces the filter).
    if (const std::optional<ui::PickedItem> product = ui::pickers().itemForLine(5)) {
        Edit2->setText(product->name);
        Label2->setText(product->unit);
        ProductId = product->id;
        PaintFlag = product->paintFlag;
        MaterialId = product->materialId;
    }
    // The cost is reopened even when the pick is cancelled, using the held ProductId, which is 0
    // right after forgetProduct.
    cost_price.close();
    cost_price.setParam(QStringLiteral("id_ii"), ProductId);
    cost_price.open();
}

void TForm44::Button1Click()
{
    if (!ui::requireFilled({Edit2, Edit3, Edit1}))
        return;
    const int orderId = HeldOrderId;
    // A count of 1 or more means the product is already in this order, and the message appears
    // before any price question is asked.
    if (ui::countOf(cnt_ii, {{QStringLiteral("id_app_doc"), orderId}, {QStringLiteral("id_ii"), ProductId}}) >= 1) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kSameProduct);
        return;
    }
    qint64 paint = 0;
    if (PaintFlag != 0) {
        // A missing value or a key of 0 or less counts as no colour, which covers the 0 set by
        // addOrderLine. For an unpainted product, paint stays 0.
        if (!LCB_ral->hasValue() || LCB_ral->keyValue() <= 0) {
            platform::ui::Prompter::error(platform::ui::kErrorTitle, kNoPaint);
            LCB_ral->setFocus();
            return;
        }
        paint = LCB_ral->keyValue();
    }
    // An empty result ends the save without a message from this method.
    const auto quantity = ui::readNumber(Edit3);
    if (!quantity)
        return;
    const auto price = ui::readMoney(Edit1);
    if (!price)
        return;
    if (price->sign() <= 0)
        return; // a price of 0 is not taken, without a word
    // The cost shown (money: four decimals); none known reads as 0.
    const platform::db::Decimal cost =
        cost_price.active() && !cost_price.isEmpty() ? cost_price.field("cost_price").asNumber().rounded(4)
                                                     : platform::db::Decimal();
    // With price 100,00 and cost 120.5, the question is asked, and declining it returns. When no
    // cost is known, cost is 0, so any positive price passes without a question.
    if (*price < cost && !platform::ui::Prompter::question(platform::ui::kRequestTitle, kBelowCost))
        return;

    // One product once per order, also when another workstation writes it after the check above.
    auto& lines = *Lines;
    // The cost sent with the line is the same rounded value the price was compared with.
    const movements::NewOrderLine line{orderId, ProductId, *quantity, paint, MaterialId, *price, cost};
    const movements::LineAdding added = movements::addOrderLine(lines.connection(), line, {{&lines, false}});
    // Any result other than Added or SameProduct is reported as the order having been deleted.
    if (added != movements::LineAdding::Added) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      added == movements::LineAdding::SameProduct ? kSameProduct : kOrderGone);
        return;
    }
    // mrOk is what makes orders::addOrderLine return true.
    closeModal(platform::ui::mrOk);
}

namespace orders {

// Every input, the held product and the RAL key are reset, so each call starts blank. ral is
// reopened so the list reflects the paints as they are now.
bool addOrderLine(int orderId, platform::db::Dataset& lines)
{
    Form44->HeldOrderId = orderId;
    Form44->Lines = &lines;
    Form44->Edit1->clear();
    Form44->Edit2->clear();
    Form44->Edit3->clear();
    Form44->forgetProduct();
    Form44->ral.close();
    Form44->ral.open();
    Form44->LCB_ral->setKeyValue(0);
    Form44->GroupBox1->setTitle(kGroupCaption + QString::number(orderId));
    Form44->Label2->clear();
    Form44->Tag = 1;
    dataModule->units.open();
    const int result = Form44->showModal();
    // units and ral are closed whatever the dialog's result.
    dataModule->units.close();
    Form44->ral.close();
    return result == platform::ui::mrOk;
}

} // namespace orders

/*
 * Adds one line to a raw-material receipt order. addRawReceiptLine stores the order id and the
 * lines dataset in the editor, clears the fields, titles the group with the order number and shows
 * the editor modally. Button5Click picks the item and its unit. Button1Click saves through
 * ui::saveCard with kInsertLine into lines_, and the order id, item and unit reach the insert as
 * computed fields.
 */
#include "warehouse/Unit40.h"

#include "platform/ui/Handler.h"
#include "ui/NumberInput.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm40> Form40;

namespace {

// The order is held against its delete for the insert: an order deleted at this very moment gets
// no line (and no row comes back: the card says so).
constexpr const char* kInsertLine = R"sql(INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price)
SELECT cast(:id_gds as t_id), st.id, cast(:id_msm as t_id), cast(:cnt_gds as numeric), cast(:price as t_money)
FROM stk_stocks.stock_in st WHERE st.id = :id_stock_in FOR KEY SHARE
returning id)sql";

const QString kOrderGone = QStringLiteral("Приходный ордер удален другим пользователем.");
// The order number is appended to it: order 125 gives "Приходный ордер № 125".
const QString kGroupCaption = QStringLiteral("Приходный ордер № ");

} // namespace

TForm40::TForm40(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop)
{
    setWindowTitle(QStringLiteral("Ведение спецификации (40)"));
    ui::CardBuilder card(*this, QStringLiteral("Приходный ордер № "));
    GroupBox1 = card.group();

    Label5 = new QLabel;
    // Keeps room for the unit name beside the item field.
    Label5->setMinimumWidth(40);
    Edit2 = card.addPick(QStringLiteral("ТМЦ:"), Button5, Label5);
    Edit3 = card.addEdit(QStringLiteral("Количество:"));
    Edit4 = card.addEdit(QStringLiteral("Цена:"));
    const auto buttons = card.finish(QSize(430, 150));
    Button1 = buttons.save;
    Button2 = buttons.cancel;

    // Count and price accept decimals only.
    ui::installNumberFilter(Edit3, ui::NumberEntry::Decimal);
    ui::installNumberFilter(Edit4, ui::NumberEntry::Decimal);
    ui::clickPicks(Edit2, Button5);
    // An item must be picked; count and price are required as well.
    fields_.require(Edit2);
    fields_.number(Edit3, QStringLiteral("cnt_gds"), ui::CardFields::Required);
    fields_.number(Edit4, QStringLiteral("price"), ui::CardFields::Required, ui::kMoneyDigits);
    // Item, order and unit are not edited in the card; their values are taken from the members at
    // save time.
    fields_.computed(QStringLiteral("id_gds"), [this] { return ItemId; });
    fields_.computed(QStringLiteral("id_stock_in"), [this] { return orderId_; });
    fields_.computed(QStringLiteral("id_msm"), [this] { return UnitId; });
    connectHandler(Button1, &QPushButton::clicked, this, &TForm40::Button1Click);
    connectHandler(Button5, &QPushButton::clicked, this, &TForm40::Button5Click);
}

void TForm40::FormClose()
{
    // The unit caption is cleared on close so the next opening does not show the previous item's
    // unit.
    Label5->clear();
}

void TForm40::Button5Click()
{
    const std::optional<ui::PickedItem> item = ui::pickers().itemForReceipt();
    // A cancelled pick changes nothing.
    if (!item)
        return;
    // The item name, its id and its unit id and name all come from the same picked item.
    Edit2->setText(item->name);
    ItemId = item->id;
    UnitId = item->unitId;
    Label5->setText(item->unit);
}

void TForm40::Button1Click()
{
    // The new line is not accepted; the lines screen lists it at once.
    ui::saveCard(*this, fields_, {kInsertLine, QString(), lines_, false, false, kOrderGone}, true);
}

namespace warehouse {

bool addRawReceiptLine(int orderId, platform::db::Dataset& lines)
{
    TForm40& editor = *Form40;
    editor.orderId_ = orderId;
    editor.lines_ = &lines;
    editor.Edit2->clear();
    editor.Edit3->clear();
    editor.Edit4->clear();
    // The title is rebuilt on each opening, because the card is reused for every order.
    editor.GroupBox1->setTitle(kGroupCaption + QString::number(orderId));
    return editor.showModal() == platform::ui::mrOk;
}

} // namespace warehouse

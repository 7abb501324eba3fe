/*
 * Shows receipt orders from the shared dataModule->receiptOrders dataset in a grid. Its buttons
 * lead to the header editor, the shared delete routine and the order-lines screen; a double click
 * or the "..." column opens the lines. showRawReceiptOrders opens and sorts the dataset, shows the
 * screen modally through the Form37 holder and closes the dataset afterwards. openRawReceiptOrder
 * lets other screens open an order's lines by id.
 */
#include "warehouse/Unit37.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "warehouse/ReceiptOrderList.h"
#include "warehouse/Unit38.h"
#include "warehouse/Unit39.h"

using platform::ui::connectHandler;

// Built on the first dereference.
ui::OnFirstUse<TForm37> Form37;

namespace {

// Applied again on each showRawReceiptOrders, so a title sort chosen on an earlier visit does not
// persist.
constexpr const char* kOrdersNewestFirst = "date_in DESC";

const QString kDeleteQuestion = QStringLiteral("Удалить ордер (будут удалены все строки спецификации)?");

} // namespace

// cnt_order_in is a dataset of its own on the shared connection, prepared with the accepted-lines
// query for the delete button.
TForm37::TForm37(QWidget* parent)
    : Screen(parent), cnt_order_in(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Приходные ордера (37)"));
    cnt_order_in.setSql(QString::fromLatin1(warehouse::kAcceptedLinesOfOrder));

    auto& orders = dataModule->receiptOrders;
    DBGridEh1 = new platform::ui::Grid(&orders, {
        {"date_in", "Дата", 85},
        {"id", "№ ордера", 85},
        {"id_accomp_doc", "№ сопр. док-та", 120},
        {"jp_caption", "Контрагент", 400},
        {"dep_caption", "Склад", 170}});
    DBGridEh1->addEllipsisColumn();
    // Orders with lines not yet accepted stand out in pale red.
    DBGridEh1->setRowBackground([&orders](int row) -> std::optional<QColor> {
        // A cnt_accept of 1 or more paints the row; 0 keeps the default background.
        if (orders.fieldAt(row, QStringLiteral("cnt_accept")).asInt() > 0)
            return platform::ui::kPaleRed;
        return std::nullopt;
    });
    // Every sort except the one by id carries a second key, so rows with equal first keys keep a
    // fixed order.
    ui::installTitleSort(DBGridEh1, {
        {"date_in", "date_in DESC, id ASC", "date_in, id ASC"},
        {"id", "id DESC", "id ASC"},
        {"id_accomp_doc", "id_accomp_doc, date_in DESC", "id_accomp_doc  ASC, date_in DESC"},
        {"jp_caption", "jp_caption, date_in DESC", "jp_caption ASC, date_in DESC"},
        {"dep_caption", "dep_caption, date_in DESC", "dep_caption ASC, date_in DESC"}});

    ui::buildListScreen(*this, DBGridEh1, QSize(900, 520), {Button1, Button2, Button3, Edit1, Button4});
    // A double click opens the order's lines here, not the header editor.
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button2, nullptr);
    // DBGridEh1DblClick opens lines only for an open, non-empty list.
    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm37::DBGridEh1DblClick);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, &TForm37::EllipsisClick);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm37::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm37::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm37::Button3Click);
}

void TForm37::Button1Click()
{
    warehouse::newRawReceiptOrder();
}

void TForm37::Button2Click()
{
    const auto& orders = dataModule->receiptOrders;
    // field() reads the current row, so a closed or empty list returns before any field is read.
    if (!orders.active() || orders.isEmpty())
        return;
    warehouse::changeRawReceiptOrder({orders.field("id").asString(), orders.field("id_accomp_doc").asString().trimmed(),
                                      orders.field("date_in").asDate(), orders.field("id_jur_pers").asInt64(),
                                      orders.field("id_department").asInt64()});
}

// The shared delete refuses the order when cnt_order_in counts accepted lines for it.
void TForm37::Button3Click()
{
    // The list keeps its sort.
    warehouse::deleteCurrentOrder(dataModule->receiptOrders, cnt_order_in, kDeleteQuestion, true);
}

void TForm37::DBGridEh1DblClick()
{
    const auto& orders = dataModule->receiptOrders;
    if (orders.active() && !orders.isEmpty())
        openLines();
}

// The dataset is opened only if it was closed and is closed again afterwards. Example: the list is
// closed and order 15 exists, so it opens, locates 15, shows its lines, closes and returns true;
// an unknown id shows nothing and returns false.
bool TForm37::openOrder(int orderId)
{
    auto& orders = dataModule->receiptOrders;
    const bool wasOpen = orders.active();
    if (!wasOpen)
        orders.open();
    const bool found = orders.locate("id", orderId);
    if (found)
        openLines();
    if (!wasOpen)
        orders.close();
    return found;
}

void TForm37::EllipsisClick()
{
    // There is no guard here; openLines falls back to id 0 when the dataset is closed.
    openLines();
}

void TForm37::openLines()
{
    const auto& orders = dataModule->receiptOrders;
    warehouse::showRawReceiptLines(orders.active() ? orders.field("id").asInt() : 0);
}

namespace warehouse {

// The dataset stays open for the whole modal session and closes after showModal returns.
void showRawReceiptOrders()
{
    auto& orders = dataModule->receiptOrders;
    TForm37& list = *Form37;
    list.Tag = 0;
    orders.open();
    orders.setSort(QString::fromLatin1(kOrdersNewestFirst));
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    orders.close();
}

bool openRawReceiptOrder(int orderId)
{
    // Reaches the screen through Form37, which builds it if needed.
    return Form37->openOrder(orderId);
}

} // namespace warehouse

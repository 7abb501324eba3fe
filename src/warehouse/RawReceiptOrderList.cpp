/*
 * Shows receipt orders from the shared dataModule->receiptOrders dataset in a grid. Its buttons go
 * to the warehouse header editor, to the shared deleteCurrentOrder routine and to the order-lines
 * screen. The screen lives in rawReceiptOrderList and is built on first use. showRawReceiptOrders
 * opens the dataset, sorts it newest first, shows the screen modally and closes the dataset
 * afterwards, so the handlers run while it is open. openRawReceiptOrder lets other screens reach
 * an order's lines by id; it opens the dataset only for that lookup when it was closed.
 */
#include "warehouse/RawReceiptOrderList.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "warehouse/ReceiptOrderList.h"
#include "warehouse/RawReceiptLines.h"
#include "warehouse/RawReceiptHeaderEditor.h"

using platform::ui::connectHandler;

// Built on the first dereference, so the constructor and its grid run only when a caller first
// uses the list.
ui::OnFirstUse<RawReceiptOrderList> rawReceiptOrderList;

namespace {

// Applied each time the list is shown, so a title-click sort from an earlier visit does not carry
// over.
constexpr const char* kOrdersNewestFirst = "date_in DESC";

const QString kDeleteQuestion = QStringLiteral("Удалить ордер (будут удалены все строки спецификации)?");

} // namespace

// acceptedLineCount is a dataset of its own on the shared connection, prepared with the
// accepted-lines query for deleteOrder.
RawReceiptOrderList::RawReceiptOrderList(QWidget* parent)
    : Screen(parent), acceptedLineCount(dataModule->connection)
{
    setObjectName(QStringLiteral("Form37"));
    setWindowTitle(QStringLiteral("Приходные ордера (37)"));
    acceptedLineCount.setSql(QString::fromLatin1(warehouse::kAcceptedLinesOfOrder));

    auto& orders = dataModule->receiptOrders;
    ordersGrid = new platform::ui::Grid(&orders, {
        {"date_in", "Дата", 85},
        {"id", "№ ордера", 85},
        {"id_accomp_doc", "№ сопр. док-та", 120},
        {"jp_caption", "Контрагент", 400},
        {"dep_caption", "Склад", 170}});
    // The "..." column's clicks reach openOrderFromEllipsis through the ellipsisClicked connect
    // below.
    ordersGrid->addEllipsisColumn();
    // Orders with lines not yet accepted stand out in pale red.
    ordersGrid->setRowBackground([&orders](int row) -> std::optional<QColor> {
        // cnt_accept comes with each order row; a value of 1 or more paints the row, 0 leaves the
        // default background.
        if (orders.fieldAt(row, QStringLiteral("cnt_accept")).asInt() > 0)
            return platform::ui::kPaleRed;
        return std::nullopt;
    });
    // Each entry gives a column its two ORDER BY texts; every choice except id adds a second key
    // (id or date_in DESC), so rows with equal first keys keep a fixed order.
    ui::installTitleSort(ordersGrid, {
        {"date_in", "date_in DESC, id ASC", "date_in, id ASC"},
        {"id", "id DESC", "id ASC"},
        {"id_accomp_doc", "id_accomp_doc, date_in DESC", "id_accomp_doc  ASC, date_in DESC"},
        {"jp_caption", "jp_caption, date_in DESC", "jp_caption ASC, date_in DESC"},
        {"dep_caption", "dep_caption, date_in DESC", "dep_caption ASC, date_in DESC"}});

    // The connects below use the widgets this call lays out, so they must follow it.
    ui::buildListScreen(*this, ordersGrid, QSize(900, 520), {addButton, changeButton, deleteButton, searchBox, exitButton});
    // A double click opens the order's lines here, not the header editor.
    QObject::disconnect(ordersGrid, &platform::ui::Grid::rowDoubleClicked, changeButton, nullptr);
    connectHandler(ordersGrid, &platform::ui::Grid::rowDoubleClicked, this, &RawReceiptOrderList::openCurrentOrder);
    connectHandler(ordersGrid, &platform::ui::Grid::ellipsisClicked, this, &RawReceiptOrderList::openOrderFromEllipsis);
    connectHandler(addButton, &QPushButton::clicked, this, &RawReceiptOrderList::addOrder);
    connectHandler(changeButton, &QPushButton::clicked, this, &RawReceiptOrderList::changeOrder);
    connectHandler(deleteButton, &QPushButton::clicked, this, &RawReceiptOrderList::deleteOrder);
}

void RawReceiptOrderList::addOrder()
{
    warehouse::newRawReceiptOrder();
}

void RawReceiptOrderList::changeOrder()
{
    const auto& orders = dataModule->receiptOrders;
    // field() reads the current row, so a closed or empty list returns before any field is read.
    if (!orders.active() || orders.isEmpty())
        return;
    // The editor gets the current row's id as text, the trimmed accompanying-document number, the
    // date, and the counterparty and store ids.
    warehouse::changeRawReceiptOrder({orders.field("id").asString(), orders.field("id_accomp_doc").asString().trimmed(),
                                      orders.field("date_in").asDate(), orders.field("id_jur_pers").asInt64(),
                                      orders.field("id_department").asInt64()});
}

// acceptedLineCount lets the shared routine count the current order's accepted lines and refuse
// the deletion when there are any.
void RawReceiptOrderList::deleteOrder()
{
    // The list keeps its sort.
    warehouse::deleteCurrentOrder(dataModule->receiptOrders, acceptedLineCount, kDeleteQuestion, true);
}

void RawReceiptOrderList::openCurrentOrder()
{
    const auto& orders = dataModule->receiptOrders;
    if (orders.active() && !orders.isEmpty())
        openLines();
}

// Works whether or not the list is showing. The dataset is opened only if it was closed and is
// closed again afterwards, so an open list keeps its state. locate makes the order the current
// row, and openLines then reads its id. Example: the list is closed and order 15 exists, so it
// opens, locates 15, shows the lines, closes and returns true; if 15 is absent it shows nothing
// and returns false.
bool RawReceiptOrderList::openOrder(int orderId)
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

void RawReceiptOrderList::openOrderFromEllipsis()
{
    // There is no guard here; openLines itself falls back to id 0 when the dataset is closed.
    openLines();
}

void RawReceiptOrderList::openLines()
{
    const auto& orders = dataModule->receiptOrders;
    // A closed dataset gives id 0 instead of reading a field.
    warehouse::showRawReceiptLines(orders.active() ? orders.field("id").asInt() : 0);
}

namespace warehouse {

// Tag is reset and the dataset opened and sorted before showModal, which blocks until the user
// leaves. The dataset is closed only after that, so it stays open for every handler above.
void showRawReceiptOrders()
{
    auto& orders = dataModule->receiptOrders;
    RawReceiptOrderList& list = *rawReceiptOrderList;
    list.Tag = 0;
    orders.open();
    orders.setSort(QString::fromLatin1(kOrdersNewestFirst));
    // Add and delete are made visible on every call, whatever state an earlier use left them in.
    list.addButton->setVisible(true);
    list.deleteButton->setVisible(true);
    list.showModal();
    orders.close();
}

bool openRawReceiptOrder(int orderId)
{
    // The call goes through the first-use holder, so the screen is built if it does not exist yet.
    return rawReceiptOrderList->openOrder(orderId);
}

} // namespace warehouse

/*
 * Lists the orders held in dataModule->orders and sends each action to the order-level functions:
 * the header editor to add or change an order, a guarded delete, and the lines screen on double
 * click or the ellipsis. showOrders opens and sorts that dataset before the modal run and closes
 * it afterwards. changeOrder and openLines still check for an open, non-empty list before reading
 * the current row.
 */
#include "orders/OrderList.h"

#include "data/DataModule.h"
#include "movements/CustomerOrders.h"
#include "orders/OrderLines.h"
#include "orders/OrderHeaderEditor.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<OrderList> orderList;

namespace {

// Passed to deleteDocument with the id_app_doc parameter; any line whose state is not 0 is
// counted.
constexpr const char* kCountAcceptedLines = R"sql(select count(as2.id) as cnt
from mnf_app.app_spec as2 
where as2.id_app_doc  = :id_app_doc and as2.state !=0 )sql";

const QString kHasAcceptedLines =
    QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");
const QString kDeleteQuestion = QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?");

} // namespace

OrderList::OrderList(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), acceptedLineCount(dataModule->connection)
{
    setObjectName(QStringLiteral("Form41"));
    setWindowTitle(QStringLiteral("Заявки в производство (41)"));
    acceptedLineCount.setSql(QString::fromUtf8(kCountAcceptedLines));

    ordersGrid = new platform::ui::Grid(&dataModule->orders, {
        {"id", "№ заявки", 70},
        {"s_person_caption", "Исполнитель", 230},
        {"s_jp_caption", "Контрагент", 430},
        {"d_mnf", "Дата пр-ва", 85},
        {"d_out", "Дата отгруз.", 90},
        {"d_date", "Дата заведения", 145}});
    ordersGrid->addEllipsisColumn();

    // Nothing else here assigns these buttons and the search box, so buildListScreen must set them
    // before the connects below.
    ui::buildListScreen(*this, ordersGrid, QSize(1100, 520), {addButton, changeButton, deleteButton, searchBox, exitButton});

    // A double click opens the order's lines here, not the header editor.
    QObject::disconnect(ordersGrid, &platform::ui::Grid::rowDoubleClicked, changeButton, nullptr);
    connectHandler(ordersGrid, &platform::ui::Grid::rowDoubleClicked, this, &OrderList::openLines);
    connectHandler(ordersGrid, &platform::ui::Grid::ellipsisClicked, this, &OrderList::openLines);
    connectHandler(addButton, &QPushButton::clicked, this, &OrderList::addOrder);
    connectHandler(changeButton, &QPushButton::clicked, this, &OrderList::changeOrder);
    connectHandler(deleteButton, &QPushButton::clicked, this, &OrderList::deleteOrder);
}

void OrderList::addOrder()
{
    orders::editNewOrderHeader();
}

void OrderList::changeOrder()
{
    auto& list = dataModule->orders;
    if (!list.active() || list.isEmpty())
        return;
    // Names are trimmed before they reach the editor; dates and ids go as read from the current
    // row.
    orders::editOrderHeader({list.field("d_mnf").asDate(), list.field("d_out").asDate(),
                             list.field("id_person").asInt(), list.field("s_person_caption").asString().trimmed(),
                             list.field("id_jp").asInt(), list.field("s_jp_caption").asString().trimmed()});
}

void OrderList::deleteOrder()
{
    // The order's lines go with it (the database cascades).
    auto& orders = dataModule->orders;
    // The callback deletes by id and returns true only when movements::deleteOrder reports
    // HasAcceptedLines, and false for any other outcome.
    ui::deleteDocument(orders, {&acceptedLineCount, QStringLiteral("id_app_doc"), kDeleteQuestion, kHasAcceptedLines, [&](qint64 id) {
                                    return movements::deleteOrder(orders.connection(), id, {{&orders, false, true}})
                                           == movements::OrderDeletion::HasAcceptedLines;
                                }});
}

void OrderList::openLines()
{
    auto& list = dataModule->orders;
    if (!list.active() || list.isEmpty())
        return;
    // showOrderLines takes this row's id, and its header reads this same current row.
    orders::showOrderLines(list.field("id").asInt());
}

namespace orders {

void showOrders()
{
    orderList->Tag = 0;
    dataModule->orders.open();
    // Example: two orders entered on the same day are ordered by person name.
    dataModule->orders.setSort("d_date DESC, s_person_caption ASC");
    // A list opened from the menu shows its add and delete buttons again (a picker may have hidden them).
    orderList->addButton->setVisible(true);
    orderList->deleteButton->setVisible(true);
    orderList->showModal();
    // Closed after the run; showOrder opens the dataset again itself when it needs it.
    dataModule->orders.close();
}

} // namespace orders

/*
 * Lists finished-goods receipt orders and routes to the header editor, the delete step and the
 * posting screen. receiptOrders is open only while showFinishedReceiptOrders shows the list, or
 * for the length of openOrder. The posting screen and the header editor both receive receiptOrders
 * and reread it themselves. acceptedLineCount carries the shared accepted-lines query to
 * deleteCurrentOrder.
 */
#include "warehouse/FinishedReceiptOrderList.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "warehouse/ReceiptOrderList.h"
#include "warehouse/FinishedReceiptLines.h"
#include "warehouse/FinishedReceiptHeaderEditor.h"

using platform::ui::connectHandler;

ui::OnFirstUse<FinishedReceiptOrderList> finishedReceiptOrderList;

namespace {

// jp_caption: the producing department, held in id_jur_pers.
constexpr const char* kOrders = R"sql(select si.*, d.s_caption as dep_caption, jp.s_caption as jp_caption
from stk_stocks.stock_in si
join cmn_department.department d on d.id = si.id_department
left join cmn_department.department jp on jp.id = si.id_jur_pers
where d."type" = 0 or d."type" = 1
order by si.id DESC)sql";

// The confirmation text passed to deleteCurrentOrder.
const QString kDeleteQuestion = QStringLiteral("Удалить заявку?");

} // namespace

FinishedReceiptOrderList::FinishedReceiptOrderList(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), receiptOrders(dataModule->connection), acceptedLineCount(dataModule->connection)
{
    setObjectName(QStringLiteral("Form51"));
    setWindowTitle(QStringLiteral("Приход ГП (51)"));
    receiptOrders.setSql(QString::fromUtf8(kOrders));
    acceptedLineCount.setSql(QString::fromLatin1(warehouse::kAcceptedLinesOfOrder));

    ordersGrid = new platform::ui::Grid(&receiptOrders, {
        {"date_in", "Дата", 90},
        {"id", "№ ордера", 80},
        {"jp_caption", "Подразделение", 230},
        {"dep_caption", "Склад", 230}});
    // The ellipsis column opens the same posting screen as a double click.
    ordersGrid->addEllipsisColumn();

    // Nothing else in this file assigns the button pointers, so the connections below depend on
    // this call having made them.
    ui::buildListScreen(*this, ordersGrid, QSize(720, 440), {addButton, changeButton, deleteButton, searchBox, exitButton});

    // A double click opens the order here, not "Изменить" (which has no action).
    QObject::disconnect(ordersGrid, &platform::ui::Grid::rowDoubleClicked, changeButton, nullptr);
    connectHandler(ordersGrid, &platform::ui::Grid::rowDoubleClicked, this, &FinishedReceiptOrderList::openCurrentOrder);
    connectHandler(ordersGrid, &platform::ui::Grid::ellipsisClicked, this, &FinishedReceiptOrderList::openCurrentOrder);
    connectHandler(addButton, &QPushButton::clicked, this, &FinishedReceiptOrderList::addOrder);
    connectHandler(deleteButton, &QPushButton::clicked, this, &FinishedReceiptOrderList::deleteOrder);
}

void FinishedReceiptOrderList::addOrder()
{
    // A written order is listed at once: the editor's save reopened the list with its insert.
    if (!warehouse::newFinishedReceiptOrder(receiptOrders))
        ui::reopen(receiptOrders);
}

void FinishedReceiptOrderList::deleteOrder()
{
    // The rule that only an order without accepted lines may go is applied in deleteCurrentOrder,
    // using acceptedLineCount.
    warehouse::deleteCurrentOrder(receiptOrders, acceptedLineCount, kDeleteQuestion, false);
}

// If the list was closed, it is opened, located, shown and closed again. For example, a call from
// another screen with the list closed leaves it closed afterwards; a call with it open leaves it
// open on the located row.
bool FinishedReceiptOrderList::openOrder(int orderId)
{
    const bool wasOpen = receiptOrders.active();
    if (!wasOpen)
        receiptOrders.open();
    const bool found = receiptOrders.locate("id", orderId);
    // The posting screen is modal and reads the current row, so the list must stay open until it
    // returns.
    if (found)
        openCurrentOrder();
    if (!wasOpen)
        receiptOrders.close();
    return found;
}

void FinishedReceiptOrderList::openCurrentOrder()
{
    if (receiptOrders.active() && !receiptOrders.isEmpty())
        warehouse::showFinishedReceipt(receiptOrders);
}

namespace warehouse {

// Opened before the modal session and closed after it; the add and delete buttons are made visible
// each time.
void showFinishedReceiptOrders()
{
    FinishedReceiptOrderList& list = *finishedReceiptOrderList;
    list.Tag = 0;
    list.receiptOrders.open();
    list.addButton->setVisible(true);
    list.deleteButton->setVisible(true);
    list.showModal();
    list.receiptOrders.close();
}

bool openFinishedReceiptOrder(int orderId)
{
    return finishedReceiptOrderList->openOrder(orderId);
}

} // namespace warehouse

/*
 * Lists finished-goods receipt orders of stores of type 0 or 1, newest first, and opens, adds or
 * deletes them. showFinishedReceiptOrders opens stock_in around the modal session.
 * openFinishedReceiptOrder opens stock_in only if it is closed, locates the order, opens its
 * receipt and closes stock_in again. cnt_order_in, read with kAcceptedLinesOfOrder, is handed to
 * deleteCurrentOrder, which uses it for the delete.
 */
#include "warehouse/Unit51.h"

#include "data/DataModule.h"
#include "platform/ui/Handler.h"
#include "ui/ListScreen.h"
#include "warehouse/ReceiptOrderList.h"
#include "warehouse/Unit53.h"
#include "warehouse/Unit54.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm51> Form51;

namespace {

// jp_caption: the producing department, held in id_jur_pers.
constexpr const char* kOrders = R"sql(select si.*, d.s_caption as dep_caption, jp.s_caption as jp_caption
from stk_stocks.stock_in si
join cmn_department.department d on d.id = si.id_department
left join cmn_department.department jp on jp.id = si.id_jur_pers
where d."type" = 0 or d."type" = 1
order by si.id DESC)sql";

const QString kDeleteQuestion = QStringLiteral("Удалить заявку?");

} // namespace

TForm51::TForm51(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), stock_in(dataModule->connection), cnt_order_in(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Приход ГП (51)"));
    stock_in.setSql(QString::fromUtf8(kOrders));
    cnt_order_in.setSql(QString::fromLatin1(warehouse::kAcceptedLinesOfOrder));

    DBGridEh1 = new platform::ui::Grid(&stock_in, {
        {"date_in", "Дата", 90},
        {"id", "№ ордера", 80},
        {"jp_caption", "Подразделение", 230},
        {"dep_caption", "Склад", 230}});
    // The row's "..." opens the order the same way a double click does.
    DBGridEh1->addEllipsisColumn();

    ui::buildListScreen(*this, DBGridEh1, QSize(720, 440), {Button1, Button2, Button3, Edit1, Button4});

    // A double click opens the order here, not "Изменить" (which has no action).
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button2, nullptr);
    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm51::DBGridEh1DblClick);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, &TForm51::DBGridEh1DblClick);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm51::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm51::Button3Click);
}

void TForm51::Button1Click()
{
    // A written order is listed at once: the editor's save reopened the list with its insert.
    if (!warehouse::newFinishedReceiptOrder(stock_in))
        ui::reopen(stock_in);
}

void TForm51::Button3Click()
{
    warehouse::deleteCurrentOrder(stock_in, cnt_order_in, kDeleteQuestion, false);
}

bool TForm51::openOrder(int orderId)
{
    const bool wasOpen = stock_in.active();
    if (!wasOpen)
        stock_in.open();
    // For example, openOrder(42) with the list closed opens it, finds order 42, opens its receipt
    // and closes the list; it returns whether 42 was found.
    const bool found = stock_in.locate("id", orderId);
    if (found)
        DBGridEh1DblClick();
    if (!wasOpen)
        stock_in.close();
    return found;
}

void TForm51::DBGridEh1DblClick()
{
    // Nothing opens on an empty or closed list.
    if (stock_in.active() && !stock_in.isEmpty())
        warehouse::showFinishedReceipt(stock_in);
}

namespace warehouse {

void showFinishedReceiptOrders()
{
    TForm51& list = *Form51;
    list.Tag = 0;
    list.stock_in.open();
    // Each opening makes "Добавить" and "Удалить" visible and resets Tag to 0.
    list.Button1->setVisible(true);
    list.Button3->setVisible(true);
    list.showModal();
    list.stock_in.close();
}

bool openFinishedReceiptOrder(int orderId)
{
    return Form51->openOrder(orderId);
}

} // namespace warehouse

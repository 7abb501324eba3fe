/*
 * Shows the order list backed by dataModule->orders and connects its buttons to the order-level
 * actions. Button1 and Button2 open the header editor for a new or the current order. Button3
 * deletes the current order when none of its lines has left state 0, and a double click or the
 * ellipsis opens the lines. showOrders opens the dataset, sorts it and runs the screen modally,
 * then closes it.
 */
#include "orders/Unit41.h"

#include "data/DataModule.h"
#include "movements/CustomerOrders.h"
#include "orders/Unit42.h"
#include "orders/Unit43.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm41> Form41;

namespace {

// Given to deleteDocument as the check before deletion, with parameter id_app_doc; it counts lines
// whose state is not 0.
constexpr const char* kCountAcceptedLines = R"sql(select count(as2.id) as cnt
from mnf_app.app_spec as2 
where as2.id_app_doc  = :id_app_doc and as2.state !=0 )sql";

const QString kHasAcceptedLines =
    QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");
const QString kDeleteQuestion = QStringLiteral("Удалить заявку (будут удалены все строки спецификации)?");

} // namespace

TForm41::TForm41(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), cnt_order_in(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Заявки в производство (41)"));
    cnt_order_in.setSql(QString::fromUtf8(kCountAcceptedLines));

    DBGridEh1 = new platform::ui::Grid(&dataModule->orders, {
        {"id", "№ заявки", 70},
        {"s_person_caption", "Исполнитель", 230},
        {"s_jp_caption", "Контрагент", 430},
        {"d_mnf", "Дата пр-ва", 85},
        {"d_out", "Дата отгруз.", 90},
        {"d_date", "Дата заведения", 145}});
    DBGridEh1->addEllipsisColumn();

    // Button1 to Button4 and Edit1 are assigned nowhere else here, so buildListScreen must set
    // them before they are connected.
    ui::buildListScreen(*this, DBGridEh1, QSize(1100, 520), {Button1, Button2, Button3, Edit1, Button4});

    // A double click opens the order's lines here, not the header editor.
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button2, nullptr);
    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm41::DBGridEh1DblClick);
    connectHandler(DBGridEh1, &platform::ui::Grid::ellipsisClicked, this, &TForm41::DBGridEh1DblClick);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm41::Button1Click);
    connectHandler(Button2, &QPushButton::clicked, this, &TForm41::Button2Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm41::Button3Click);
}

void TForm41::Button1Click()
{
    orders::editNewOrderHeader();
}

void TForm41::Button2Click()
{
    auto& list = dataModule->orders;
    if (!list.active() || list.isEmpty())
        return;
    // Both names are trimmed; ids and dates pass unchanged from the current row.
    orders::editOrderHeader({list.field("d_mnf").asDate(), list.field("d_out").asDate(),
                             list.field("id_person").asInt(), list.field("s_person_caption").asString().trimmed(),
                             list.field("id_jp").asInt(), list.field("s_jp_caption").asString().trimmed()});
}

void TForm41::Button3Click()
{
    // The order's lines go with it (the database cascades).
    auto& orders = dataModule->orders;
    // The write reports HasAcceptedLines when accepted lines turn up at delete time; the callback
    // turns that into true and every other outcome into false.
    ui::deleteDocument(orders, {&cnt_order_in, QStringLiteral("id_app_doc"), kDeleteQuestion, kHasAcceptedLines, [&](qint64 id) {
                                    return movements::deleteOrder(orders.connection(), id, {{&orders, false, true}})
                                           == movements::OrderDeletion::HasAcceptedLines;
                                }});
}

void TForm41::DBGridEh1DblClick()
{
    auto& list = dataModule->orders;
    if (!list.active() || list.isEmpty())
        return;
    // The lines screen's header reads the same current row this id comes from.
    orders::showOrderLines(list.field("id").asInt());
}

namespace orders {

void showOrders()
{
    Form41->Tag = 0;
    dataModule->orders.open();
    // Newest entry date first; equal dates are sorted by person name.
    dataModule->orders.setSort("d_date DESC, s_person_caption ASC");
    // A list opened from the menu shows its add and delete buttons again (a picker may have hidden them).
    Form41->Button1->setVisible(true);
    Form41->Button3->setVisible(true);
    Form41->showModal();
    // The dataset stays open only for the modal run.
    dataModule->orders.close();
}

} // namespace orders

/*
 * Shows the lines of one order under its header, allows adding lines, and allows deleting those
 * still in state 0. orders::showOrderLines keeps the order id, reloads app_spec for it and runs
 * the shared screen modally. The header comes on each activation from the current row of
 * dataModule->orders, which therefore must be the order shown. showOrder borrows that dataset and
 * locates the order to make it so. Button1 adds through the line editor, and Button3 deletes
 * through movements::deleteOrderLine.
 */
#include "orders/Unit42.h"

#include "data/DataModule.h"
#include "movements/CustomerOrders.h"
#include "orders/Unit44.h"
#include "platform/db/DatasetLoan.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<TForm42> Form42;

namespace {

// Left joins keep lines whose product, paint or unit is missing; the paint code is then null.
constexpr const char* kLines =
    R"sql(SELECT as1.id, id_ii, ii.marka ii_s_caption, ii.id_msm, m.s_identification as msm_s_caption, cnt, id_app_doc, as1.state, ii2.marka as ral_s_code, as1.price, as1.cost_price
FROM mnf_app.app_spec as1
left join cmn_inventory_items.inventory_items ii2 on as1.id_ral = ii2.id
left join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id
left join cmn_msm.msm m on m.id = ii.id_msm
where as1.id_app_doc =:id_app_doc)sql";


const QString kLineAccepted = QStringLiteral("Невозможно удалить принятую в работу строку спецификации!");

} // namespace

TForm42::TForm42(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), app_spec(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение данных (42)"));
    app_spec.setSql(QString::fromUtf8(kLines));

    DBEdit1 = header_.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
    DBEdit2 = header_.add(0, 1, QStringLiteral("Дата пр-ва:"), QStringLiteral("d_mnf"));
    DBEdit3 = header_.add(1, 0, QStringLiteral("Контрагент:"), QStringLiteral("s_jp_caption"));
    DBEdit4 = header_.add(1, 1, QStringLiteral("Дата отгр.:"), QStringLiteral("d_out"));
    DBEdit5 = header_.add(2, 0, QStringLiteral("Исполнитель:"), QStringLiteral("s_person_caption"));
    GroupBox1 = header_.group();

    DBGridEh1 = new platform::ui::Grid(&app_spec, {
        {"ii_s_caption", "Изделие", 300},
        {"cnt", "Количество", 90},
        {"msm_s_caption", "Ед. изм.", 65}});
    platform::ui::GridColumn colour;
    colour.field = QStringLiteral("ral_s_code");
    colour.title = QStringLiteral("Цвет");
    colour.width = 110;
    colour.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    DBGridEh1->addColumn(colour);
    DBGridEh1->addColumn(QStringLiteral("price"), QStringLiteral("Цена"), 90);
    DBGridEh1->addColumn(QStringLiteral("cost_price"), QStringLiteral("Себес."), 90);
    // New lines (state 0), which may still be deleted, stand out in pale red.
    DBGridEh1->setRowBackground([this](int row) -> std::optional<QColor> {
        // Each row's own state is read by its index, so the colour does not depend on the current
        // row.
        if (app_spec.fieldAt(row, QStringLiteral("state")).asInt() == 0)
            return platform::ui::kPaleRed;
        return std::nullopt;
    });

    const ui::ListPanel panel = ui::buildListScreen(*this, DBGridEh1, QSize(800, 480));
    Button1 = panel.add;
    Button3 = panel.remove;
    Edit2 = panel.search;
    Button4 = panel.exit;
    // No "Изменить" here: a written line is not edited, and a double click does nothing.
    ui::dropChangeButton(panel, DBGridEh1);
    Label6 = header_.placeAbove(*this, QStringLiteral("Спецификация:"));

    connectHandler(Button1, &QPushButton::clicked, this, &TForm42::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm42::Button3Click);
}

// Runs on each activation, so the header follows the order list's current row at that time.
void TForm42::FormActivate()
{
    showHeader();
}

void TForm42::showHeader()
{
    header_.show(dataModule->orders);
}

// A cancelled edit reopens app_spec here too.
void TForm42::Button1Click()
{
    // A line just written is listed at once: the editor's save reopened the list with its insert.
    if (!orders::addOrderLine(HeldOrderId, app_spec))
        ui::reopen(app_spec);
}

void TForm42::Button3Click()
{
    if (!app_spec.active() || app_spec.isEmpty())
        return;
    // This is the state loaded with the list; deleteOrderLine checks it again when writing.
    if (app_spec.field("state").asInt() != 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
        return;
    }
    const int id = app_spec.field("id").asInt();
    // Only a line still in state 0 goes, also when production accepts it at this very moment.
    auto outcome = movements::LineDeletion::Deleted;
    // If the callback is not run, outcome keeps its Deleted start and no error is shown.
    ui::confirmDelete(app_spec, [&] { outcome = movements::deleteOrderLine(app_spec.connection(), id, {{&app_spec, false}}); });
    if (outcome == movements::LineDeletion::Accepted) {
        // Before the message the cursor goes back to the line that was refused.
        app_spec.locate(QStringLiteral("id"), id);
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
    }
}

namespace orders {

void showOrderLines(int orderId)
{
    Form42->Tag = 1;
    // HeldOrderId is what Button1Click passes to the line editor.
    Form42->HeldOrderId = orderId;
    // Closing before setting id_app_doc keeps the previous order's lines from showing under the
    // new header.
    Form42->app_spec.close();
    Form42->app_spec.setParam(QStringLiteral("id_app_doc"), orderId);
    Form42->app_spec.open();
    Form42->showModal();
    Form42->app_spec.close();
}

// Returns false and shows nothing when no order has this id; the loan holds the order list's
// dataset for this call only.
bool showOrder(int orderId)
{
    platform::db::DatasetLoan orders(dataModule->orders);
    orders->open();
    if (!orders->locate(QStringLiteral("id"), orderId))
        return false;
    showOrderLines(orderId);
    return true;
}

} // namespace orders

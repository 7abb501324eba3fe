/*
 * Shows one order's lines under a read-only header, lets new lines be added, and lets lines still
 * in state 0 be deleted. orders::showOrderLines loads the lines for an order id and runs the
 * shared screen modally. The header is filled on activation from the current row of
 * dataModule->orders, so that row has to be the same order. showOrder ensures this from elsewhere
 * by borrowing that dataset and locating the order first. Adding goes through the line editor and
 * deleting through movements::deleteOrderLine.
 */
#include "orders/OrderLines.h"

#include "data/DataModule.h"
#include "movements/CustomerOrders.h"
#include "orders/OrderLineEditor.h"
#include "platform/db/DatasetLoan.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

using platform::ui::connectHandler;

ui::OnFirstUse<OrderLines> orderLinesScreen;

namespace {

// Left joins keep a line whose product, paint or unit row is missing; ral_s_code is null for a
// line without paint.
constexpr const char* kLines =
    R"sql(SELECT as1.id, id_ii, ii.marka ii_s_caption, ii.id_msm, m.s_identification as msm_s_caption, cnt, id_app_doc, as1.state, ii2.marka as ral_s_code, as1.price, as1.cost_price
FROM mnf_app.app_spec as1
left join cmn_inventory_items.inventory_items ii2 on as1.id_ral = ii2.id
left join cmn_inventory_items.inventory_items ii on as1.id_ii = ii.id
left join cmn_msm.msm m on m.id = ii.id_msm
where as1.id_app_doc =:id_app_doc)sql";


const QString kLineAccepted = QStringLiteral("Невозможно удалить принятую в работу строку спецификации!");

} // namespace

OrderLines::OrderLines(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), lines(dataModule->connection)
{
    setObjectName(QStringLiteral("Form42"));
    setWindowTitle(QStringLiteral("Ведение данных (42)"));
    lines.setSql(QString::fromUtf8(kLines));

    numberBox = header_.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
    productionDateBox = header_.add(0, 1, QStringLiteral("Дата пр-ва:"), QStringLiteral("d_mnf"));
    counterpartyBox = header_.add(1, 0, QStringLiteral("Контрагент:"), QStringLiteral("s_jp_caption"));
    shippingDateBox = header_.add(1, 1, QStringLiteral("Дата отгр.:"), QStringLiteral("d_out"));
    personBox = header_.add(2, 0, QStringLiteral("Исполнитель:"), QStringLiteral("s_person_caption"));
    headerGroup = header_.group();

    linesGrid = new platform::ui::Grid(&lines, {
        {"ii_s_caption", "Изделие", 300},
        {"cnt", "Количество", 90},
        {"msm_s_caption", "Ед. изм.", 65}});
    platform::ui::GridColumn colour;
    colour.field = QStringLiteral("ral_s_code");
    colour.title = QStringLiteral("Цвет");
    colour.width = 110;
    colour.alignment = Qt::AlignLeft | Qt::AlignVCenter;
    linesGrid->addColumn(colour);
    linesGrid->addColumn(QStringLiteral("price"), QStringLiteral("Цена"), 90);
    linesGrid->addColumn(QStringLiteral("cost_price"), QStringLiteral("Себес."), 90);
    // New lines (state 0), which may still be deleted, stand out in pale red.
    linesGrid->setRowBackground([this](int row) -> std::optional<QColor> {
        // The state is read at each row's index, not at the current row, so every row is coloured
        // by its own state.
        if (lines.fieldAt(row, QStringLiteral("state")).asInt() == 0)
            return platform::ui::kPaleRed;
        return std::nullopt;
    });

    const ui::ListPanel panel = ui::buildListScreen(*this, linesGrid, QSize(800, 480));
    addButton = panel.add;
    deleteButton = panel.remove;
    searchBox = panel.search;
    exitButton = panel.exit;
    // No "Изменить" here: a written line is not edited, and a double click does nothing.
    ui::dropChangeButton(panel, linesGrid);
    linesLabel = header_.placeAbove(*this, QStringLiteral("Спецификация:"));

    connectHandler(addButton, &QPushButton::clicked, this, &OrderLines::addLine);
    connectHandler(deleteButton, &QPushButton::clicked, this, &OrderLines::deleteLine);
}

// Refreshed at each activation, so the header follows whatever row dataModule->orders is on at
// that moment.
void OrderLines::FormActivate()
{
    showHeader();
}

void OrderLines::showHeader()
{
    header_.show(dataModule->orders);
}

// After a cancelled edit the list is reopened here as well.
void OrderLines::addLine()
{
    // A line just written is listed at once: the editor's save reopened the list with its insert.
    if (!orders::addOrderLine(orderId, lines))
        ui::reopen(lines);
}

void OrderLines::deleteLine()
{
    if (!lines.active() || lines.isEmpty())
        return;
    // This state is as loaded with the list; the write below checks it again in the database.
    if (lines.field("state").asInt() != 0) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
        return;
    }
    const int id = lines.field("id").asInt();
    // Only a line still in state 0 goes, also when production accepts it at this very moment.
    auto outcome = movements::LineDeletion::Deleted;
    // If the confirmation is declined and the callback does not run, outcome stays Deleted and no
    // message shows.
    ui::confirmDelete(lines, [&] { outcome = movements::deleteOrderLine(lines.connection(), id, {{&lines, false}}); });
    if (outcome == movements::LineDeletion::Accepted) {
        // The cursor is put back on the refused line before the message.
        lines.locate(QStringLiteral("id"), id);
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
    }
}

namespace orders {

// The id is kept for addLine. The lines are closed before the new parameter so a previous order's
// rows never show, and they are closed again after the modal run.
void showOrderLines(int orderId)
{
    orderLinesScreen->Tag = 1;
    orderLinesScreen->orderId = orderId;
    orderLinesScreen->lines.close();
    orderLinesScreen->lines.setParam(QStringLiteral("id_app_doc"), orderId);
    orderLinesScreen->lines.open();
    orderLinesScreen->showModal();
    orderLinesScreen->lines.close();
}

// A missing order returns false before anything is shown; on success the located row is the one
// the header displays.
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

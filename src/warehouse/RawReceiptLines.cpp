/*
 * Shows the lines of one receipt order under a read-only header, which is taken from the current
 * row of receiptOrders. showRawReceiptLines sets orderId, reopens orderLines with that order as
 * the id_stock_in parameter, shows the screen modally and closes the lines again. "Заявка" and
 * "Добавить" pass orderId and orderLines to the purchase line picker and the line editor, which
 * read the lines again after writing. Delete removes only a line not yet accepted. A double click
 * accepts a line through movements::acceptRawReceiptLine. Closing the screen refreshes the order
 * list.
 */
#include "warehouse/RawReceiptLines.h"

#include "data/DataModule.h"
#include "movements/RawReceipt.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "warehouse/RawReceiptLineEditor.h"
#include "warehouse/PurchaseLinePicker.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<RawReceiptLines> rawReceiptLines;

namespace {

// summa is price times quantity; for example, 3 × 12.50 gives 37.50. plus is 'ok' for an accepted
// line and 'no' otherwise. The inner joins drop any line whose item or unit row is missing.
constexpr const char* kLines = R"sql(select ii.marka, si.*, (si.price*si.cnt_gds) as summa, m.s_identification as msm_caption,
case when si.accept then 'ok' else 'no' end as plus
from stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, cmn_msm.msm m
where si.id_gds = ii.id and si.id_msm = m.id and si.id_stock_in = :id_stock_in
order by ii.marka)sql";

// Only a line not yet accepted goes, also when another workstation accepts it at this very moment
// (the delete waits for the acceptance and then finds the line accepted).
constexpr const char* kDeleteLine = R"sql(delete from stk_stocks.spec_in where id=:id and accept=false returning id)sql";

const QString kLineAccepted = QStringLiteral("Невозможно удалить принятую строку спецификации!");
const QString kZeroTotal =
    QStringLiteral("Невозможно принять строку: количество на складе вместе с принимаемым равно нулю.");
const QString kLineGone = QStringLiteral("Строка спецификации удалена на другом рабочем месте.");

} // namespace

RawReceiptLines::RawReceiptLines(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), orderLines(dataModule->connection)
{
    setObjectName(QStringLiteral("Form38"));
    setWindowTitle(QStringLiteral("Ведение спецификаций (38)"));
    orderLines.setSql(QString::fromUtf8(kLines));

    orderGroup = header_.group();
    // Each header field reads the named column of the order passed to header_.show.
    numberBox = header_.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
    dateBox = header_.add(0, 1, QStringLiteral("Дата:"), QStringLiteral("date_in"));
    supplierBox = header_.add(1, 0, QStringLiteral("Контрагент:"), QStringLiteral("jp_caption"));
    documentBox = header_.add(1, 1, QStringLiteral("Сопроводит. док-т:"), QStringLiteral("id_accomp_doc"));
    storeText = new platform::ui::DataText;
    // The store comes from the current order row, not from the lines.
    storeText->setSource(&dataModule->receiptOrders, QStringLiteral("dep_caption"));
    storeText->setAlignment(Qt::AlignCenter);
    QFont bold = storeText->font();
    bold.setBold(true);
    storeText->setFont(bold);

    linesGrid = new platform::ui::Grid(&orderLines, {
        {"marka", "ТМЦ", 300},
        {"cnt_gds", "Кол-во", 90},
        {"msm_caption", "Ед. изм.", 65},
        {"price", "Цена", 90},
        {.field = "summa", .title = "Сумма", .width = 110, .numberFormat = platform::ui::NumberFormat::Money},
        {.field = "plus", .title = "  ", .width = 40, .alignment = Qt::AlignCenter, .bold = true}});
    // Lines not yet accepted, which may still be deleted, stand out in pale red.
    linesGrid->setRowBackground([this](int row) -> std::optional<QColor> {
        // A line whose accept is false is painted pale red; any other line keeps the default
        // background.
        if (!orderLines.fieldAt(row, QStringLiteral("accept")).asBool())
            return platform::ui::kPaleRed;
        return std::nullopt;
    });

    const ui::ListPanel panel = ui::buildListScreen(*this, linesGrid, QSize(820, 500));
    purchaseRequestButton = panel.add;
    purchaseRequestButton->setText(QStringLiteral("Заявка"));
    addButton = panel.change;
    addButton->setText(QStringLiteral("Добавить"));
    deleteButton = panel.remove;
    searchBox = panel.search;
    exitButton = panel.exit;
    // A double click accepts the line here.
    QObject::disconnect(linesGrid, &platform::ui::Grid::rowDoubleClicked, addButton, nullptr);

    auto* store = new QHBoxLayout;
    store->addWidget(new QLabel(QStringLiteral("Спецификация:")));
    store->addWidget(storeText, 1);
    // The cast assumes buildListScreen installed a QVBoxLayout. The order header and the store row
    // are inserted above the list.
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    layout->insertWidget(0, orderGroup);
    layout->insertLayout(1, store);

    connectHandler(linesGrid, &platform::ui::Grid::rowDoubleClicked, this, &RawReceiptLines::acceptLine);
    connectHandler(purchaseRequestButton, &QPushButton::clicked, this, &RawReceiptLines::addFromPurchaseRequests);
    connectHandler(addButton, &QPushButton::clicked, this, &RawReceiptLines::addLine);
    connectHandler(deleteButton, &QPushButton::clicked, this, &RawReceiptLines::deleteLine);
}

void RawReceiptLines::FormActivate()
{
    // The header is filled again on each activation from the current order row.
    header_.show(dataModule->receiptOrders);
}

void RawReceiptLines::FormClose()
{
    // The order list shows the acceptances made here: on its row, in its sort.
    auto& orders = dataModule->receiptOrders;
    // The refresh runs only while the order list is open.
    if (orders.active())
        ui::refresh(orders, true);
}

void RawReceiptLines::addFromPurchaseRequests()
{
    // The result is not used here, because the picker itself reads orderLines again after a copy.
    warehouse::copyPurchaseLinesInto(orderId, orderLines);
}

void RawReceiptLines::addLine()
{
    warehouse::addRawReceiptLine(orderId, orderLines);
}

void RawReceiptLines::deleteLine()
{
    if (!orderLines.active() || orderLines.isEmpty())
        return;
    // This check uses the accept value as last read. The delete statement checks accept again in
    // the database.
    if (orderLines.field("accept").asBool()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
        return;
    }
    const qint64 id = orderLines.field("id").asInt64();
    std::shared_ptr<const platform::db::Result> deleted;
    const bool yes = ui::deleteRow(orderLines, [&](platform::db::UnitOfWork& work) {
        deleted = work.query(QString::fromLatin1(kDeleteLine), {{QStringLiteral("id"), id}});
    });
    // An empty result while the line is still in the list means it was accepted elsewhere before
    // the delete ran.
    if (yes && deleted->empty() && orderLines.locate(QStringLiteral("id"), id))
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
}

void RawReceiptLines::acceptLine()
{
    if (!orderLines.active() || orderLines.isEmpty() || orderLines.field("accept").asBool())
        return; // an accepted line stays as it is
    const qint64 line = orderLines.field("id").asInt64();
    // The lines and the stock list under the order list show the acceptance at once.
    platform::db::Reopens reopen{{&orderLines, true, false}};
    auto& stock = dataModule->stock;
    if (stock.active())
        reopen.push_back({&stock, true, true});
    switch (movements::acceptRawReceiptLine(dataModule->connection, line, reopen)) {
    case movements::RawAcceptance::Accepted:
        break;
    case movements::RawAcceptance::AlreadyAccepted: // by another workstation meanwhile
        ui::refresh(orderLines);
        break;
    // The line was deleted elsewhere. The list is refreshed so it disappears.
    case movements::RawAcceptance::LineGone:
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, kLineGone);
        ui::refresh(orderLines);
        break;
    // An acceptance that would leave zero on stock is refused, and the lines stay as they are.
    case movements::RawAcceptance::ZeroTotal:
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kZeroTotal);
        break;
    }
}

namespace warehouse {

void showRawReceiptLines(int orderId)
{
    RawReceiptLines& lines = *rawReceiptLines;
    lines.Tag = 1;
    lines.orderId = orderId;
    // The lines are closed before the parameter is set, so the open reads this order's lines.
    lines.orderLines.close();
    lines.orderLines.setParam(QStringLiteral("id_stock_in"), orderId);
    lines.orderLines.open();
    lines.showModal();
    lines.orderLines.close();
}

} // namespace warehouse

/*
 * Shows the lines of one receipt order under its header and lets the user add lines by hand or
 * from purchase requests, delete lines not yet accepted, and accept a line into stock.
 * showRawReceiptLines sets OrderId and the id_stock_in parameter, opens spec_in, shows the screen
 * modally and closes spec_in again. When the screen activates, the header reads the current row of
 * the data module's receiptOrders. Adding and copying hand OrderId and spec_in to other screens.
 * Deleting goes through ui::deleteRow and accepting through movements::acceptRawReceiptLine, and
 * closing refreshes the order list.
 */
#include "warehouse/Unit38.h"

#include "data/DataModule.h"
#include "movements/RawReceipt.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "ui/ListScreen.h"
#include "warehouse/Unit40.h"
#include "warehouse/Unit65.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ui::connectHandler;

ui::OnFirstUse<TForm38> Form38;

namespace {

// Each line is joined to its item and its measure unit, so a line whose item or unit row is
// missing is not listed. summa is price times cnt_gds (price 12.50 and 4 pieces give 50.00), plus
// is 'ok' for an accepted line and 'no' otherwise, and lines are sorted by the item's marka.
constexpr const char* kLines = R"sql(select ii.marka, si.*, (si.price*si.cnt_gds) as summa, m.s_identification as msm_caption,
case when si.accept then 'ok' else 'no' end as plus
from stk_stocks.spec_in si, cmn_inventory_items.inventory_items ii, cmn_msm.msm m
where si.id_gds = ii.id and si.id_msm = m.id and si.id_stock_in = :id_stock_in
order by ii.marka)sql";

// Only a line not yet accepted goes, also when another workstation accepts it at this very moment
// (the delete waits for the acceptance and then finds the line accepted).
constexpr const char* kDeleteLine = R"sql(delete from stk_stocks.spec_in where id=:id and accept=false returning id)sql";

// Shown in two cases: before the delete when the current line is already accepted, and after it
// when the guarded delete removed nothing.
const QString kLineAccepted = QStringLiteral("Невозможно удалить принятую строку спецификации!");
const QString kZeroTotal =
    QStringLiteral("Невозможно принять строку: количество на складе вместе с принимаемым равно нулю.");
const QString kLineGone = QStringLiteral("Строка спецификации удалена на другом рабочем месте.");

} // namespace

TForm38::TForm38(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), spec_in(dataModule->connection)
{
    setWindowTitle(QStringLiteral("Ведение спецификаций (38)"));
    spec_in.setSql(QString::fromUtf8(kLines));

    GroupBox1 = header_.group();
    DBEdit1 = header_.add(0, 0, QStringLiteral("Номер:"), QStringLiteral("id"));
    DBEdit2 = header_.add(0, 1, QStringLiteral("Дата:"), QStringLiteral("date_in"));
    DBEdit4 = header_.add(1, 0, QStringLiteral("Контрагент:"), QStringLiteral("jp_caption"));
    DBEdit3 = header_.add(1, 1, QStringLiteral("Сопроводит. док-т:"), QStringLiteral("id_accomp_doc"));
    DBText1 = new platform::ui::DataText;
    // The store caption of the current order in receiptOrders, shown beside "Спецификация:".
    DBText1->setSource(&dataModule->receiptOrders, QStringLiteral("dep_caption"));
    DBText1->setAlignment(Qt::AlignCenter);
    QFont bold = DBText1->font();
    bold.setBold(true);
    DBText1->setFont(bold);

    // The line columns: summa is formatted as money, and plus, the accept mark, is centred and
    // bold.
    DBGridEh1 = new platform::ui::Grid(&spec_in, {
        {"marka", "ТМЦ", 300},
        {"cnt_gds", "Кол-во", 90},
        {"msm_caption", "Ед. изм.", 65},
        {"price", "Цена", 90},
        {.field = "summa", .title = "Сумма", .width = 110, .numberFormat = platform::ui::NumberFormat::Money},
        {.field = "plus", .title = "  ", .width = 40, .alignment = Qt::AlignCenter, .bold = true}});
    // Lines not yet accepted, which may still be deleted, stand out in pale red.
    DBGridEh1->setRowBackground([this](int row) -> std::optional<QColor> {
        // Only the accept flag of the row decides the colour; nullopt leaves the grid's own
        // background.
        if (!spec_in.fieldAt(row, QStringLiteral("accept")).asBool())
            return platform::ui::kPaleRed;
        return std::nullopt;
    });

    // The standard list buttons are given other roles: add becomes "Заявка", change becomes
    // "Добавить", remove stays the delete, and search is Edit1, which has no function.
    const ui::ListPanel panel = ui::buildListScreen(*this, DBGridEh1, QSize(820, 500));
    Button6 = panel.add;
    Button6->setText(QStringLiteral("Заявка"));
    Button1 = panel.change;
    Button1->setText(QStringLiteral("Добавить"));
    Button3 = panel.remove;
    Edit1 = panel.search;
    Button4 = panel.exit;
    // A double click accepts the line here.
    QObject::disconnect(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, Button1, nullptr);

    auto* store = new QHBoxLayout;
    store->addWidget(new QLabel(QStringLiteral("Спецификация:")));
    store->addWidget(DBText1, 1);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // The header group goes above everything and the store caption row below it, so the grid comes
    // after both.
    layout->insertWidget(0, GroupBox1);
    layout->insertLayout(1, store);

    connectHandler(DBGridEh1, &platform::ui::Grid::rowDoubleClicked, this, &TForm38::DBGridEh1DblClick);
    connectHandler(Button6, &QPushButton::clicked, this, &TForm38::Button6Click);
    connectHandler(Button1, &QPushButton::clicked, this, &TForm38::Button1Click);
    connectHandler(Button3, &QPushButton::clicked, this, &TForm38::Button3Click);
}

void TForm38::FormActivate()
{
    // The header follows whichever order is current in receiptOrders each time the screen is
    // activated.
    header_.show(dataModule->receiptOrders);
}

void TForm38::FormClose()
{
    // The order list shows the acceptances made here: on its row, in its sort.
    auto& orders = dataModule->receiptOrders;
    if (orders.active())
        ui::refresh(orders, true);
}

void TForm38::Button6Click()
{
    // spec_in is handed over together with the order id, so the copy works on the same dataset the
    // grid shows.
    warehouse::copyPurchaseLinesInto(OrderId, spec_in);
}

void TForm38::Button1Click()
{
    warehouse::addRawReceiptLine(OrderId, spec_in);
}

void TForm38::Button3Click()
{
    // Without an open dataset or a current row there is nothing to delete.
    if (!spec_in.active() || spec_in.isEmpty())
        return;
    // An accepted line is refused here, before any confirmation or database work.
    if (spec_in.field("accept").asBool()) {
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
        return;
    }
    // The id is read before the delete and captured by reference in the lambda, so the later
    // locate looks for the same line.
    const qint64 id = spec_in.field("id").asInt64();
    std::shared_ptr<const platform::db::Result> deleted;
    const bool yes = ui::deleteRow(spec_in, [&](platform::db::UnitOfWork& work) {
        deleted = work.query(QString::fromLatin1(kDeleteLine), {{QStringLiteral("id"), id}});
    });
    if (yes && deleted->empty() && spec_in.locate(QStringLiteral("id"), id))
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kLineAccepted);
}

void TForm38::DBGridEh1DblClick()
{
    // Empty, closed or already accepted lines do nothing on a double click.
    if (!spec_in.active() || spec_in.isEmpty() || spec_in.field("accept").asBool())
        return; // an accepted line stays as it is
    const qint64 line = spec_in.field("id").asInt64();
    // The lines and the stock list under the order list show the acceptance at once.
    platform::db::Reopens reopen{{&spec_in, true, false}};
    auto& stock = dataModule->stock;
    // The stock list is added to the reopen set only when it is open.
    if (stock.active())
        reopen.push_back({&stock, true, true});
    switch (movements::acceptRawReceiptLine(dataModule->connection, line, reopen)) {
    case movements::RawAcceptance::Accepted:
        break;
    // Only a refresh is needed, so that the row shows 'ok'.
    case movements::RawAcceptance::AlreadyAccepted: // by another workstation meanwhile
        ui::refresh(spec_in);
        break;
    case movements::RawAcceptance::LineGone:
        platform::ui::Prompter::warning(platform::ui::kWarningTitle, kLineGone);
        ui::refresh(spec_in);
        break;
    // Nothing changed in the database, so the lines are left as they are.
    case movements::RawAcceptance::ZeroTotal:
        platform::ui::Prompter::error(platform::ui::kErrorTitle, kZeroTotal);
        break;
    }
}

namespace warehouse {

void showRawReceiptLines(int orderId)
{
    TForm38& lines = *Form38;
    lines.Tag = 1;
    lines.OrderId = orderId;
    // Closing before setting the parameter means open reads the lines of the new order instead of
    // keeping the previous order's rows.
    lines.spec_in.close();
    lines.spec_in.setParam(QStringLiteral("id_stock_in"), orderId);
    lines.spec_in.open();
    lines.showModal();
    // The lines are closed again once the modal screen returns.
    lines.spec_in.close();
}

} // namespace warehouse

/*
 * Lists production order lines, with their material and paint needs beside store stock. From it
 * the user can put a line into work, raise a purchase request or blanks order on a shortfall, add
 * an in-house order, or clear a line's works. Launching first checks the needs of the listed row,
 * then reserves on the server; a shortfall found either way goes to raiseForShortfall. The
 * clear-works button is shown only through showProductionOrdersWithCleaning, and the list is open
 * only while the modal screen runs.
 */
#include "production/ProductionOrderLines.h"

#include "data/DataModule.h"
#include "movements/LineCover.h"
#include "movements/WorkRecord.h"
#include "platform/db/Command.h"
#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Prompter.h"
#include "production/ProductionJournal.h"
#include "ui/ListScreen.h"
#include "ui/Pickers.h"
#include "ui/Session.h"

#include <QDate>
#include <QScopeGuard>

using movements::RaiseOutcome;
using movements::ReservationOutcome;
using platform::ui::connectHandler;
using platform::ui::kErrorTitle;
using platform::ui::Prompter;

ui::OnFirstUse<ProductionOrderLines> productionOrderLines;

namespace {

// Every production order line whose product has a process and whose paint is an item or none
// (id_ral 0: an unpainted line, such as the blanks ordered for a line, shows no paint and needs
// none), newest order first, with what its material and paint need and what the stores hold of
// them: the sums of the distinct stock counts of the product's process materials and of the
// paint. The sums are worked out once per item and joined, not once per listed line (and the
// paint's rows are not crossed with every process): the same figures at a cost that grows with the
// lines alone.
const QString kLines = QString::fromUtf8(R"sql(SELECT as1.id, as1.cnt-as1.done as cnt_done, as1.cnt, as1.done, as1.id_ii, ii.marka ii_s_caption, m.s_identification as msm_s_caption, as1.id_app_doc, ii.ral_cons, as1.job_price, as1.gds_price, %1 as ral_need, ii2.marka as ral_s_caption, %2 as gds_need, ii1.marka as gds_s_caption, ii1.id as id_gds, ii1.id_type as id_type_gds, case when ad.id_app_doc=0 then NULL else ad.id_app_doc end  as ad_id_app_doc, ad.d_mnf, ad.d_out, ad.id_jur_person, ad.id_person, ad.id_app_spec, gs.stk_gds, rs.stk_ral, case when as1.accept then 'Да' else 'Нет' end as yesno,as1.accept, %2 as massa_gds, as1.id_ral, case when as1.accept_stock=2 then 'Да' else 'Нет' end as yesno_stk,as1.accept_stock
%3
where as1.id_ral = 0 or ii2.id is not null
group by ii.id, as1.id, ii.marka, m.s_identification,ii.ral_cons,ii2.marka,ii.massa, ii2.massa, ii1.marka, ii1.id, ad.id_app_doc, ad.d_mnf, ad.d_out, ad.id_jur_person, ad.id_person, ad.id_app_spec, gs.stk_gds, rs.stk_ral order by as1.id_app_doc DESC, as1.id desc)sql")
    .arg(movements::linecover::paintNeed("ii", "as1"), movements::linecover::materialNeed("ii", "as1"),
         movements::linecover::linesWithCover());

// An in-house order for stock: counterparty 1, the login's person and user, made and shipped today.
constexpr const char* kInHouseOrder =
    R"sql(INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out, m_id)VALUES(1, :person, :today, :today, :user))sql";

// Messages for the raise outcomes in raiseForShortfall and for addInHouseOrder.
const QString kBlanksOrderExists = QStringLiteral("Заявка на производство заготовок уже создана!");
const QString kNoBlankProcess = QStringLiteral("Нет ТП для производства заготовок!");
const QString kPurchaseRequestExists = QStringLiteral("Заявка на закупку МТР уже создана!");
const QString kPaintShort = QStringLiteral("Не хватает краски для производства! Создать заявку на закупку?");
const QString kNoPerson = QStringLiteral("Нет данных о работнике!");

// What a raised document holds, in one line: "number|quantity|item|unit".
constexpr const char* kRaisedPurchaseRequest =
    R"sql(select pd.id || '|' || ps.cnt || '|' || trim(ii.marka) || '|' || coalesce(trim(m.s_identification), '') from stk_purchase.purchase_doc pd join stk_purchase.purchase_spec ps on ps.id_purchase_doc = pd.id join cmn_inventory_items.inventory_items ii on ii.id = ps.id_gds left join cmn_msm.msm m on m.id = ii.id_msm where pd.id_app_spec = :line order by pd.id desc, ps.id limit 1)sql";
// The same one-line shape for a blanks order: the newest manufacturing order raised from the line,
// with its first spec row.
constexpr const char* kRaisedBlanksOrder =
    R"sql(select ad.id || '|' || as1.cnt || '|' || trim(ii.marka) || '|' || coalesce(trim(m.s_identification), '') from mnf_app.app_doc ad join mnf_app.app_spec as1 on as1.id_app_doc = ad.id join cmn_inventory_items.inventory_items ii on ii.id = as1.id_ii left join cmn_msm.msm m on m.id = ii.id_msm where ad.id_app_spec = :line order by ad.id desc, as1.id limit 1)sql";

// "Создана заявка на закупку № 15: Труба профильная 40х20х2 — 60 м."
QString raisedText(bool blanks, qint64 lineId)
{
    // Splits the one text the query returns on '|' into number, quantity, item and unit.
    const QStringList parts =
        platform::db::scalar(dataModule->connection, QString::fromLatin1(blanks ? kRaisedBlanksOrder : kRaisedPurchaseRequest),
                             {{"line", lineId}})
            .toString()
            .split(QLatin1Char('|'));
    // Fewer than four parts yields an empty text, which raiseForShortfall takes as nothing to
    // show.
    if (parts.size() < 4)
        return {};
    const QString what = blanks ? QStringLiteral("Создана заявка на производство заготовок № %1: %2 — %3")
                                : QStringLiteral("Создана заявка на закупку № %1: %2 — %3");
    // The quantity is formatted as a quantity and followed by the unit; trimming means a missing
    // unit leaves no trailing space.
    const QString amount =
        (platform::ui::formatNumber(parts[1], platform::ui::NumberFormat::Quantity) + QLatin1Char(' ') + parts[3]).trimmed();
    return what.arg(parts[0], parts[2], amount) + QLatin1Char('.');
}
// The confirmation for clearWorks, asked with "Нет" as the default.
const QString kClearWorks = QStringLiteral(
    "Очистить работы по строке? Все записи о работах по ней будут удалены, материал вернётся на склад и в резерв.");

} // namespace

// The list's SQL is set once; showProductionOrders opens and closes the list around each modal
// showing.
ProductionOrderLines::ProductionOrderLines(QWidget* parent)
    : Screen(parent, ui::WindowVariant::CentreDesktop), orderLines(dataModule->connection)
{
    setObjectName(QStringLiteral("Form55"));
    setWindowTitle(QStringLiteral("Заявки в производство (55)"));
    orderLines.setSql(kLines);

    platform::ui::GridColumn unit{"msm_s_caption", "Ед. изм.", 60};
    unit.alignment = Qt::AlignCenter;
    linesGrid = new platform::ui::Grid(&orderLines, {
        {"ii_s_caption", "Изделие", 220},
        {"id_app_doc", "Заявка", 60},
        {"ad_id_app_doc", "Основание", 75},
        {"done", "Готово", 60},
        {"cnt_done", "Сделать", 65},
        unit,
        {"yesno", "Резерв", 55},
        {"ral_s_caption", "Краска", 80},
        {"ral_need", "Потреб. краски", 110},
        {"stk_ral", "Склад краска", 100},
        {"gds_s_caption", "ТМЦ", 190},
        {"gds_need", "Потреб. ТМЦ", 100},
        {"stk_gds", "Склад ТМЦ", 90},
        {"yesno_stk", "Принято", 70}});

    toStockButton = new QPushButton(QStringLiteral("На склад"));
    clearWorksButton = new QPushButton(QStringLiteral("Очистить работы"));
    ui::buildWorkListScreen(*this, linesGrid, QSize(1380, 600), {toStockButton, clearWorksButton}, {searchBox, exitButton});
    // Hidden by default; only showProductionOrdersWithCleaning shows it, and it hides it again on
    // leaving.
    clearWorksButton->hide();

    connectHandler(linesGrid, &platform::ui::Grid::rowDoubleClicked, this, &ProductionOrderLines::launchLine);
    connectHandler(toStockButton, &QPushButton::clicked, this, &ProductionOrderLines::addInHouseOrder);
    connectHandler(clearWorksButton, &QPushButton::clicked, this, &ProductionOrderLines::clearWorks);
}

// Reads the current row's needs and stocks. A nonzero id_type_gds marks the material as a blank,
// which decides between a blanks order and a purchase request.
movements::LineNeeds ProductionOrderLines::needsOfCurrentLine() const
{
    movements::LineNeeds n;
    n.materialNeed = orderLines.field("gds_need").asNumber();
    n.materialStock = orderLines.field("stk_gds").asNumber();
    n.paintNeed = orderLines.field("ral_need").asNumber();
    n.paintStock = orderLines.field("stk_ral").asNumber();
    n.paint = orderLines.field("id_ral").asInt64();
    n.materialIsBlank = orderLines.field("id_type_gds").asInt() != 0;
    return n;
}

void ProductionOrderLines::launchLine()
{
    if (!orderLines.active() || orderLines.isEmpty())
        return;
    // A line already accepted into work is refused before any check of stock.
    if (orderLines.field("accept").asBool()) {
        Prompter::error(kErrorTitle, movements::refusalMessage(ReservationOutcome::AlreadyInWork));
        return;
    }
    const qint64 line = orderLines.field("id").asInt64();
    const movements::LineNeeds needs = needsOfCurrentLine();
    // The listed figures are checked first, so a shortfall needs no server call to reserve.
    if (!needs.suffices()) {
        raiseForShortfall(line, needs);
        return;
    }
    platform::ui::BusyCursor busy;
    // Reserves the line on the server; the result may carry fresh needs when stock changed since
    // the list was read.
    const movements::Reservation r = movements::reserveLine(dataModule->connection, line, {{&orderLines}});
    if (r.outcome == ReservationOutcome::Short) {
        // The stores changed since the list was read: what is short now decides.
        raiseForShortfall(line, r.needs);
        return;
    }
    // Any outcome with a refusal text is shown. Only AlreadyInWork and LineGone also reread the
    // list, because the row no longer matches the server.
    if (const QString refusal = movements::refusalMessage(r.outcome); !refusal.isEmpty())
        Prompter::error(kErrorTitle, refusal);
    if (r.outcome == ReservationOutcome::AlreadyInWork || r.outcome == ReservationOutcome::LineGone)
        ui::refresh(orderLines);
}

void ProductionOrderLines::raiseForShortfall(qint64 lineId, const movements::LineNeeds& needs)
{
    // Set only for a purchase request; it alone closes the screen at the end and tells the
    // purchase list to reread.
    bool requestRaised = false;
    QString raised;
    // Only a material shortfall raises a document; a paint shortfall alone gets only the message
    // below.
    if (needs.materialShortfall() > platform::db::Decimal(0)) {
        platform::ui::BusyCursor busy;
        const bool blanks = needs.materialIsBlank;
        const RaiseOutcome outcome = blanks ? movements::raiseBlanksOrder(dataModule->connection, lineId, {{&orderLines}})
                                            : movements::raisePurchaseRequest(dataModule->connection, lineId);
        switch (outcome) {
        case RaiseOutcome::Raised:
            requestRaised = !blanks;
            // The order for blanks is listed too (newest first, above the line): the line stays current.
            if (blanks)
                orderLines.locate("id", lineId);
            // Read back after raising, so the user is told the document's number, item and amount.
            raised = raisedText(blanks, lineId);
            break;
        case RaiseOutcome::AlreadyRaised:
            // A document raised before for this line is not raised again; the message names which
            // kind it was.
            Prompter::error(kErrorTitle, blanks ? kBlanksOrderExists : kPurchaseRequestExists);
            break;
        case RaiseOutcome::NoBlankProcess:
            Prompter::error(kErrorTitle, kNoBlankProcess);
            break;
        // The line went into work meanwhile, so it is refused and the list is reread.
        case RaiseOutcome::AlreadyInWork:
            Prompter::error(kErrorTitle, movements::refusalMessage(ReservationOutcome::AlreadyInWork));
            ui::refresh(orderLines);
            break;
        // A product with no process cannot be put into work, so the reservation's refusal text is
        // reused.
        case RaiseOutcome::NoProcess:
            Prompter::error(kErrorTitle, movements::refusalMessage(ReservationOutcome::NoProcess));
            break;
        case RaiseOutcome::NotShort: // stock came in meanwhile: the list shows it
        case RaiseOutcome::LineGone:
            ui::refresh(orderLines);
            break;
        }
        // The purchase request list reads its requests again.
        if (requestRaised && ui::pickers().purchaseRequestsChanged)
            ui::pickers().purchaseRequestsChanged();
    }
    // The raised message comes first, then the paint message when paint is short as well, so both
    // shortfalls are reported in one launch.
    if (!raised.isEmpty())
        Prompter::information(platform::ui::kInformationTitle, raised);
    if (needs.paintShortfall() > platform::db::Decimal(0))
        Prompter::error(kErrorTitle, kPaintShort);
    // Closes the screen after a purchase request, with mrCancel as the result.
    if (requestRaised)
        closeModal(platform::ui::mrCancel);
}

void ProductionOrderLines::addInHouseOrder()
{
    // personId 0 means no worker is tied to the login, and the order needs one as its person.
    if (ui::session().personId == 0) {
        Prompter::warning(platform::ui::kWarningTitle, kNoPerson);
        return;
    }
    platform::db::execute(dataModule->connection, QString::fromLatin1(kInHouseOrder),
                          {{"person", ui::session().personId}, {"today", QDate::currentDate()}, {"user", ui::session().userId}});
}

void ProductionOrderLines::clearWorks()
{
    // Lines received into stock (accept_stock 2, shown as "Принято" "Да") are left untouched, as
    // is an empty or closed list.
    if (!orderLines.active() || orderLines.isEmpty() || orderLines.field("accept_stock").asInt() == 2)
        return;
    // confirmDestructive makes "Нет" the default, so pressing Enter alone clears nothing.
    if (!Prompter::confirmDestructive(platform::ui::kRequestTitle, kClearWorks))
        return;
    platform::ui::BusyCursor busy;
    // Clears by line id on the server; the outcome decides whether the list needs reading again.
    const movements::WorksCleared cleared =
        movements::clearWorks(dataModule->connection, orderLines.field("id").asInt64(), {{&orderLines}});
    // Received or deleted meanwhile (or not yet issued): nothing cleared; the list shows how it stands.
    if (cleared.outcome != movements::WorksCleared::Outcome::Cleared)
        ui::refresh(orderLines);
}

namespace production {

void showProductionOrders()
{
    ProductionOrderLines& orders = *productionOrderLines;
    // Opened before the modal loop; the scope guard closes it on any exit, an exception included.
    orders.orderLines.open();
    const auto close = qScopeGuard([&orders] { orders.orderLines.close(); });
    orders.showModal();
}

void showProductionOrdersWithCleaning()
{
    ProductionOrderLines& orders = *productionOrderLines;
    // Enabled only for sessions with plantWork, but shown either way, so other users see it
    // disabled.
    orders.clearWorksButton->setEnabled(ui::session().plantWork());
    orders.clearWorksButton->show();
    // The guard hides the button after the screen closes, so a later plain showProductionOrders
    // does not show it.
    const auto hide = qScopeGuard([&orders] { orders.clearWorksButton->hide(); });
    showProductionOrders();
}

} // namespace production

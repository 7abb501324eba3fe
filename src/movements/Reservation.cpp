#include "movements/Reservation.h"

#include "movements/LineCover.h"
#include "movements/StockRows.h"

#include <memory>
#include <optional>

namespace movements {

using platform::db::Decimal;
using platform::db::Params;
using platform::db::Result;
using platform::db::UnitOfWork;

namespace {

// The order line, locked: it is launched once, and raises one order or request.
constexpr const char* kLockLine =
    R"sql(select as1.accept, as1.id_app_doc from mnf_app.app_spec as1 where as1.id = :line for update)sql";

// The line's figures as the production lists show them (movements/LineCover.h, summed over the
// stock rows of its materials and of its paint, locked in the order of their ids): the needs and
// the stock that covers them, the material of the product's first process, its kind and unit cost,
// the paint's unit cost.
const QString kLineFigures = QStringLiteral(R"sql(with line as (
  select as1.id_ii, as1.cnt, as1.id_ral from mnf_app.app_spec as1 where as1.id = :line),
materials as (
  select pt.id_gds from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = (select id_ii from line)),
held as (
  select s.id, s.id_ii, s.count, s.price from stk_stocks.stock s
  where s.id_ii in (select id_gds from materials) or s.id_ii = (select id_ral from line)
  order by s.id for update),
process as (
  select pt.id_gds from mnf_proc_tech.proc_tech pt
  where pt.id_inventory_items = (select id_ii from line) order by pt.id limit 1)
select %1 as gds_need, %2 as ral_need,
  coalesce(gs.stk_gds, 0) as stk_gds, coalesce(rs.stk_ral, 0) as stk_ral,
  line.id_ral, p.id_gds, coalesce(m.id_type, 0) as id_type_gds,
  (select h.price from held h where h.id_ii = p.id_gds order by h.id limit 1) as gds_price,
  (select h.price from held h where h.id_ii = line.id_ral order by h.id limit 1) as ral_price
from line join cmn_inventory_items.inventory_items ii on ii.id = line.id_ii
left join process p on true
left join cmn_inventory_items.inventory_items m on m.id = p.id_gds
left join %3 gs on gs.id_inventory_items = line.id_ii
left join %4 rs on rs.id_ii = line.id_ral)sql")
    .arg(linecover::materialNeed("ii", "line"), linecover::paintNeed("ii", "line"), linecover::materialCover("held"),
         linecover::paintCover("held"));

constexpr const char* kInsertIssueLine =
    R"sql(INSERT INTO stk_stocks.spec_out(id_gds, id_stock_out, cnt_gds, price, d_datetime, accept, id_app_doc, id_app_spec) VALUES(:id_gds, 0, :cnt_gds, :price, now()::t_datetime, false, :id_app_doc, :line))sql";
constexpr const char* kLineAccepted = R"sql(UPDATE mnf_app.app_spec SET accept=true, state=1 WHERE id=:line)sql";
constexpr const char* kBlanksOrderRaised =
    R"sql(select exists (select 1 from mnf_app.app_doc ad where ad.id_app_spec = :line) as raised)sql";
constexpr const char* kPurchaseRequestRaised =
    R"sql(select exists (select 1 from stk_purchase.purchase_doc pd where pd.id_app_spec = :line) as raised)sql";

// The blank (the material of the product's first process): the material of its own first process
// and its unit cost; no row when the blank has no process.
constexpr const char* kBlank = R"sql(with blank as (
  select pt.id_gds as id from mnf_proc_tech.proc_tech pt
  where pt.id_inventory_items = (select id_ii from mnf_app.app_spec where id = :line) order by pt.id limit 1)
select bp.id_gds as blank_material, bi.cost_price
from blank join mnf_proc_tech.proc_tech bp on bp.id_inventory_items = blank.id
join cmn_inventory_items.inventory_items bi on bi.id = blank.id
order by bp.id limit 1)sql";

// The new order takes the counterparty, the person and the dates of the line's order (as dates)
// and names that order and the line as its origin; its one line is the blank for the shortfall.
constexpr const char* kInsertBlanksOrder = R"sql(with doc as (
  INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out, id_app_doc, id_app_spec)
  select ad.id_jur_person, ad.id_person, ad.d_mnf, ad.d_out, as1.id_app_doc, as1.id
  from mnf_app.app_spec as1 join mnf_app.app_doc ad on ad.id = as1.id_app_doc where as1.id = :line
  returning id)
INSERT INTO mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price, cost_price)
select :blank::numeric, :cnt::numeric, doc.id, 0, :blank_material::numeric, 0, :cost_price::numeric from doc)sql";

// The request of the person of the line's order, delivered on its production date.
constexpr const char* kInsertPurchaseRequest = R"sql(with doc as (
  INSERT INTO stk_purchase.purchase_doc(id_person, d_in, id_app_doc, id_app_spec)
  select ad.id_person, ad.d_mnf, as1.id_app_doc, as1.id
  from mnf_app.app_spec as1 join mnf_app.app_doc ad on ad.id = as1.id_app_doc where as1.id = :line
  returning id)
INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc)
select :material::numeric, :cnt::numeric, doc.id from doc)sql";

LineNeeds needsOf(const Result& figures)
{
    LineNeeds n;
    n.materialNeed = figures.number(0, "gds_need");
    n.materialStock = figures.number(0, "stk_gds");
    n.paintNeed = figures.number(0, "ral_need");
    n.paintStock = figures.number(0, "stk_ral");
    n.paint = figures.integer(0, "id_ral");
    n.materialIsBlank = figures.integer(0, "id_type_gds") != 0;
    return n;
}

// A value, or NULL when the figure is NULL (a material without stock rows has no unit cost).
platform::db::Value numberOrNull(const Result& r, const char* name)
{
    return r.isNull(0, name) ? platform::db::Value() : platform::db::Value(r.number(0, name));
}

// The line locked and its figures read, queued for round trip 1.
struct LockedLine {
    std::shared_ptr<const Result> line;
    std::shared_ptr<const Result> figures;
};

LockedLine lockLine(UnitOfWork& work, const Params& line)
{
    return {work.query(kLockLine, line), work.query(kLineFigures, line)};
}

// Why a shortfall is not to be raised, checked under the lock by both raisings; nothing when it is.
std::optional<RaiseOutcome> refusedRaise(const LockedLine& locked)
{
    if (locked.line->empty() || locked.figures->empty())
        return RaiseOutcome::LineGone;
    if (locked.line->boolean(0, "accept"))
        return RaiseOutcome::AlreadyInWork;
    if (locked.figures->isNull(0, "id_gds"))
        return RaiseOutcome::NoProcess;
    if (needsOf(*locked.figures).materialShortfall() <= Decimal(0))
        return RaiseOutcome::NotShort;
    return std::nullopt;
}

} // namespace

Reservation reserveLine(platform::db::Connection& connection, qint64 lineId, const platform::db::Reopens& reopen)
{
    const Params line{{QStringLiteral("line"), lineId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        const LockedLine locked = lockLine(work, line);
        work.send();
        Reservation r;
        if (locked.line->empty() || locked.figures->empty())
            return r;
        const Result& figures = *locked.figures;
        r.needs = needsOf(figures);
        const LineNeeds& n = r.needs;
        if (locked.line->boolean(0, "accept"))
            r.outcome = ReservationOutcome::AlreadyInWork;
        else if (!n.suffices())
            r.outcome = ReservationOutcome::Short;
        else if (n.materialNeed.isZero())
            r.outcome = ReservationOutcome::NoMaterialNeed;
        else if (n.paintNeed.isZero() && n.paint != 0)
            r.outcome = ReservationOutcome::NoPaintNeed;
        else if (figures.isNull(0, "id_gds")) // (the stock of a product without process is 0: short before this)
            r.outcome = ReservationOutcome::NoProcess;
        if (r.outcome != ReservationOutcome::LineGone)
            return r;

        const qint64 material = figures.integer(0, "id_gds");
        const qint64 order = locked.line->integer(0, "id_app_doc");
        work.exec(kInsertIssueLine, {{"id_gds", material}, {"cnt_gds", n.materialNeed},
                                     {"price", numberOrNull(figures, "gds_price")}, {"id_app_doc", order}, {"line", lineId}});
        if (n.paint > 0)
            work.exec(kInsertIssueLine, {{"id_gds", n.paint}, {"cnt_gds", n.paintNeed},
                                         {"price", numberOrNull(figures, "ral_price")}, {"id_app_doc", order}, {"line", lineId}});
        work.exec(kLineAccepted, line);
        work.exec(stockrows::kReserve, {{"q", n.materialNeed}, {"item", material}, {"order", order}, {"line", lineId}});
        if (n.paint > 0)
            work.exec(stockrows::kReserve, {{"q", n.paintNeed}, {"item", n.paint}, {"order", order}, {"line", lineId}});
        work.reopen(reopen);
        work.commit();
        r.outcome = ReservationOutcome::Reserved;
        return r;
    });
}

QString refusalMessage(ReservationOutcome outcome)
{
    switch (outcome) {
    case ReservationOutcome::AlreadyInWork:
        return QStringLiteral("Позиция уже в работе!");
    case ReservationOutcome::NoMaterialNeed:
        return QStringLiteral("Потребность ТМЦ не может быть 0!");
    case ReservationOutcome::NoPaintNeed:
        return QStringLiteral("Потребность краски не может быть 0!");
    case ReservationOutcome::NoProcess:
        return QStringLiteral("Техпроцесс не найден!");
    case ReservationOutcome::Reserved:
    case ReservationOutcome::Short:
    case ReservationOutcome::LineGone:
        break;
    }
    return {};
}

RaiseOutcome raiseBlanksOrder(platform::db::Connection& connection, qint64 lineId, const platform::db::Reopens& reopen)
{
    const Params line{{QStringLiteral("line"), lineId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        const LockedLine locked = lockLine(work, line);
        const auto raised = work.query(kBlanksOrderRaised, line);
        const auto blank = work.query(kBlank, line);
        work.send();
        if (const auto refused = refusedRaise(locked))
            return *refused;
        if (raised->boolean(0, "raised"))
            return RaiseOutcome::AlreadyRaised;
        if (blank->empty())
            return RaiseOutcome::NoBlankProcess;
        const Result& figures = *locked.figures;
        work.exec(kInsertBlanksOrder, {{"line", lineId}, {"blank", figures.integer(0, "id_gds")},
                                       {"cnt", needsOf(figures).materialShortfall()},
                                       {"blank_material", blank->integer(0, "blank_material")},
                                       {"cost_price", blank->number(0, "cost_price")}});
        work.reopen(reopen);
        work.commit();
        return RaiseOutcome::Raised;
    });
}

RaiseOutcome raisePurchaseRequest(platform::db::Connection& connection, qint64 lineId,
                                  const platform::db::Reopens& reopen)
{
    const Params line{{QStringLiteral("line"), lineId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        const LockedLine locked = lockLine(work, line);
        const auto raised = work.query(kPurchaseRequestRaised, line);
        work.send();
        if (const auto refused = refusedRaise(locked))
            return *refused;
        if (raised->boolean(0, "raised"))
            return RaiseOutcome::AlreadyRaised;
        const Result& figures = *locked.figures;
        work.exec(kInsertPurchaseRequest, {{"line", lineId}, {"material", figures.integer(0, "id_gds")},
                                           {"cnt", needsOf(figures).materialShortfall()}});
        work.reopen(reopen);
        work.commit();
        return RaiseOutcome::Raised;
    });
}

} // namespace movements

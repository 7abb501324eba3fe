// One simulated workstation: a random mix of the plant's actions through the movements the
// screens call, aimed at the same few lines and items as the other workstations.
#include "Soak.h"

#include "movements/CustomerOrders.h"
#include "movements/FinishedReceipt.h"
#include "movements/Issue.h"
#include "movements/RawReceipt.h"
#include "movements/ReceiptOrders.h"
#include "movements/Reservation.h"
#include "movements/WorkRecord.h"
#include "platform/db/Decimal.h"
#include "platform/db/Error.h"
#include "platform/db/Result.h"
#include "platform/db/UnitOfWork.h"

#include <QDate>
#include <QThread>
#include <functional>
#include <optional>

namespace soak {

using platform::db::Connection;
using platform::db::DbError;
using platform::db::Decimal;
using platform::db::Result;
using platform::db::UnitOfWork;
using platform::db::Value;

namespace {

// ---- What the workstation reads to pick its targets (cheap, outside any transaction) ----

constexpr const char* kSession = "select pg_backend_pid() as pid";
// set_config with false as its third argument sets lock_timeout for the whole session, not only
// the transaction. It is sent again before every action, so a reopened connection gets it back.
// The value is a string such as "3s".
constexpr const char* kSessionWithTimeout = "select pg_backend_pid() as pid, set_config('lock_timeout', $1, false)";

// Only items with at least one proc_tech row are returned. Their material is the id_gds of the
// proc_tech row with the lowest id, and painted comes from ral.
constexpr const char* kProducts = R"sql(select ii.id, ii.ral, ii.cost_price,
  (select pt.id_gds from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id order by pt.id limit 1) as material
from cmn_inventory_items.inventory_items ii
where ii.id_type = 2 and exists (select 1 from mnf_proc_tech.proc_tech pt where pt.id_inventory_items = ii.id)
order by ii.id)sql";
// The raw catalogue (types 0 and 3) is read once at the start, with its unit and cost, and used
// for receipts and purchase requests.
constexpr const char* kRawItems = R"sql(select id, id_msm, cost_price from cmn_inventory_items.inventory_items where id_type in (0, 3) order by id)sql";

// The hot few: the candidates nearest the head of the queue, one of them at random.
constexpr const char* kNewLine = R"sql(select id from (select a.id from mnf_app.app_spec a where a.state = 0
  order by a.id limit 6) x order by random() limit 1)sql";
// Any new line: the head of the queue may be short for a long while (its blanks are still made).
constexpr const char* kAnyNewLine = R"sql(select a.id from mnf_app.app_spec a where a.state = 0 order by random() limit 1)sql";
// Takes only orders made during this run ($1 is the largest app_doc id at the start) that have no
// line outside state 0, which includes orders with no lines yet. It takes one of the four newest
// at random.
constexpr const char* kOpenOrder = R"sql(select id from (select d.id from mnf_app.app_doc d
  where d.id > $1 and not exists (select 1 from mnf_app.app_spec a where a.id_app_doc = d.id and a.state <> 0)
  order by d.id desc limit 4) x order by random() limit 1)sql";
// Takes one of the six lowest unaccepted spec_out lines that have no store yet, with a random
// store holding stock of that item. The store is null when no stock row exists, and chooseStore
// then uses 5.
constexpr const char* kIssueLineWithoutStore = R"sql(select x.id,
  (select s.id_stock from stk_stocks.stock s where s.id_ii = x.id_gds order by random() limit 1) as store
from (select so.id, so.id_gds from stk_stocks.spec_out so where not so.accept and so.id_stock_out = 0
      order by so.id limit 6) x order by random() limit 1)sql";
// Mostly lines whose product has operations to do: the others stay refused for ever ("Нет опреаций!").
// Paint lines (nomenclature kind 7) are never issued on their own: the issue screen ignores them.
constexpr const char* kIssueLineWithStore = R"sql(select id from (select so.id from stk_stocks.spec_out so
  join cmn_inventory_items.inventory_items ii on ii.id = so.id_gds
  where not so.accept and so.id_stock_out <> 0 and ii.id_nom <> 7
    and ($1 or exists (select 1 from mnf_app.app_spec a join mnf_proc_tech.proc_tech pt on pt.id_inventory_items = a.id_ii
                       join mnf_operation.operation o on o.id_proc_tech = pt.id where a.id = so.id_app_spec))
  order by so.id limit 6) x order by random() limit 1)sql";
// Takes one of the five newest state-2 lines. The lateral inner join keeps only lines that still
// have an operation with cnt > done and gives the first such operation by orderby. remainder is
// cnt minus done on the line.
constexpr const char* kLineInProduction = R"sql(select x.id, x.remainder, t.operation_id from
  (select a.id, a.cnt - a.done as remainder from mnf_app.app_spec a where a.state = 2 order by a.id desc limit 5) x
  join lateral (select t.operation_id from mnf_proc_tech.tp_operation t where t.app_spec_id = x.id and t.cnt > t.done
                order by t.orderby limit 1) t on true
order by random() limit 1)sql";
// Picks open journal records (ok = 'no') that belong to the same five newest state-2 lines that
// recordWork aims at, so the two actions collide.
constexpr const char* kOpenRecord = R"sql(select s.id, s.w_id from accounts_dep.smena s
where s.ok = 'no' and s.id_doc_item in (select a.id from mnf_app.app_spec a where a.state = 2 order by a.id desc limit 5)
order by random() limit 1)sql";
// A random brigade row of one journal record; brigade() removes it.
constexpr const char* kBrigadeRow = "select id from accounts_dep.person_temp where id_smena = $1 order by random() limit 1";
// Only lines made during this run, in state 2 or 3, whose accept_stock is not 2.
constexpr const char* kLineToClear = R"sql(select id from mnf_app.app_spec
where state in (2, 3) and accept_stock <> 2 and id > $1 order by random() limit 1)sql";
// Picks unaccepted receipt lines not tied to an app_spec line, from the five with the lowest ids.
constexpr const char* kRawLine = R"sql(select id from (select si.id from stk_stocks.spec_in si
  where not si.accept and si.id_app_spec is null order by si.id limit 5) x order by random() limit 1)sql";
// Ordering by state first puts state-0 lines ahead of state-1 lines among the five picked. Only
// state-0 lines can later be moved by kMoveLine.
constexpr const char* kRequestLine = R"sql(select id, gds_price from (select ps.id, ps.gds_price from stk_purchase.purchase_spec ps
  where ps.state in (0, 1) order by ps.state, ps.id limit 5) x order by random() limit 1)sql";
// Up to three lines in state 1, lowest ids first, all handed to one copy call.
constexpr const char* kBoughtLines = R"sql(select id from stk_purchase.purchase_spec where state = 1 order by id limit 3)sql";
// Gives the newest department-5 receipt order made during this run, or nothing if this run has
// made none.
constexpr const char* kRawOrder = R"sql(select id from stk_stocks.stock_in where id_department = 5 and id > $1
order by id desc limit 1)sql";
// Picks two random lines among the four lowest that are in state 3 with accept_stock 0, so
// workstations often pick the same ones.
constexpr const char* kProducedLines = R"sql(select id from (select a.id from mnf_app.app_spec a
  where a.state = 3 and a.accept_stock = 0 order by a.id limit 4) x order by random() limit 2)sql";
// Marked lines of blanks (type 1) or of finished products, and the newest order of their store.
constexpr const char* kMarkedLines = R"sql(select a.id from mnf_app.app_spec a join cmn_inventory_items.inventory_items ii on ii.id = a.id_ii
where a.state = 3 and a.accept_stock = 1 and (ii.id_type = 1) = $1 order by a.id limit 3)sql";
// Gives the newest receipt order of the given department ($1) made during this run ($2 is the
// start id).
constexpr const char* kFinishedOrder = R"sql(select id from stk_stocks.stock_in where id_department = $1 and id > $2
order by id desc limit 1)sql";
// Not limited to this run: any marked line may be unmarked.
constexpr const char* kMarkedLine = "select id from mnf_app.app_spec where accept_stock = 1 order by random() limit 1";
// Only orders made during this run can be picked for deletion; rows with ids up to the start id
// are never touched.
constexpr const char* kSoakOrder = "select id from mnf_app.app_doc where id > $1 order by random() limit 1";
// Likewise limited to receipt orders with ids above the start id.
constexpr const char* kSoakReceiptOrder = "select id from stk_stocks.stock_in where id > $1 order by random() limit 1";
// A new line of a customer order (the lines of orders production raised stay: their order is
// deleted whole or not at all, so a raised order always has its line).
constexpr const char* kSoakNewLine = R"sql(select a.id from mnf_app.app_spec a join mnf_app.app_doc d on d.id = a.id_app_doc
where a.state = 0 and a.id > $1 and d.id_app_spec is null
order by random() limit 1)sql";
// coalesce turns an empty table's null max into 0, so every id compares above the start. Rows with
// larger ids are treated as made during the run.
constexpr const char* kStartIds = R"sql(select coalesce((select max(id) from mnf_app.app_doc), 0) as app_doc,
  coalesce((select max(id) from mnf_app.app_spec), 0) as app_spec, coalesce((select max(id) from stk_stocks.stock_in), 0) as stock_in)sql";

// ---- What the screens write themselves (a document's header, a purchase line's state) ----

constexpr const char* kInsertOrder = R"sql(INSERT INTO mnf_app.app_doc(id_jur_person, id_person, d_mnf, d_out)
VALUES(:id_jur_person, :id_person, :d_mnf, :d_out) returning id)sql";
// Returns the new header id. The receipt lines and postFinished need it.
constexpr const char* kInsertReceiptOrder = R"sql(INSERT INTO stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department)
VALUES(:date_in, '0', :id_jur_pers, :id_department) returning id)sql";
// Inserted in the same unit of work as its header, with the header's returned id in id_stock_in.
constexpr const char* kInsertReceiptLine = R"sql(INSERT INTO stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price)
VALUES(:id_gds, :id_stock_in, :id_msm, :cnt_gds, :price))sql";
// Returns the request id that kInsertRequestLine refers to.
constexpr const char* kInsertRequest = R"sql(INSERT INTO stk_purchase.purchase_doc( id_jur_person, id_person, d_in)
VALUES(:id_jur_person, :id_person, :d_in) returning id)sql";
// The line is inserted through a select on its header with FOR KEY SHARE. A header deleted in the
// meantime yields no row and no line, and a locked header cannot be deleted until this transaction
// ends. on conflict drops a second line for the same item in one request, which random item picks
// can produce. The casts give the placeholders their types.
constexpr const char* kInsertRequestLine = R"sql(INSERT INTO stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, gds_price)
SELECT cast(:id_gds as t_id), cast(:cnt as numeric), pd.id, cast(:gds_price as t_money)
FROM stk_purchase.purchase_doc pd WHERE pd.id = :id_purchase_doc FOR KEY SHARE
on conflict (id_purchase_doc, id_gds) do nothing returning id)sql";
// Lines in state 2 keep their price.
constexpr const char* kPriceLine = R"sql(UPDATE stk_purchase.purchase_spec SET gds_price=:gds_price where id=:id and state<>2)sql";
// Moves the line only while it is still in the state the screen showed (:shown) and has a price.
// Zero affected rows means another workstation moved it first.
constexpr const char* kMoveLine =
    R"sql(UPDATE stk_purchase.purchase_spec SET state=:state WHERE id=:id and state=:shown and gds_price<>0)sql";

// A product that has a process, as read by kProducts.
struct Product {
    qint64 id;
    bool painted;
    Decimal cost;
    qint64 material;
};
// A raw item with its unit (id_msm) and cost price, as read by kRawItems.
struct RawItem {
    qint64 id;
    qint64 unit;
    Decimal cost;
};

// Each workstation owns its connection and random generator. It shares only figures_ and its pid
// slot in backends_ with the other workstations.
class Workstation {
public:
    // Only stores its arguments; the connection is opened in run, on the calling thread.
    Workstation(const Options& options, int index, std::uint64_t seed, Figures& figures, Backends& backends)
        : options_(options), index_(index), random_(seed), figures_(figures), backends_(backends)
    {
    }

    // Runs actions until stop is set. Each database or program error is counted, and the loop goes
    // on with the next random action.
    void run(const std::atomic<bool>& stop)
    {
        // Opened once. If the server drops the session, session() sees a new pid on a later
        // action.
        connection_.open(workstationSettings(options_));
        // The start ids are read before any action, so the deletion and clearing queries never
        // reach rows that existed before the run.
        const Result ids = connection_.exec(kStartIds);
        startOrder_ = ids.integer(0, "app_doc");
        startLine_ = ids.integer(0, "app_spec");
        startReceipt_ = ids.integer(0, "stock_in");
        // Both catalogues are read once. Later actions pick from them with random indices.
        const Result products = connection_.exec(kProducts);
        for (int r = 0; r < products.rows(); ++r)
            products_.push_back({products.integer(r, "id"), products.boolean(r, "ral"), products.number(r, "cost_price"),
                                 products.integer(r, "material")});
        const Result raw = connection_.exec(kRawItems);
        for (int r = 0; r < raw.rows(); ++r)
            raw_.push_back({raw.integer(r, "id"), raw.integer(r, "id_msm"), raw.number(r, "cost_price")});

        // Weighted action table with weights summing to 101. Each action runs with probability
        // weight/101, for example recordWork at 20/101, about one action in five.
        const std::vector<std::pair<int, std::function<void()>>> actions = {
            {5, [this] { newOrder(); }},          {4, [this] { addLine(); }},
            {12, [this] { reserve(); }},          {10, [this] { chooseStore(); }},
            {8, [this] { issue(); }},             {20, [this] { recordWork(); }},
            {4, [this] { changeRecord(); }},      {4, [this] { brigade(); }},
            {1, [this] { clearWorks(); }},        {4, [this] { rawReceipt(); }},
            {6, [this] { acceptRaw(); }},         {3, [this] { purchaseLine(); }},
            {3, [this] { copyPurchase(); }},      {2, [this] { newRequest(); }},      {5, [this] { markProduced(); }},
            {5, [this] { postFinished(); }},      {2, [this] { deleteLine(); }},
            {1, [this] { deleteOrder(); }},       {1, [this] { deleteReceiptOrder(); }},
            {1, [this] { unmark(); }},
        };
        // Sum of the weights, 101, the upper bound for the draw below.
        int weights = 0;
        for (const auto& a : actions)
            weights += a.first;
        while (!stop.load()) {
            // Draws a number from 0 to 100 and walks the table, subtracting weights. A draw of 7
            // gives 7 ≥ 5, then 2 < 4, so addLine runs. A draw of 0 gives newOrder, and 100 gives
            // unmark.
            int pick = between(0, weights - 1);
            std::size_t chosen = 0;
            while (pick >= actions[chosen].first)
                pick -= actions[chosen++].first;
            // session() is inside the try, so a lost connection found while reading the pid is
            // counted like any other survived error.
            try {
                session();
                actions[chosen].second();
            } catch (const DbError& e) {
                survived(e);
            } catch (const platform::Error& e) {
                // Program and standard exceptions are recorded as unexpected, and the loop goes
                // on.
                figures_.unexpectedError("ошибка программы", e.message().toStdString());
            } catch (const std::exception& e) {
                figures_.unexpectedError("исключение", e.what());
            }
        }
        // Clears this workstation's slot so faults stop aiming at its pid. It also makes the next
        // session() see no previous pid.
        backends_.pids[std::size_t(index_)].store(0);
    }

private:
    // Both bounds are inclusive, so between(1, 3) can give 1, 2 or 3.
    int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    // chance(10) is true for 10 of the 100 equally likely draws.
    bool chance(int percent) { return between(1, 100) <= percent; }
    void done(const char* kind) { figures_.actions.add(kind); }
    void refused(const std::string& kind) { figures_.refusals.add(kind); }

    // The server process serving this workstation now (the faults aim at it); a new one means the
    // connection was opened again.
    void session()
    {
        // With lockTimeoutSeconds 3, the parameter is "3s". With 0 only the pid is read, and the
        // session keeps its lock_timeout.
        const Result r = options_.lockTimeoutSeconds > 0
            ? connection_.exec(kSessionWithTimeout, {Value(QString::number(options_.lockTimeoutSeconds) + "s")})
            : connection_.exec(kSession);
        const int pid = int(r.integer(0, "pid"));
        // exchange stores the new pid and returns the old one. A reconnect is counted only when a
        // different non-zero pid was seen before, not on the first action.
        const int before = backends_.pids[std::size_t(index_)].exchange(pid);
        if (before != 0 && before != pid)
            ++figures_.reconnects;
    }

    // An error a workstation lives through: it is counted and the workstation goes on.
    void survived(const DbError& e)
    {
        // 55P03 is a lock wait timeout, 57014 a cancelled query, classes 08 and 57P a lost
        // connection, 40P01 a deadlock and 40001 a serialization failure. Each of these becomes a
        // refusal; anything else is reported with the previous error for context.
        const QString state = e.sqlState();
        if (state == "55P03")
            refused("блокировка: истекло время ожидания (55P03)");
        else if (state == "57014")
            refused("запрос отменён (57014)");
        else if (state.startsWith("08") || state.startsWith("57P"))
            refused("соединение потеряно (" + state.toStdString() + ")");
        else if (state == "40P01" || state == "40001")
            refused("столкновение после повторов (" + state.toStdString() + ")");
        else
            figures_.unexpectedError("ошибка сервера " + state.toStdString(),
                                     e.message().toStdString() + " [" + e.statement().left(60).simplified().toStdString()
                                         + "] после: " + lastError_);
        // Updated after the report, so an unexpected error carries the error before it. The
        // message and statement are each cut to 60 characters.
        lastError_ = state.toStdString() + " " + e.message().left(60).toStdString() + " ["
            + e.statement().left(60).simplified().toStdString() + "]";
    }

    // Runs outside any transaction and gives the result only when it has rows. Callers then read
    // row 0 without checking.
    std::optional<Result> pick(const char* sql, const std::vector<Value>& values = {})
    {
        Result r = connection_.exec(sql, values);
        if (r.empty())
            return std::nullopt;
        return r;
    }

    const Product& anyProduct() { return products_[std::size_t(between(0, int(products_.size()) - 1))]; }
    // Workers are drawn as ids 1 to 16. brigade() wraps within the same range.
    int anyPerson() { return between(1, 16); }

    // ---- Customer orders ----

    void newOrder()
    {
        // Both dates are counted from today. d_mnf falls 1 to 10 days ahead and d_out 10 to 20
        // days ahead, so d_out is never before d_mnf.
        const QDate today = QDate::currentDate();
        // The header is committed in its own unit of work before any line is added. The order
        // therefore exists even when every line is refused.
        const qint64 order = platform::db::runAction(connection_, [&](UnitOfWork& work) {
            const auto inserted = work.query(kInsertOrder, {{"id_jur_person", between(2, 7)}, {"id_person", anyPerson()},
                                                            {"d_mnf", today.addDays(between(1, 10))},
                                                            {"d_out", today.addDays(between(10, 20))}});
            work.commit();
            return inserted->integer(0, "id");
        });
        done("заказ: новый");
        // Adds 1 to 3 lines. A repeated random product comes back as SameProduct.
        for (int n = between(1, 3); n > 0; --n)
            addLineTo(order);
    }

    void addLine()
    {
        if (const auto order = pick(kOpenOrder, {Value(startOrder_)}))
            addLineTo(order->integer(0, "id"));
    }

    // Paint is 5 to 8 for painted products and 0 otherwise. The price lies 10 to 500 above cost,
    // so a cost of 100 gives a price from 110 to 600.
    void addLineTo(qint64 order)
    {
        const Product& p = anyProduct();
        movements::NewOrderLine line;
        line.order = order;
        line.product = p.id;
        line.quantity = Decimal(between(1, 6));
        line.paint = p.painted ? between(5, 8) : 0;
        line.material = p.material;
        line.price = p.cost + Decimal(between(10, 500));
        line.cost = p.cost;
        switch (movements::addOrderLine(connection_, line)) {
        case movements::LineAdding::Added:
            done("заказ: строка добавлена");
            break;
        case movements::LineAdding::SameProduct:
            refused("заказ: изделие уже в заказе");
            break;
        case movements::LineAdding::OrderGone:
            refused("заказ: заказ удалён в это время");
            break;
        }
    }

    // ---- Launching ----

    void reserve()
    {
        // Half the time the line comes from the six at the head of the queue, so workstations
        // collide; otherwise it comes from any new line.
        const auto line = pick(chance(50) ? kNewLine : kAnyNewLine);
        if (!line)
            return;
        const qint64 id = line->integer(0, "id");
        const movements::Reservation r = movements::reserveLine(connection_, id);
        using O = movements::ReservationOutcome;
        switch (r.outcome) {
        case O::Reserved: done("запуск: зарезервировано"); return;
        case O::AlreadyInWork: refused("запуск: позиция уже в работе"); return;
        case O::NoMaterialNeed: refused("запуск: потребность ТМЦ 0"); return;
        case O::NoPaintNeed: refused("запуск: потребность краски 0"); return;
        case O::NoProcess: refused("запуск: нет техпроцесса"); return;
        case O::LineGone: refused("запуск: строки нет"); return;
        // Short is the only case that falls through, to the refusal and to raising whatever is
        // missing.
        case O::Short: break;
        }
        refused("запуск: не хватает на складе");
        // A shortfall of 0 or less means the material is covered.
        if (r.needs.materialShortfall() <= Decimal(0))
            return; // only the paint is short: the stores wait for a receipt
        // A blank material gets a blanks order; any other material gets a purchase request.
        const movements::RaiseOutcome raised = r.needs.materialIsBlank ? movements::raiseBlanksOrder(connection_, id)
                                                                       : movements::raisePurchaseRequest(connection_, id);
        const std::string what = r.needs.materialIsBlank ? "заказ заготовок" : "заявка на закупку";
        using R = movements::RaiseOutcome;
        switch (raised) {
        // done() takes only a const char*, so the composed label goes to figures_ directly.
        case R::Raised: figures_.actions.add("запуск: " + what); return;
        case R::AlreadyRaised: refused(what + ": уже создана"); return;
        case R::NoBlankProcess: refused(what + ": нет ТП заготовки"); return;
        case R::AlreadyInWork: refused(what + ": позиция уже в работе"); return;
        case R::NotShort: refused(what + ": уже хватает"); return;
        case R::NoProcess: refused(what + ": нет техпроцесса"); return;
        case R::LineGone: refused(what + ": строки нет"); return;
        }
    }

    // ---- Issue ----

    void chooseStore()
    {
        const auto line = pick(kIssueLineWithoutStore);
        if (!line)
            return;
        // A line whose item has no stock row gets store 5.
        const qint64 store = line->isNull(0, "store") ? 5 : line->integer(0, "store");
        using S = movements::StoreChoice;
        switch (movements::chooseIssueStore(connection_, line->integer(0, "id"), store)) {
        case S::Chosen: done("выдача: склад выбран"); return;
        case S::ShortReserve: refused("выдача: резерва склада не хватает"); return;
        case S::AlreadyIssued: refused("выдача: уже выдано"); return;
        case S::LineGone: refused("выдача: строки нет"); return;
        }
    }

    void issue()
    {
        // In 10% of picks the operations filter is off, so lines without operations are still
        // tried and come back as NoOperations.
        const auto line = pick(kIssueLineWithStore, {Value(chance(10))});
        if (!line)
            return;
        using I = movements::IssueOutcome;
        switch (movements::issueLine(connection_, line->integer(0, "id"))) {
        case I::Issued: done("выдача: выдано в производство"); return;
        case I::AlreadyIssued: refused("выдача: уже выдано"); return;
        case I::NoStore: refused("выдача: склад не указан"); return;
        case I::NoPaintStore: refused("выдача: склад краски не указан"); return;
        case I::NoOperations: refused("выдача: нет операций"); return;
        case I::LineGone: refused("выдача: строки нет"); return;
        }
    }

    // ---- The production journal ----

    void recordWork()
    {
        const auto line = pick(kLineInProduction);
        if (!line)
            return;
        // A remainder not representable as int64 is taken as 1.
        const int remainder = int(line->number(0, "remainder").toInt64().value_or(1));
        movements::Work w;
        w.lineId = line->integer(0, "id");
        w.operationId = line->integer(0, "operation_id");
        w.workerId = anyPerson();
        // In 10% of cases one more than the remainder is asked, to provoke a refusal. Otherwise 1
        // to min(remainder, 8) is used: remainder 3 gives 1 to 3. max keeps the bound at least 1
        // when the remainder is 0 or less.
        w.quantity = Decimal(chance(10) ? remainder + 1 : between(1, std::max(1, std::min(remainder, 8))));
        w.defects = chance(10) ? 1 : 0;
        w.hours = between(1, 8);
        // The date falls 0 to 20 days back and the shift is 1 to 4.
        w.date = QDate::currentDate().addDays(-between(0, 20));
        w.shift = between(1, 4);
        // Every outcome other than Recorded is counted under one refusal label.
        if (movements::recordWork(connection_, w).outcome == movements::WorkRecorded::Outcome::Recorded)
            done("журнал: работа записана");
        else
            refused("журнал: больше, чем нужно");
    }

    void changeRecord()
    {
        const auto record = pick(kOpenRecord);
        if (!record)
            return;
        using C = movements::RecordChange;
        // Sets a random worker and 1 to 8 hours on the picked record.
        switch (movements::changeRecord(connection_, record->integer(0, "id"), anyPerson(), between(1, 8))) {
        case C::Changed: done("журнал: запись изменена"); return;
        case C::NotInProduction: refused("журнал: строка не в производстве"); return;
        case C::Accepted: refused("журнал: запись принята"); return;
        case C::Gone: refused("журнал: записи нет"); return;
        }
    }

    void brigade()
    {
        const auto record = pick(kOpenRecord);
        if (!record)
            return;
        const qint64 id = record->integer(0, "id");
        for (int n = between(1, 2); n > 0; --n) {
            int person = anyPerson();
            // The record's own worker is never added. person % 16 + 1 takes the next id and wraps
            // 16 to 1, so worker 5 becomes 6.
            if (person == record->integer(0, "w_id"))
                person = person % 16 + 1;
            // The result is not checked; each call counts as done.
            movements::addBrigadeMember(connection_, id, person);
            done("бригада: участник добавлен");
        }
        // The draw splits 70% divide among the brigade, 15% remove one member and then drop, 15%
        // drop only.
        const int what = between(1, 100);
        if (what <= 70) {
            movements::divideAmongBrigade(connection_, id);
            done("бригада: разделено");
        } else if (what <= 85) {
            // The member row may be gone already; dropping the brigade then still happens.
            if (const auto member = pick(kBrigadeRow, {Value(id)})) {
                movements::removeBrigadeMember(connection_, member->integer(0, "id"));
                done("бригада: участник удалён");
            }
            movements::dropBrigade(connection_, id);
            done("бригада: сброшена");
        } else {
            movements::dropBrigade(connection_, id);
            done("бригада: сброшена");
        }
    }

    void clearWorks()
    {
        // Only lines made during this run are cleared.
        const auto line = pick(kLineToClear, {Value(startLine_)});
        if (!line)
            return;
        using W = movements::WorksCleared::Outcome;
        switch (movements::clearWorks(connection_, line->integer(0, "id")).outcome) {
        case W::Cleared: done("журнал: работы очищены"); return;
        case W::Received: refused("журнал: строка оприходована"); return;
        case W::NotIssued: refused("журнал: строка не выдана"); return;
        case W::LineGone: refused("журнал: строки нет"); return;
        }
    }

    // ---- Raw materials and purchasing ----

    void rawReceipt()
    {
        // The header and 1 to 3 lines are written in one unit of work. The lines need the header's
        // returned id.
        platform::db::runAction(connection_, [&](UnitOfWork& work) {
            const auto order = work.query(kInsertReceiptOrder, {{"date_in", QDate::currentDate()},
                                                                {"id_jur_pers", between(2, 7)}, {"id_department", 5}});
            work.send();
            for (int n = between(1, 3); n > 0; --n) {
                const RawItem& item = raw_[std::size_t(between(0, int(raw_.size()) - 1))];
                // The same item may be drawn twice, giving two lines for it. The price varies from
                // cost minus 5 to cost plus 5.
                work.exec(kInsertReceiptLine, {{"id_gds", item.id}, {"id_stock_in", order->integer(0, "id")},
                                               {"id_msm", item.unit}, {"cnt_gds", Decimal(between(20, 400))},
                                               {"price", item.cost + Decimal(between(-5, 5))}});
            }
            work.commit();
        });
        done("приход сырья: ордер со строками");
    }

    // Picks an unaccepted receipt line and counts each acceptance outcome under its own label.
    void acceptRaw()
    {
        const auto line = pick(kRawLine);
        if (!line)
            return;
        using A = movements::RawAcceptance;
        switch (movements::acceptRawReceiptLine(connection_, line->integer(0, "id"))) {
        case A::Accepted: done("приход сырья: строка принята"); return;
        case A::AlreadyAccepted: refused("приход сырья: уже принята"); return;
        case A::LineGone: refused("приход сырья: строки нет"); return;
        case A::ZeroTotal: refused("приход сырья: итог 0"); return;
        }
    }

    // A purchase request of the supply department with a line or two, priced or not yet.
    void newRequest()
    {
        // Half of the lines get price 0. kMoveLine will not move those until purchaseLine prices
        // them.
        platform::db::runAction(connection_, [&](UnitOfWork& work) {
            const auto request = work.query(kInsertRequest, {{"id_jur_person", between(2, 7)}, {"id_person", anyPerson()},
                                                             {"d_in", QDate::currentDate().addDays(between(1, 10))}});
            work.send();
            // One or two lines. A repeated item is dropped silently by the on conflict clause.
            for (int n = between(1, 2); n > 0; --n) {
                const RawItem& item = raw_[std::size_t(between(0, int(raw_.size()) - 1))];
                work.exec(kInsertRequestLine, {{"id_gds", item.id}, {"cnt", Decimal(between(20, 300))},
                                               {"id_purchase_doc", request->integer(0, "id")},
                                               {"gds_price", chance(50) ? item.cost : Decimal(0)}});
            }
            work.commit();
        });
        done("закупка: заявка со строками");
    }

    void purchaseLine()
    {
        // The price and the move are two separate transactions, so another workstation can price
        // or move the line between them.
        const auto line = pick(kRequestLine);
        if (!line)
            return;
        const qint64 id = line->integer(0, "id");
        platform::db::runAction(connection_, [&](UnitOfWork& work) {
            // The price is 50 to 500, never 0, so the move below is not held back by price unless
            // the line is in state 2.
            work.exec(kPriceLine, {{"gds_price", Decimal(between(50, 500))}, {"id", id}});
            work.commit();
        });
        done("закупка: цена");
        const Result moved = platform::db::runAction(connection_, [&](UnitOfWork& work) {
            // Moves only from state 0 to state 1. A state-1 line, which kRequestLine also returns,
            // affects no rows.
            const auto r = work.query(kMoveLine, {{"state", 1}, {"id", id}, {"shown", 0}});
            work.commit();
            // The lambda returns the result by value so that affectedRows can be read after the
            // transaction.
            return *r;
        });
        // affectedRows is 0 when the line had already left state 0.
        if (moved.affectedRows() > 0)
            done("закупка: в закупку");
        else
            refused("закупка: строка уже не в оформлении");
    }

    void copyPurchase()
    {
        // The bought lines are copied into the newest raw receipt order of this run. Nothing
        // happens if either lookup is empty.
        const Result lines = connection_.exec(kBoughtLines);
        if (lines.empty())
            return;
        std::vector<qint64> ids;
        for (int r = 0; r < lines.rows(); ++r)
            ids.push_back(lines.integer(r, "id"));
        const auto order = pick(kRawOrder, {Value(startReceipt_)});
        if (!order)
            return;
        // The copied and skipped counts are added as they come, with skipped ones counted as
        // already in stock.
        const movements::CopiedPurchaseLines copied = movements::copyPurchaseLines(connection_, order->integer(0, "id"), ids);
        if (copied.copied > 0)
            figures_.actions.add("закупка: строки в приход", std::uint64_t(copied.copied));
        if (copied.skipped > 0)
            figures_.refusals.add("закупка: строка уже на складе", std::uint64_t(copied.skipped));
    }

    // ---- Finished goods ----

    void markProduced()
    {
        // Up to two lines are marked in one call.
        const Result lines = connection_.exec(kProducedLines);
        if (lines.empty())
            return;
        std::vector<qint64> ids;
        for (int r = 0; r < lines.rows(); ++r)
            ids.push_back(lines.integer(r, "id"));
        // Each line not marked counts as already marked. With two ids and one marked, one action
        // and one refusal are added.
        const int marked = movements::markForReceipt(connection_, ids);
        if (marked > 0)
            figures_.actions.add("готовая продукция: отмечено", std::uint64_t(marked));
        if (marked < int(ids.size()))
            figures_.refusals.add("готовая продукция: уже отмечено", std::uint64_t(int(ids.size()) - marked));
    }

    void postFinished()
    {
        // Blanks are chosen 40% of the time and post to store 6; finished products post to store
        // 7.
        const bool blanks = chance(40);
        const Result lines = connection_.exec(kMarkedLines, {Value(blanks)});
        if (lines.empty())
            return;
        std::vector<qint64> ids;
        for (int r = 0; r < lines.rows(); ++r)
            ids.push_back(lines.integer(r, "id"));
        const int store = blanks ? 6 : 7;
        qint64 order = 0;
        // An existing order of that store made during this run is reused 70% of the time.
        // Otherwise, or when none exists, a new header with jur person 3 is committed first.
        if (const auto found = pick(kFinishedOrder, {Value(store), Value(startReceipt_)}); found && chance(70)) {
            order = found->integer(0, "id");
        } else {
            order = platform::db::runAction(connection_, [&](UnitOfWork& work) {
                const auto inserted = work.query(kInsertReceiptOrder, {{"date_in", QDate::currentDate()},
                                                                       {"id_jur_pers", Value(3)}, {"id_department", store}});
                work.commit();
                return inserted->integer(0, "id");
            });
            done("готовая продукция: приходный ордер");
        }
        // Posts into the order, which may be deleted concurrently (OrderGone).
        const movements::FinishedPosting p = movements::postFinishedReceipt(connection_, order, ids);
        using O = movements::FinishedPosting::Outcome;
        switch (p.outcome) {
        case O::Posted:
            // Posted can carry both posted and skipped lines; each count is added when non-zero.
            if (p.posted > 0)
                figures_.actions.add("готовая продукция: оприходовано", std::uint64_t(p.posted));
            if (p.skipped > 0)
                figures_.refusals.add("готовая продукция: уже оприходовано", std::uint64_t(p.skipped));
            return;
        case O::OrderGone: refused("готовая продукция: ордера нет"); return;
        case O::ZeroTotal: refused("готовая продукция: итог 0"); return;
        }
    }

    // Unmarks a random marked line; a false result is counted as already posted.
    void unmark()
    {
        if (const auto line = pick(kMarkedLine)) {
            // unmarkForReceipt returns a bool, false when the line is already posted.
            if (movements::unmarkForReceipt(connection_, line->integer(0, "id")))
                done("готовая продукция: отметка снята");
            else
                refused("готовая продукция: уже оприходовано");
        }
    }

    // ---- Deletions ----

    void deleteLine()
    {
        // Only lines of this run's customer orders are picked, never lines of orders raised by
        // production.
        const auto line = pick(kSoakNewLine, {Value(startLine_)});
        if (!line)
            return;
        using L = movements::LineDeletion;
        switch (movements::deleteOrderLine(connection_, line->integer(0, "id"))) {
        case L::Deleted: done("удаление: строка заказа"); return;
        case L::Accepted: refused("удаление: строка уже в работе"); return;
        case L::Gone: refused("удаление: строки нет"); return;
        }
    }

    // Gives one set of labels for both order and receipt order deletions, with the noun passed in
    // what.
    void deleted(movements::DocumentDeletion d, const std::string& what)
    {
        using D = movements::DocumentDeletion;
        switch (d) {
        case D::Deleted: figures_.actions.add("удаление: " + what); return;
        case D::HasAcceptedLines: refused("удаление: " + what + " с принятыми строками"); return;
        case D::Gone: refused("удаление: " + what + " уже удалён"); return;
        }
    }

    void deleteOrder()
    {
        // Deletes a random order made during this run.
        if (const auto order = pick(kSoakOrder, {Value(startOrder_)}))
            deleted(movements::deleteOrder(connection_, order->integer(0, "id")), "заказ");
    }

    void deleteReceiptOrder()
    {
        // Deletes a random receipt order made during this run.
        if (const auto order = pick(kSoakReceiptOrder, {Value(startReceipt_)}))
            deleted(movements::deleteReceiptOrder(connection_, order->integer(0, "id")), "приходный ордер");
    }

    // Held by reference, so the Options must outlive the workstation.
    const Options& options_;
    // Selects this workstation's slot in backends_.pids.
    int index_;
    // Seeded per workstation, so its sequence of draws depends on the seed alone. The rows it
    // picks still depend on the database.
    std::mt19937_64 random_;
    // Shared with the other workstations.
    Figures& figures_;
    Backends& backends_;
    // Each workstation has its own connection; all of them use the same database.
    Connection connection_;
    // Largest ids at the start of the run; only rows above them are deleted or cleared.
    qint64 startOrder_ = 0;
    qint64 startLine_ = 0;
    qint64 startReceipt_ = 0;
    // Catalogues read once in run.
    std::vector<Product> products_;
    std::vector<RawItem> raw_;
    std::string lastError_; // the error before, for the report of an unexpected one
};

} // namespace

// The run loop catches errors per action. This catch covers platform errors raised while opening
// the connection or reading the start ids and catalogues, which end the workstation and are
// recorded.
void runWorkstation(const Options& options, int index, std::uint64_t seed, const std::atomic<bool>& stop,
                    Figures& figures, Backends& backends)
{
    try {
        Workstation(options, index, seed, figures, backends).run(stop);
    } catch (const platform::Error& e) {
        figures.unexpectedError("рабочее место остановилось", e.message().toStdString());
    }
}

} // namespace soak

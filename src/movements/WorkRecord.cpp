/*
 * Carries out the work-record movements as units of work run through platform::db::runAction.
 * Recording, changing and clearing first queue their lock and read statements and send them in one
 * round trip. They then decide from the results and, when they go ahead, queue the writes, the
 * reopen of the screen's lists and the commit. The SQL sits in file-local constants grouped by
 * movement, and recording and clearing also queue the material statements of stockrows. Time-sheet
 * cells are recomputed by applyTimeSheet after the records change, in the same transaction, so
 * each cell counts the records as written.
 */
#include "movements/WorkRecord.h"

#include "movements/StockRows.h"

namespace movements {

using platform::db::Decimal;
using platform::db::Params;
using platform::db::UnitOfWork;

namespace {

// ---- Recording work ----

// The line, locked: recording on it takes its turn. What it still needs in its current operation.
constexpr const char* kLockLine = R"sql(select as1.id_app_doc, as1.id_ii, as1.state, as1.cnt-as1.done as remainder
from mnf_app.app_spec as1 where as1.id = :line::int for update)sql";

// The line's first open operation, with its rate, its place in the process, the material of the
// process and the unit mass of the process's product.
constexpr const char* kFirstOpenOperation = R"sql(select to2.tp_id, to2.operation_id, to2.orderby, o.price, pt.id_gds, ii1.massa
from mnf_proc_tech.tp_operation to2
left join mnf_operation.operation o on o.id = to2.operation_id
left join mnf_proc_tech.proc_tech pt on pt.id = o.id_proc_tech
left join cmn_inventory_items.inventory_items ii1 on ii1.id = pt.id_inventory_items
where to2.app_spec_id = :line::int and to2.cnt > to2.done
order by to2.orderby limit 1)sql";

// The worker's time-sheet row of the shift and month, made when missing, then locked: records of
// one worker, shift and day take their turn.
constexpr const char* kEnsureSheetRow = R"sql(insert into accounts_dep.h_tabel (w_id, smena, month, year)
values (:worker::int, :shift::int, :month::int, :year::int) on conflict (w_id, smena, month, year) do nothing)sql";
// The insert with do nothing neither returns nor locks an existing row, so this select locks the
// row whether it was just made or was already there. It runs after the line's lock, which keeps
// the lock order.
constexpr const char* kLockSheetRow = R"sql(select h.id from accounts_dep.h_tabel h
where h.w_id = :worker::int and h.smena = :shift::int and h.month = :month::int and h.year = :year::int for update)sql";

// The rate is rounded to 4 decimals, ok starts as 'no', and colour and prize start at 0.
// `returning id` gives the id that is read after the commit, and kConsume, queued later in the
// same transaction, names the record through currval.
constexpr const char* kInsertRecord = R"sql(insert into accounts_dep.SMENA(w_id, i_id, o_id, cena, kol_vo, brak, data, smena, color, time, vvod,ok, prize, id_doc, id_doc_item, f_gds_qty_use, id_gds_use, id_cons_use)
values(:w_id, :i_id, :o_id, round(:cena::numeric, 4), :kol_vo, :brak, :data, :smena, 0, :time, now(), 'no', 0, :id_doc, :id_doc_item, 0, :id_gds_use, 0) returning id)sql";

// The day's cell from the worker's records of that shift and day.
constexpr const char* kApplyTimeSheet = R"sql(select accounts_dep.apply_time_sheet(:worker::int, :shift::int, :date::date))sql";

// This must run before kLineCompletion, which compares cnt with the done added here.
constexpr const char* kLineProgress = R"sql(UPDATE mnf_app.app_spec SET done=done+:q::numeric WHERE id=:line::int)sql";
// Only the recorded operation's row advances; once its done reaches cnt, kFirstOpenOperation
// passes on to the next orderby.
constexpr const char* kOperationProgress = R"sql(UPDATE mnf_proc_tech.tp_operation SET done=done+:q::numeric
WHERE app_spec_id=:line::int and tp_id=:tp::numeric and operation_id=:op::numeric)sql";

// The line's counter has reached its quantity: the line is produced when no operation is left
// open, else the counter starts again for the next operation.
constexpr const char* kLineCompletion = R"sql(UPDATE mnf_app.app_spec as1
SET state = case when rest.open then as1.state else 3 end, done = case when rest.open then 0 else as1.done end
FROM (select exists (select 1 from mnf_proc_tech.tp_operation to2
                     where to2.app_spec_id = :line::int and to2.cnt > to2.done) as open) rest
WHERE as1.id = :line::int and as1.cnt - as1.done <= 0)sql";

// ---- Changing a record ----

// The record's line, locked (a line's records change under its lock), then the record.
constexpr const char* kLockRecordLine = R"sql(select as1.state from mnf_app.app_spec as1
where as1.id = (select s.id_doc_item::int from accounts_dep.smena s where s.id = :record::int) for update)sql";
// The record is locked after its line (kLockRecordLine), the same order clearWorks keeps; `ok`
// tells whether the record was accepted.
constexpr const char* kLockRecord = R"sql(select s.w_id, s.smena, s.data, s.ok from accounts_dep.smena s where s.id = :record::int for update)sql";

// The new worker's time-sheet row of the record's shift and month, made when missing; then the
// rows of the old and the new worker, locked in the order of the workers.
constexpr const char* kEnsureSheetRowOfRecord = R"sql(insert into accounts_dep.h_tabel (w_id, smena, month, year)
select :worker::int, s.smena, extract(month from s.data), extract(year from s.data)
from accounts_dep.smena s where s.id = :record::int and s.smena is not null and s.data is not null
on conflict (w_id, smena, month, year) do nothing)sql";
// Ordering by w_id makes two changes involving the same two workers take their row locks in the
// same order. When the old and the new worker are the same person, a single row is locked.
constexpr const char* kLockSheetRowsOfRecord = R"sql(select h.id from accounts_dep.h_tabel h, accounts_dep.smena s
where s.id = :record::int and h.w_id in (s.w_id, :worker::int) and h.smena = s.smena
  and h.month = extract(month from s.data) and h.year = extract(year from s.data)
order by h.w_id for update of h)sql";

// Only the worker, the hours and vvod (set to now()) change; the quantity, rate, shift and date
// stay as they are.
constexpr const char* kChangeRecord = R"sql(update accounts_dep.SMENA set w_id=:worker, time=:hours, vvod=now() where id=:record)sql";

// ---- The brigade ----

// Only onto a record that is still there (held for the statement, so the line's works cleared at
// this moment either wait for the member or leave no record to list him for).
constexpr const char* kAddMember = R"sql(insert into accounts_dep.person_temp(id_smena, id_person)
select :s_id::integer, :p_id::numeric where exists (select 1 from accounts_dep.smena s where s.id = :s_id::integer for key share))sql";
// Removes one member by its person_temp row id, whichever record that member belongs to.
constexpr const char* kRemoveMember = R"sql(delete from accounts_dep.person_temp where id=:id)sql";
constexpr const char* kDivide = R"sql(select accounts_dep.divide_between_person(:s_id))sql";
// Deletes the record's whole list without dividing it.
constexpr const char* kDropBrigade = R"sql(delete from accounts_dep.person_temp where id_smena = :s_id)sql";

// ---- Clearing a line's works ----

constexpr const char* kLockLineToClear = R"sql(select as1.state, as1.accept_stock, as1.id_app_doc from mnf_app.app_spec as1 where as1.id = :line::int for update)sql";

// The line's records, locked; the time-sheet cells they fill.
constexpr const char* kLockLineRecords = R"sql(with locked as (
  select s.w_id, s.smena, s.data from accounts_dep.smena s where s.id_doc_item = :line::numeric for update)
select w_id, smena, data, count(*) as records from locked group by w_id, smena, data)sql";

// The time-sheet rows of those cells, locked in the order of their keys.
constexpr const char* kLockSheetRowsOfLine = R"sql(select h.id from accounts_dep.h_tabel h
where (h.w_id, h.smena, h.month, h.year) in (
  select s.w_id, s.smena, extract(month from s.data), extract(year from s.data)
  from accounts_dep.smena s where s.id_doc_item = :line::numeric)
order by h.w_id, h.smena, h.year, h.month for update)sql";

// What the records of the line's first operation took of each material: the product's mass times
// the quantity recorded.
constexpr const char* kTakenByFirstOperation = R"sql(select s.id_gds_use as material, sum(s.kol_vo * ii.massa) as mass
from accounts_dep.smena s
join mnf_proc_tech.tp_operation to2 on to2.app_spec_id = s.id_doc_item and to2.operation_id = s.o_id and to2.orderby = 1
join cmn_inventory_items.inventory_items ii on ii.id = s.i_id
where s.id_doc_item = :line::numeric and s.id_gds_use is not null
group by s.id_gds_use order by s.id_gds_use)sql";

// The brigades listed for the line's records (not divided yet) go with the records.
constexpr const char* kDeleteLineBrigades = R"sql(delete from accounts_dep.person_temp
where id_smena in (select s.id from accounts_dep.smena s where s.id_doc_item = :line::numeric))sql";
// This runs after kDeleteLineBrigades, which finds the brigades through these records.
constexpr const char* kDeleteLineRecords = R"sql(delete from accounts_dep.smena where id_doc_item=:line::numeric)sql";
// The line goes back to state 2 with done 0 whatever its state was, including 3 (produced).
constexpr const char* kLineBackInProduction = R"sql(UPDATE mnf_app.app_spec SET done=0, state=2 WHERE id=:line::int)sql";
// Every operation restarts, so the next recording's kFirstOpenOperation finds the lowest orderby
// whose cnt is above 0.
constexpr const char* kOperationsFromScratch = R"sql(UPDATE mnf_proc_tech.tp_operation SET done=0 WHERE app_spec_id=:line::int)sql";

// The line state work is taken on. recordWork and changeRecord require exactly this value, while
// clearWorks requires at least this value.
constexpr int kInProduction = 2;

// Queues the server function that recomputes one day's cell. Callers queue it after that worker's
// records of the shift and day have changed, so it counts them as written.
void applyTimeSheet(UnitOfWork& work, qint64 worker, qint64 shift, const QDate& date)
{
    work.exec(kApplyTimeSheet, {{"worker", worker}, {"shift", shift}, {"date", date}});
}

} // namespace

WorkRecorded recordWork(platform::db::Connection& connection, const Work& in, const platform::db::Reopens& reopen)
{
    // Both parameter sets are built once and reused; sheetRow keys the ensure and the lock by the
    // month and year of in.date.
    const Params line{{"line", in.lineId}};
    const Params sheetRow{{"worker", in.workerId},
                          {"shift", in.shift},
                          {"month", in.date.month()},
                          {"year", in.date.year()}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        // The line is locked before its operation is read. A second master recording the same line
        // waits here and then reads the done the first master committed.
        const auto locked = work.query(kLockLine, line);
        const auto operation = work.query(kFirstOpenOperation, line);
        work.exec(kEnsureSheetRow, sheetRow);
        work.exec(kLockSheetRow, sheetRow);
        work.send();

        WorkRecorded result;
        // Three checks guard the write: the line is in production, the master's operation is still
        // the first open one, and the quantity fits. For example, with cnt 100 and done 90 the
        // remainder is 10, so 10 is recorded and 11 is refused. The remainder is reported only
        // when the first two checks hold.
        const bool inProduction = !locked->empty() && locked->integer(0, "state") == kInProduction;
        const bool sameOperation = !operation->empty() && operation->integer(0, "operation_id") == in.operationId;
        result.remainder = inProduction && sameOperation ? locked->number(0, "remainder") : Decimal();
        if (!inProduction || !sameOperation || in.quantity > result.remainder) {
            result.outcome = WorkRecorded::Outcome::MoreThanNeeded;
            return result;
        }
        // id_gds is the process material; it is stored on the record and picks the stock rows that
        // kConsume changes.
        const qint64 material = operation->integer(0, "id_gds");
        const auto inserted = work.query(kInsertRecord, {{"w_id", in.workerId},
                                                         {"i_id", locked->integer(0, "id_ii")},
                                                         {"o_id", in.operationId},
                                                         {"cena", operation->number(0, "price")},
                                                         {"kol_vo", in.quantity},
                                                         {"brak", in.defects},
                                                         {"data", in.date},
                                                         {"smena", in.shift},
                                                         {"time", in.hours},
                                                         {"id_doc", locked->integer(0, "id_app_doc")},
                                                         {"id_doc_item", in.lineId},
                                                         {"id_gds_use", material}});
        // This comes after the insert, so the new record's hours count in the cell.
        applyTimeSheet(work, in.workerId, in.shift, in.date);
        work.exec(kLineProgress, {{"q", in.quantity}, {"line", in.lineId}});
        work.exec(kOperationProgress, {{"q", in.quantity},
                                       {"line", in.lineId},
                                       {"tp", operation->integer(0, "tp_id")},
                                       {"op", in.operationId}});
        // This reads cnt and done after both progress updates. For example, with cnt 100, done 90
        // and 10 recorded, nothing is left: the line gets state 3 if no operation still has cnt >
        // done, else done goes back to 0. On orderby 1, kConsume then takes massa × quantity (0.5
        // × 10 = 5) from each stock row of the material.
        work.exec(kLineCompletion, line);
        // The first operation takes the material out of every stock row of it.
        if (operation->integer(0, "orderby") == 1)
            work.exec(stockrows::kConsume, {{"q", operation->number(0, "massa") * in.quantity}, {"item", material},
                                            {"order", locked->integer(0, "id_app_doc")}, {"line", in.lineId}});
        // The second round trip carries the writes, the lists to read again and the commit; the
        // new record's id is read from the insert's result afterwards.
        work.reopen(reopen);
        work.commit();
        result.recordId = inserted->integer(0, "id");
        return result;
    });
}

RecordChange changeRecord(platform::db::Connection& connection, qint64 recordId, int workerId, int hours,
                          const platform::db::Reopens& reopen)
{
    const Params record{{"record", recordId}};
    const Params recordAndWorker{{"record", recordId}, {"worker", workerId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        // The first round trip locks the line through the record, then the record itself, makes
        // the new worker's sheet row if it is missing, and locks both workers' rows.
        const auto line = work.query(kLockRecordLine, record);
        const auto found = work.query(kLockRecord, record);
        work.exec(kEnsureSheetRowOfRecord, recordAndWorker);
        work.exec(kLockSheetRowsOfRecord, recordAndWorker);
        work.send();

        // This is checked first because a deleted record also leaves kLockRecordLine empty, so the
        // change reports Gone rather than NotInProduction.
        if (found->empty())
            return RecordChange::Gone;
        if (line->empty() || line->integer(0, "state") != kInProduction)
            return RecordChange::NotInProduction;
        // The value is trimmed before the comparison; any value other than "ok" counts as not
        // accepted.
        if (found->string(0, "ok").trimmed() == QLatin1String("ok"))
            return RecordChange::Accepted;
        work.exec(kChangeRecord, {{"worker", workerId}, {"hours", hours}, {"record", recordId}});
        // found was read before kChangeRecord ran, so these are the old worker's values.
        const qint64 oldWorker = found->integer(0, "w_id");
        const qint64 shift = found->integer(0, "smena");
        const QDate date = found->date(0, "data");
        // This is the same condition under which kEnsureSheetRowOfRecord makes a row. The old
        // worker's cell is recomputed without this record's hours and the new worker's cell with
        // them, once only when the worker is unchanged.
        if (date.isValid() && !found->isNull(0, "smena")) {
            applyTimeSheet(work, oldWorker, shift, date);
            if (oldWorker != workerId)
                applyTimeSheet(work, workerId, shift, date);
        }
        work.reopen(reopen);
        work.commit();
        return RecordChange::Changed;
    });
}

void addBrigadeMember(platform::db::Connection& connection, qint64 recordId, int personId,
                      const platform::db::Reopens& reopen)
{
    platform::db::runAction(connection, [&](UnitOfWork& work) {
        // Inserts nothing when the record is already gone.
        work.exec(kAddMember, {{"s_id", recordId}, {"p_id", personId}});
        work.reopen(reopen);
        work.commit();
    });
}

void removeBrigadeMember(platform::db::Connection& connection, qint64 memberRowId, const platform::db::Reopens& reopen)
{
    platform::db::runAction(connection, [&](UnitOfWork& work) {
        work.exec(kRemoveMember, {{"id", memberRowId}});
        work.reopen(reopen);
        work.commit();
    });
}

void divideAmongBrigade(platform::db::Connection& connection, qint64 recordId, const platform::db::Reopens& reopen)
{
    platform::db::runAction(connection, [&](UnitOfWork& work) {
        work.exec(kDivide, {{"s_id", recordId}});
        work.reopen(reopen);
        work.commit();
    });
}

void dropBrigade(platform::db::Connection& connection, qint64 recordId)
{
    platform::db::runAction(connection, [&](UnitOfWork& work) {
        work.exec(kDropBrigade, {{"s_id", recordId}});
        // Unlike the other movements, this queues no reopen of the lists.
        work.commit();
    });
}

WorksCleared clearWorks(platform::db::Connection& connection, qint64 lineId, const platform::db::Reopens& reopen)
{
    const Params line{{"line", lineId}};
    return platform::db::runAction(connection, [&](UnitOfWork& work) {
        // Locks the line, then its records, then their sheet rows in key order. It also reads what
        // the first operation took, which must happen before the records are deleted.
        const auto locked = work.query(kLockLineToClear, line);
        const auto cells = work.query(kLockLineRecords, line);
        work.exec(kLockSheetRowsOfLine, line);
        const auto taken = work.query(kTakenByFirstOperation, line);
        work.send();

        WorksCleared result;
        if (locked->empty()) {
            result.outcome = WorksCleared::Outcome::LineGone;
            return result;
        }
        // accept_stock 2 means Received, and state 0 or 1 means NotIssued. States from 2 up,
        // produced lines included, are cleared.
        if (locked->integer(0, "accept_stock") == 2) {
            result.outcome = WorksCleared::Outcome::Received;
            return result;
        }
        if (locked->integer(0, "state") < kInProduction) {
            result.outcome = WorksCleared::Outcome::NotIssued;
            return result;
        }
        // Brigades are deleted first because kDeleteLineBrigades finds them through the line's
        // records, which the next statement deletes.
        work.exec(kDeleteLineBrigades, line);
        work.exec(kDeleteLineRecords, line);
        // cells was grouped before the delete, so each cell now recomputes from the records left.
        // `records` sums their counts, so cells of 3 and 1 records give 4. A cell without a
        // worker, a shift or a valid date is counted but not recomputed.
        for (int row = 0; row < cells->rows(); ++row) {
            result.records += int(cells->integer(row, "records"));
            if (!cells->isNull(row, "w_id") && !cells->isNull(row, "smena") && cells->date(row, "data").isValid())
                applyTimeSheet(work, cells->integer(row, "w_id"), cells->integer(row, "smena"), cells->date(row, "data"));
        }
        // One kGiveBack is queued per material, each adding its mass to every stock row of it;
        // givenBack sums the masses, so 5 and 2.5 give 7.5.
        for (int row = 0; row < taken->rows(); ++row) {
            const Decimal mass = taken->number(row, "mass");
            result.givenBack = result.givenBack + mass;
            work.exec(stockrows::kGiveBack, {{"q", mass}, {"item", taken->integer(row, "material")},
                                            {"order", locked->integer(0, "id_app_doc")}, {"line", lineId}});
        }
        // The line and all its operations restart from done 0 in state 2.
        work.exec(kLineBackInProduction, line);
        work.exec(kOperationsFromScratch, line);
        work.reopen(reopen);
        work.commit();
        return result;
    });
}

} // namespace movements

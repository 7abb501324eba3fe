// Work records: recording work with the numbers worked out by hand, refusals, changing a record,
// the brigade, clearing a line's works, two workstations at the same moment, a failure in the
// middle.
#include "data/DataModule.h"
#include "movements/WorkRecord.h"
#include "platform/db/Error.h"
#include "support/Ledger.h"
#include "support/TestDatabase.h"
#include "support/Workstation.h"

#include <gtest/gtest.h>
#include <thread>

using movements::RecordChange;
using movements::Work;
using movements::WorkRecorded;
using movements::WorksCleared;
using platform::db::Decimal;

namespace {

// A plant of one product: Кронштейн (2), mass 2.5 of sheet steel (1) per piece, made by cutting
// (operation 1, rate 12.5) and bending (operation 2, rate 8). Line 1 (order 1) of 100 pieces is in
// production with both operations open; the steel, 250 reserved for it, lies in two stores. Line 2
// (order 2) of 50 is in production too; line 3 (order 3) is reserved, not yet issued.
const char* const kPlant = R"(
insert into hrms_staffpos.staffpos (id, s_caption) values (1, 'Рабочий');
insert into cmn_department.department (id, s_caption, type) values
  (1, 'Цех', -1), (2, 'Склад сырья А', 2), (3, 'Склад сырья Б', 2);
insert into adm_role.roles (id, s_name, s_caption) values (1, 'worker', 'Рабочий');
insert into cmn_contractor.person (id, s_caption, id_staffpos, id_department, id_role) values
  (1, 'Иванов Иван Иванович', 1, 1, 1), (2, 'Петров Пётр Петрович', 1, 1, 1), (3, 'Сидоров Сидор Сидорович', 1, 1, 1);
insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm, massa, ral, ral_cons) values
  (1, 'Лист 2 мм', 0, 4, 0, false, 0), (2, 'Кронштейн', 2, 4, 2.5, true, 0.1), (3, 'RAL 9016', 3, 4, 0, false, 0);
insert into mnf_proc_tech.proc_tech (id, s_caption, id_inventory_items, id_gds) values (1, 'Кронштейн из листа', 2, 1);
insert into mnf_operation.operation_type (id, s_caption) values (1, 'Резка'), (2, 'Гибка');
insert into mnf_operation.operation (id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby) values
  (1, 1, 2, 1, 1, 12.5, 1), (2, 1, 2, 2, 0, 8, 2);
insert into mnf_app.app_doc (id, id_jur_person, id_person) values (1, 1, 1), (2, 1, 1), (3, 1, 1);
insert into mnf_app.app_spec (id, id_app_doc, id_ii, cnt, id_ral, id_gds, state, accept) values
  (1, 1, 2, 100, 3, 1, 2, true), (2, 2, 2, 50, 3, 1, 2, true), (3, 3, 2, 20, 3, 1, 1, true);
insert into mnf_proc_tech.tp_operation (app_spec_id, tp_id, operation_id, cnt, done, orderby) values
  (1, 1, 1, 100, 0, 1), (1, 1, 2, 100, 0, 2), (2, 1, 1, 50, 0, 1), (2, 1, 2, 50, 0, 2);
insert into stk_stocks.stock (id_stock, id_ii, count, reserve, price) values
  (2, 1, 1000, 250, 95), (3, 1, 400, 250, 95), (2, 3, 30, 10, 420);
select setval('accounts_dep.smena_id_seq', 100);
)";

constexpr int kIvanov = 1;
constexpr int kPetrov = 2;
constexpr int kSidorov = 3;
constexpr int kCutting = 1;
constexpr int kBending = 2;
const QDate kDay17{2025, 3, 17};

Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

class WorkRecordTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!HasFatalFailure())
            db->admin(kPlant);
    }

    static Work work(qint64 line, int operation, int worker, const char* quantity, int defects, int hours,
                     const QDate& date = kDay17, int shift = 1)
    {
        return {line, operation, worker, dec(quantity), defects, hours, date, shift};
    }
    WorkRecorded record(const Work& w) { return movements::recordWork(*conn, w); }

    // "done state / operation done ..." of a line.
    QString line(int id) const
    {
        return db->adminScalar(QStringLiteral("select as1.done || ' ' || as1.state || ' / ' || coalesce((select string_agg(to2.done::text, ' ' "
                                              "order by to2.orderby) from mnf_proc_tech.tp_operation to2 "
                                              "where to2.app_spec_id = as1.id), '') from mnf_app.app_spec as1 where as1.id = %1")
                                   .arg(id));
    }
    // "store:count:reserve" of the steel's rows.
    QString steel() const
    {
        return db->adminScalar("select string_agg(id_stock || ':' || count || ':' || reserve, ' ' order by id_stock) "
                               "from stk_stocks.stock where id_ii = 1");
    }
    // A worker's hours on day 17 in the shift, and the sum of every other day of his row ("-" without row).
    QString sheet(int worker, int shift = 1) const
    {
        return db->adminScalar(QStringLiteral("select coalesce((select d17 || ' +' || (d1+d2+d3+d4+d5+d6+d7+d8+d9+d10+d11+d12+d13+d14+d15"
                                              "+d16+d18+d19+d20+d21+d22+d23+d24+d25+d26+d27+d28+d29+d30+d31) from accounts_dep.h_tabel "
                                              "where w_id = %1 and smena = %2 and month = 3 and year = 2025), '-')")
                                   .arg(worker)
                                   .arg(shift));
    }
    // "worker:operation:quantity:defects:hours" of a line's records.
    QString records(int line) const
    {
        return db->adminScalar(QStringLiteral("select coalesce(string_agg(w_id || ':' || o_id || ':' || kol_vo || ':' || brak || ':' || time, "
                                              "' ' order by id), '') from accounts_dep.smena where id_doc_item = %1")
                                   .arg(line));
    }
    // The ledger's last row, to compare what a movement writes after it.
    qint64 ledgerMark() const { return db->adminScalar("select coalesce(max(id), 0) from stk_ledger.ledger").toLongLong(); }
    QString ledgerAfter(qint64 mark) const { return testsupport::ledgerRows(*db, QStringLiteral("id > %1").arg(mark)); }
    std::unique_ptr<platform::db::Connection> workstation() const
    {
        auto c = std::make_unique<platform::db::Connection>();
        c->open(db->settings());
        return c;
    }
};

} // namespace

// The line of 100 recorded step by step. 40 cut with 2 defects in 8 hours: the record at the
// cutting rate, its pay (40 - 2) x 12.5 = 475.00 in the shift list, 40 done on the line and the
// operation, 40 x 2.5 = 100 of steel out of the count and the reserve of both stores, and the
// worker's time-sheet row with 8 on the 17th and nothing else. The last 60 cut in 4 hours: 12
// hours on the 17th, 150 more steel, the line's counter back to 0 for bending. 100 bent: the
// line is produced (state 3) and no steel moves.
TEST_F(WorkRecordTest, RecordingStepByStepWorkedOutByHand)
{
    DataModule module;
    module.connection.open(db->settings());
    module.shift1Records.setParam("data", kDay17);
    module.shift1Records.setParam("OK", "ta");

    struct Step {
        Work work;
        const char* line;
        const char* steel;
        const char* ivanov;
        const char* petrov;
        const char* records;
        const char* ledger; // what the record writes into the stock ledger
    };
    const Step steps[] = {
        {work(1, kCutting, kIvanov, "40", 2, 8), "40 2 / 40 0", "2:900:150 3:300:150", "8 +0", "-", "1:1:40:2:8",
         "consume production_order:1/1 2:1 -100 -100 95>95; consume production_order:1/1 3:1 -100 -100 95>95"},
        {work(1, kCutting, kIvanov, "60", 0, 4), "0 2 / 100 0", "2:750:0 3:150:0", "12 +0", "-", "1:1:40:2:8 1:1:60:0:4",
         "consume production_order:1/1 2:1 -150 -150 95>95; consume production_order:1/1 3:1 -150 -150 95>95"},
        {work(1, kBending, kPetrov, "100", 1, 8), "100 3 / 100 100", "2:750:0 3:150:0", "12 +0", "8 +0",
         "1:1:40:2:8 1:1:60:0:4 2:2:100:1:8", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.records);
        const qint64 mark = ledgerMark();
        const WorkRecorded done = movements::recordWork(*conn, s.work, {{&module.shift1Records, false, false}});
        EXPECT_EQ(ledgerAfter(mark), s.ledger);
        if (*s.ledger)
            EXPECT_EQ(db->adminScalar(QStringLiteral("select string_agg(distinct record_id::text, ' ') from stk_ledger.ledger "
                                                     "where id > %1").arg(mark)),
                      QString::number(done.recordId))
                << "the ledger names the work record that took the material";
        EXPECT_EQ(done.outcome, WorkRecorded::Outcome::Recorded);
        EXPECT_GT(done.recordId, 100);
        EXPECT_EQ(line(1), s.line);
        EXPECT_EQ(steel(), s.steel);
        EXPECT_EQ(sheet(kIvanov), s.ivanov);
        EXPECT_EQ(sheet(kPetrov), s.petrov);
        EXPECT_EQ(records(1), s.records);
        EXPECT_TRUE(module.shift1Records.locate("id", done.recordId)) << "the shift list is read again with the record";
    }
    ASSERT_TRUE(module.shift1Records.locate("kol_vo", 40));
    EXPECT_EQ(module.shift1Records.field("summa").asString(), "475.00");
    EXPECT_EQ(module.shift1Records.field("cena").asString(), "12.5000");
    EXPECT_EQ(module.shift1Records.field("ok").asString().trimmed(), "no");
    EXPECT_EQ(module.shift1Records.field("vid_oper").asString(), "Резка");
    EXPECT_EQ(db->adminScalar("select string_agg(concat_ws('|', i_id, o_id, cena, data, smena, color, prize, id_doc, id_gds_use, "
                              "f_gds_qty_use, id_cons_use), ' ' order by id) from accounts_dep.smena"),
              "2|1|12.5000|2025-03-17|1|0|0|1|1|0|0 2|1|12.5000|2025-03-17|1|0|0|1|1|0|0 2|2|8.0000|2025-03-17|1|0|0|1|1|0|0");
    EXPECT_EQ(db->adminScalar("select count(*) from stk_stocks.stock where id_ii = 3 and count = 30 and reserve = 10"), "1")
        << "the paint stays as it is";
}

// More than the line still needs is refused and writes nothing (not even the time-sheet row); the
// remainder itself is taken. An operation that is no longer the line's first open one, or a line
// no longer in production, needs nothing more.
TEST_F(WorkRecordTest, RefusalsWriteNothingAndTheRemainderItselfIsTaken)
{
    struct Case {
        const char* name;
        Work work;
        WorkRecorded::Outcome outcome;
        const char* remainder;
    };
    const Case cases[] = {
        {"one more than the line needs", work(1, kCutting, kIvanov, "100.5", 0, 8), WorkRecorded::Outcome::MoreThanNeeded, "100"},
        {"the second operation while the first is open", work(1, kBending, kIvanov, "10", 0, 8),
         WorkRecorded::Outcome::MoreThanNeeded, "0"},
        {"a line not yet issued", work(3, kCutting, kIvanov, "10", 0, 8), WorkRecorded::Outcome::MoreThanNeeded, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WorkRecorded refused = record(c.work);
        EXPECT_EQ(refused.outcome, c.outcome);
        EXPECT_EQ(refused.remainder.toString(), c.remainder);
        EXPECT_EQ(db->adminScalar("select count(*) from accounts_dep.smena"), "0");
        EXPECT_EQ(sheet(kIvanov), "-");
        EXPECT_EQ(line(1), "0 2 / 0 0");
        EXPECT_EQ(steel(), "2:1000:250 3:400:250");
        EXPECT_EQ(testsupport::ledgerRows(*db), "");
        EXPECT_FALSE(conn->inTransaction());
    }
    EXPECT_EQ(record(work(1, kCutting, kIvanov, "100", 0, 8)).outcome, WorkRecorded::Outcome::Recorded);
    EXPECT_EQ(line(1), "0 2 / 100 0");
}

// A change writes the new worker and hours only; the cells of both the old and the new worker hold
// the hours of their records of that day afterwards. A record whose line is no longer in
// production, an accepted record and a record gone are refused and stay as they are.
TEST_F(WorkRecordTest, ChangeWritesWorkerAndHoursAndBothWorkersCells)
{
    const qint64 first = record(work(1, kCutting, kIvanov, "40", 2, 8)).recordId;
    record(work(1, kCutting, kIvanov, "10", 0, 2));
    EXPECT_EQ(sheet(kIvanov), "10 +0");

    EXPECT_EQ(movements::changeRecord(*conn, first, kPetrov, 5), RecordChange::Changed);
    EXPECT_EQ(records(1), "2:1:40:2:5 1:1:10:0:2");
    EXPECT_EQ(sheet(kIvanov), "2 +0");
    EXPECT_EQ(sheet(kPetrov), "5 +0");

    EXPECT_EQ(movements::changeRecord(*conn, first, kPetrov, 7), RecordChange::Changed) << "the same worker";
    EXPECT_EQ(sheet(kPetrov), "7 +0");

    db->admin("update mnf_app.app_spec set state = 3 where id = 1");
    EXPECT_EQ(movements::changeRecord(*conn, first, kSidorov, 1), RecordChange::NotInProduction);
    db->admin("update mnf_app.app_spec set state = 2 where id = 1; update accounts_dep.smena set ok = 'ok'");
    EXPECT_EQ(movements::changeRecord(*conn, first, kSidorov, 1), RecordChange::Accepted);
    EXPECT_EQ(movements::changeRecord(*conn, 999, kSidorov, 1), RecordChange::Gone);
    EXPECT_EQ(records(1), "2:1:40:2:7 1:1:10:0:2");
    EXPECT_EQ(sheet(kIvanov), "2 +0");
    EXPECT_EQ(db->adminScalar("select count(*) from accounts_dep.h_tabel"), "2") << "no row made for a refused change";
}

// A record of 30 divided among its worker and a brigade of two: three records of 10, each worker
// with his 6 hours on the 17th. A brigade dropped without dividing leaves the record as it was.
TEST_F(WorkRecordTest, BrigadeDividesTheRecordOrIsDropped)
{
    const qint64 id = record(work(1, kCutting, kIvanov, "30", 0, 6)).recordId;
    movements::addBrigadeMember(*conn, id, kPetrov);
    movements::addBrigadeMember(*conn, id, kSidorov);
    movements::divideAmongBrigade(*conn, id);
    EXPECT_EQ(records(1), "1:1:10:0:6 2:1:10:0:6 3:1:10:0:6");
    for (int worker : {kIvanov, kPetrov, kSidorov})
        EXPECT_EQ(sheet(worker), "6 +0") << "worker " << worker;
    EXPECT_EQ(db->adminScalar("select count(*) from accounts_dep.person_temp"), "0");
    EXPECT_EQ(line(1), "30 2 / 30 0") << "dividing moves no production";

    const qint64 other = record(work(2, kCutting, kIvanov, "5", 0, 1)).recordId;
    movements::addBrigadeMember(*conn, other, kPetrov);
    const qint64 row = db->adminScalar("select max(id) from accounts_dep.person_temp").toLongLong();
    movements::addBrigadeMember(*conn, other, kSidorov);
    movements::removeBrigadeMember(*conn, row);
    EXPECT_EQ(db->adminScalar("select string_agg(id_person::text, ' ') from accounts_dep.person_temp"), "3");
    movements::dropBrigade(*conn, other);
    EXPECT_EQ(db->adminScalar("select count(*) from accounts_dep.person_temp"), "0");
    EXPECT_EQ(records(2), "1:1:5:0:1");
    EXPECT_EQ(sheet(kPetrov), "6 +0");
}

// Clearing gives back what the records of the first operation took (mass 2.5 times the quantity
// cut), removes the records, leaves in each cell the hours of the worker's other records, and puts
// the line back in production with nothing done. The paint stays where it is.
TEST_F(WorkRecordTest, ClearingGivesBackWhatTheRecordsTookAndRecomputesTheTimeSheet)
{
    struct Case {
        const char* name;
        std::vector<Work> works;
        const char* givenBack;
        int records;
    };
    const Case cases[] = {
        {"after the 40", {work(1, kCutting, kIvanov, "40", 2, 8)}, "100", 1},
        {"after the 40 and the 60", {work(1, kCutting, kIvanov, "40", 2, 8), work(1, kCutting, kIvanov, "60", 0, 4)}, "250", 2},
        {"produced: both operations in full",
         {work(1, kCutting, kIvanov, "40", 2, 8), work(1, kCutting, kIvanov, "60", 0, 4), work(1, kBending, kPetrov, "100", 0, 7)},
         "250", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->admin("delete from accounts_dep.smena; delete from accounts_dep.h_tabel; "
                  "update mnf_app.app_spec set done = 0, state = 2 where id = 1; update mnf_proc_tech.tp_operation set done = 0; "
                  "update stk_stocks.stock set count = case id_stock when 2 then 1000 else 400 end, reserve = 250 where id_ii = 1");
        for (const Work& w : c.works)
            ASSERT_EQ(record(w).outcome, WorkRecorded::Outcome::Recorded);
        // Ivanov's other work that day, on line 2, stays: 3 hours.
        record(work(2, kCutting, kIvanov, "4", 0, 3));

        const qint64 mark = ledgerMark();
        const WorksCleared cleared = movements::clearWorks(*conn, 1);
        EXPECT_EQ(ledgerAfter(mark), QStringLiteral("give_back production_order:1/1 2:1 +%1 +%1 95>95; "
                                                    "give_back production_order:1/1 3:1 +%1 +%1 95>95")
                                         .arg(QString::fromLatin1(c.givenBack)));
        EXPECT_EQ(cleared.outcome, WorksCleared::Outcome::Cleared);
        EXPECT_EQ(cleared.givenBack.toString(), c.givenBack);
        EXPECT_EQ(cleared.records, c.records);
        EXPECT_EQ(records(1), "");
        EXPECT_EQ(line(1), "0 2 / 0 0");
        EXPECT_EQ(steel(), "2:990:240 3:390:240") << "only line 2's 4 x 2.5 stay taken";
        EXPECT_EQ(sheet(kIvanov), "3 +0");
        EXPECT_EQ(sheet(kPetrov), c.records == 3 ? "0 +0" : "-");
        EXPECT_EQ(records(2), "1:1:4:0:3");
    }
}

TEST_F(WorkRecordTest, ClearingLeavesAReceivedOrNotIssuedLineAlone)
{
    record(work(1, kCutting, kIvanov, "40", 0, 8));
    db->admin("update mnf_app.app_spec set accept_stock = 2 where id = 1");
    EXPECT_EQ(movements::clearWorks(*conn, 1).outcome, WorksCleared::Outcome::Received);
    EXPECT_EQ(movements::clearWorks(*conn, 3).outcome, WorksCleared::Outcome::NotIssued);
    EXPECT_EQ(movements::clearWorks(*conn, 999).outcome, WorksCleared::Outcome::LineGone);
    EXPECT_EQ(testsupport::ledgerRows(*db, "kind = 'give_back'"), "") << "nothing given back";
    EXPECT_EQ(records(1), "1:1:40:0:8");
    EXPECT_EQ(line(1), "40 2 / 40 0");
    EXPECT_EQ(line(3), "0 1 / ");
    EXPECT_EQ(steel(), "2:900:150 3:300:150");
    EXPECT_EQ(sheet(kIvanov), "8 +0");
}

// Two masters record 60 each on the line of 100 at the same moment: both are under way (one holds
// the line, the other waits for it) when a third workstation lets go of the line; one record is
// taken, the other refused with the 40 that remain.
TEST_F(WorkRecordTest, TwoRecordsOfSixtyOnALineOfAHundredAtTheSameMomentGiveOneRecordAndOneRefusal)
{
    testsupport::OtherWorkstation holder(*db);
    holder.hold("select id from mnf_app.app_spec where id = 1 for update");
    holder.commitWhenSomeoneWaits(2);
    WorkRecorded a, b;
    std::thread other([&] { b = movements::recordWork(*workstation(), work(1, kCutting, kPetrov, "60", 0, 4)); });
    a = record(work(1, kCutting, kIvanov, "60", 0, 8));
    other.join();
    EXPECT_EQ(holder.finish(), "");
    const WorkRecorded& refused = a.outcome == WorkRecorded::Outcome::Recorded ? b : a;
    EXPECT_NE(a.outcome, b.outcome);
    EXPECT_EQ(refused.outcome, WorkRecorded::Outcome::MoreThanNeeded);
    EXPECT_EQ(refused.remainder.toString(), "40");
    EXPECT_EQ(line(1), "60 2 / 60 0");
    EXPECT_EQ(steel(), "2:850:100 3:250:100");
    EXPECT_EQ(db->adminScalar("select count(*) from accounts_dep.smena"), "1");
}

// Two records of one worker, shift and day on two lines at the same moment: the cell holds the sum
// of both (each sets it from the records under the lock of the worker's row).
TEST_F(WorkRecordTest, TwoRecordsOfOneWorkerShiftAndDayAtTheSameMomentBothCount)
{
    testsupport::OtherWorkstation holder(*db);
    holder.hold("insert into accounts_dep.h_tabel (w_id, smena, month, year) values (1, 1, 3, 2025)");
    holder.commitWhenSomeoneWaits(2);
    WorkRecorded a, b;
    std::thread other([&] { b = movements::recordWork(*workstation(), work(2, kCutting, kIvanov, "5", 0, 4)); });
    a = record(work(1, kCutting, kIvanov, "40", 0, 8));
    other.join();
    EXPECT_EQ(holder.finish(), "");
    EXPECT_EQ(a.outcome, WorkRecorded::Outcome::Recorded);
    EXPECT_EQ(b.outcome, WorkRecorded::Outcome::Recorded);
    EXPECT_EQ(sheet(kIvanov), "12 +0");
}

// A brigade never outlives its record: clearing the line's works takes the brigades listed for its
// records with them, a member added to a record already gone is not listed, and dividing a record
// that went meanwhile empties what was listed for it.
TEST_F(WorkRecordTest, BrigadeGoesWithItsRecord)
{
    const auto listed = [&] { return db->adminScalar("select count(*) from accounts_dep.person_temp"); };
    const qint64 id = record(work(1, kCutting, kIvanov, "30", 0, 6)).recordId;
    movements::addBrigadeMember(*conn, id, kPetrov);
    movements::addBrigadeMember(*conn, id, kSidorov);
    const qint64 kept = record(work(2, kCutting, kIvanov, "5", 0, 1)).recordId;
    movements::addBrigadeMember(*conn, kept, kPetrov);
    ASSERT_EQ(movements::clearWorks(*conn, 1).outcome, WorksCleared::Outcome::Cleared);
    EXPECT_EQ(db->adminScalar("select string_agg(id_smena || ':' || id_person, ' ') from accounts_dep.person_temp"),
              QStringLiteral("%1:2").arg(kept)) << "the other line's brigade stays";

    movements::addBrigadeMember(*conn, id, kSidorov);
    EXPECT_EQ(listed(), "1");

    db->admin(QStringLiteral("insert into accounts_dep.person_temp (id_smena, id_person) values (%1, 3)").arg(id));
    movements::divideAmongBrigade(*conn, id);
    EXPECT_EQ(listed(), "1");
    EXPECT_EQ(records(1), "");
}

// A brigade divided while another workstation saves a record of one of its members for the same
// shift and day: the member's cell counts both. Petrov's row is made by the other workstation at
// that moment (the division waits for it and uses it), or it exists and the other workstation
// holds it with a record of 3 hours not yet committed (the division waits and adds the 3 hours).
TEST_F(WorkRecordTest, BrigadeDividedWhileAMembersRecordIsSavedCountsBoth)
{
    struct Case {
        const char* name;
        const char* before;  // committed first
        const char* other;   // held by the other workstation until the division waits
        const char* petrov;  // Petrov's cell on the 17th afterwards
    };
    const Case cases[] = {
        {"row made meanwhile", "", "insert into accounts_dep.h_tabel (w_id, smena, month, year) values (2, 1, 3, 2025)",
         "6 +0"},
        {"record saved meanwhile", "insert into accounts_dep.h_tabel (w_id, smena, month, year) values (2, 1, 3, 2025)",
         "insert into accounts_dep.smena (w_id, smena, data, time, kol_vo, id_doc_item, o_id, i_id) "
         "values (2, 1, '2025-03-17', 3, 1, 2, 1, 2); select accounts_dep.apply_time_sheet(2, 1, '2025-03-17')",
         "9 +0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->admin("delete from accounts_dep.smena; delete from accounts_dep.h_tabel; delete from accounts_dep.person_temp");
        if (*c.before)
            db->admin(c.before);
        const qint64 id = record(work(1, kCutting, kIvanov, "30", 0, 6)).recordId;
        movements::addBrigadeMember(*conn, id, kPetrov);
        testsupport::OtherWorkstation holder(*db);
        holder.hold(c.other);
        holder.commitWhenSomeoneWaits();
        EXPECT_NO_THROW(movements::divideAmongBrigade(*conn, id));
        EXPECT_EQ(holder.finish(), "");
        EXPECT_EQ(sheet(kPetrov), c.petrov);
        EXPECT_EQ(sheet(kIvanov), "6 +0");
    }
}

// A statement in the middle fails: recording leaves no record, no time-sheet row, no progress and
// the stock as it was; clearing leaves the records, the cells and the stock as they were.
TEST_F(WorkRecordTest, FailureInTheMiddleLeavesEverythingAsBefore)
{
    record(work(1, kCutting, kIvanov, "40", 0, 8));
    db->admin(R"(create function refuse_progress() returns trigger language plpgsql as $$
                 begin raise exception 'progress refused'; end $$;
                 create trigger refuse_progress before update on mnf_proc_tech.tp_operation
                 for each row execute function refuse_progress();)");
    EXPECT_THROW(record(work(1, kCutting, kPetrov, "10", 0, 3)), platform::db::DbError);
    EXPECT_THROW(movements::clearWorks(*conn, 1), platform::db::DbError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(records(1), "1:1:40:0:8");
    EXPECT_EQ(line(1), "40 2 / 40 0");
    EXPECT_EQ(steel(), "2:900:150 3:300:150");
    EXPECT_EQ(sheet(kIvanov), "8 +0");
    EXPECT_EQ(sheet(kPetrov), "-");
    EXPECT_EQ(testsupport::ledgerRows(*db), "consume production_order:1/1 2:1 -100 -100 95>95; "
                                            "consume production_order:1/1 3:1 -100 -100 95>95")
        << "only the first record's rows";
}

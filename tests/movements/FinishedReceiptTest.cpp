// Posting produced lines into finished-goods receipt orders at average cost, and marking them for
// receipt: the numbers worked out by hand, two workstations at the same moment, a failure in the
// middle.
#include "movements/FinishedReceipt.h"
#include "platform/db/Error.h"
#include "support/Ledger.h"
#include "support/TestDatabase.h"
#include "support/Workstation.h"

#include <gtest/gtest.h>
#include <thread>

using movements::FinishedPosting;
using platform::db::Decimal;

namespace {

// A production department (1), two finished-goods stores (A = 2, B = 3), two products (cabinet 1
// and bracket 2, unit 4) and a paint (3), and an empty receipt order into each store (1 into A,
// 2 into B). Nothing is on stock.
const char* const kPlant = R"(
insert into cmn_department.department (id, s_caption, type, s_type) values
  (1, 'Цех', -1, ''), (2, 'Склад ГП А', 0, 'Склад ГП'), (3, 'Склад ГП Б', 0, 'Склад ГП');
insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm) values
  (1, 'Шкаф ШР-1', 2, 4), (2, 'Кронштейн КР-40', 2, 4), (3, 'RAL 9016', 3, 4);
insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) values
  (1, current_date, '0', 1, 2), (2, current_date, '0', 1, 3);
)";

constexpr qint64 kCabinet = 1;
constexpr qint64 kBracket = 2;
constexpr qint64 kOrderA = 1;
constexpr qint64 kOrderB = 2;

class FinishedReceiptTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!HasFatalFailure())
            db->admin(kPlant);
    }

    // A produced line (state 3) of the product with the material cost, and its work record whose
    // rate times quantity is the labour; marked for receipt with that labour unless asked not to.
    qint64 producedLine(qint64 product, const char* done, const char* labour, const char* material, bool marked = true,
                        int state = 3)
    {
        // Each line in an order of its own (an order holds a product once).
        const qint64 id = db->adminScalar(QStringLiteral("with o as (insert into mnf_app.app_doc (id_jur_person) values (1) returning id) "
                                                         "insert into mnf_app.app_spec (id_app_doc, id_ii, cnt, done, id_ral, "
                                                         "state, accept, accept_stock, job_price, gds_price) select "
                                                         "o.id, %1, %2, %2, 3, %3, true, %4, %5, %6 from o returning id")
                                              .arg(product)
                                              .arg(QString::fromLatin1(done))
                                              .arg(state)
                                              .arg(marked ? 1 : 0)
                                              .arg(QString::fromLatin1(marked ? labour : "0"), QString::fromLatin1(material)))
                               .toLongLong();
        record(id, product, labour, done);
        return id;
    }
    // A work record of the line: rate x quantity = labour (one unit when no quantity is given).
    void record(qint64 line, qint64 product, const char* labour, const char* quantity = "1")
    {
        db->admin(QStringLiteral("insert into accounts_dep.smena (data, smena, i_id, cena, kol_vo, id_doc, id_doc_item) "
                                 "select current_date, 1, %1, %2::numeric / nullif(%3, 0), %3, id_app_doc, id from mnf_app.app_spec where id = %4")
                      .arg(product)
                      .arg(QString::fromLatin1(labour), QString::fromLatin1(quantity))
                      .arg(line));
    }

    // "store:count:cost:labour:material" of each stock row of the product, then its cost_price.
    QString stock(qint64 product) const
    {
        return db->adminScalar(
            QStringLiteral("select coalesce(string_agg(concat_ws(':', id_stock, trim_scale(count), trim_scale(price), "
                           "trim_scale(job_price), trim_scale(gds_price)), ' ' order by id_stock), '') || ' / ' || "
                           "(select trim_scale(cost_price) from cmn_inventory_items.inventory_items where id = %1) "
                           "from stk_stocks.stock where id_ii = %1")
                .arg(product));
    }
    // "accept_stock:id_stock_in:job_price" of the line, then the acceptance marks of its records.
    QString line(qint64 id) const
    {
        return db->adminScalar(QStringLiteral("select concat_ws(':', accept_stock, coalesce(id_stock_in::text, ''), trim_scale(job_price)) || ' ' || "
                                              "(select string_agg(ok, ',' order by id) from accounts_dep.smena where id_doc_item = %1) "
                                              "from mnf_app.app_spec where id = %1")
                                   .arg(id));
    }
    // "product:order:unit:quantity:sum:accepted:line" of every receipt line.
    QString receiptLines() const
    {
        return db->adminScalar("select coalesce(string_agg(concat_ws(':', id_gds, id_stock_in, id_msm, trim_scale(cnt_gds), "
                               "trim_scale(price), accept, id_app_spec), ' ' order by id), '') from stk_stocks.spec_in");
    }
    std::unique_ptr<platform::db::Connection> workstation() const
    {
        auto c = std::make_unique<platform::db::Connection>();
        c->open(db->settings());
        return c;
    }
    FinishedPosting post(qint64 order, const std::vector<qint64>& lines)
    {
        return movements::postFinishedReceipt(*conn, order, lines);
    }
};

} // namespace

TEST(FinishedAverageCost, IsTheValueOverTheQuantityToTwoDecimalsWithHalvesToEven)
{
    const auto d = [](const char* t) { return *Decimal::parse(QString::fromLatin1(t)); };
    struct Case {
        const char* cost;
        const char* onStock;
        const char* value;
        const char* received;
        const char* expected;
    };
    const Case cases[] = {
        {"0", "0", "4170", "100", "41.7"},    // nothing on stock: the line's value over its quantity
        {"41.70", "100", "2000", "50", "41.13"}, // 6170 / 150 = 41.1333...
        {"0", "0", "1", "8", "0.12"},          // 0.125: the even neighbour below
        {"0", "0", "1.08", "8", "0.14"},       // 0.135: the even neighbour above
        {"0", "0", "3.08", "8", "0.38"},       // 0.385
        {"0", "0", "3", "8", "0.38"},          // 0.375
        {"0", "0", "1.0001", "8", "0.13"},     // just above a half
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(movements::finishedAverageCost(d(c.cost), d(c.onStock), d(c.value), d(c.received)).toString(), c.expected);
    }
}

// Saves one after another, worked out by hand. A cabinet with no stock: 100 with labour 2050 and
// material 2120 give 41.70, 20.50, 21.20 in a new row of store A and in cost_price. Then 50 with
// labour 1000 and material 1000 into A: one row of 150 at (41.70 x 100 + 2000) / 150 = 41.13,
// (20.50 x 100 + 1000) / 150 = 20.33, (21.20 x 100 + 1000) / 150 = 20.80. Then 8 into store B with
// labour 1 and material 1.08: B gets its own row, and both rows carry the new costs
// (6169.50 + 2.08) / 158 = 39.06, (3049.50 + 1) / 158 = 19.31, (3120 + 1.08) / 158 = 19.75.
// A bracket with no stock, 8 with labour 1 and material 1.08: 0.26, 0.125 -> 0.12, 0.135 -> 0.14.
TEST_F(FinishedReceiptTest, AverageCostsWorkedOutByHand)
{
    struct Step {
        qint64 order;
        qint64 product;
        const char* done;
        const char* labour;
        const char* material;
        const char* expected;
        const char* ledger; // %1: the receipt line written
    };
    const Step steps[] = {
        {kOrderA, kCabinet, "100", "2050", "2120", "2:100:41.7:20.5:21.2 / 41.7", "finished receipt_order:1/%1 2:1 +100 0 ->41.7"},
        {kOrderA, kCabinet, "50", "1000", "1000", "2:150:41.13:20.33:20.8 / 41.13",
         "finished receipt_order:1/%1 2:1 +50 0 41.7>41.13"},
        {kOrderB, kCabinet, "8", "1", "1.08", "2:150:39.06:19.31:19.75 3:8:39.06:19.31:19.75 / 39.06",
         "finished receipt_order:2/%1 3:1 +8 0 ->39.06; cost receipt_order:2/%1 2:1 0 0 41.13>39.06"},
        {kOrderA, kBracket, "8", "1", "1.08", "2:8:0.26:0.12:0.14 / 0.26", "finished receipt_order:1/%1 2:2 +8 0 ->0.26"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        const qint64 l = producedLine(s.product, s.done, s.labour, s.material);
        const QString mark = db->adminScalar("select coalesce(max(id), 0) from stk_ledger.ledger");
        const FinishedPosting p = post(s.order, {l});
        EXPECT_EQ(testsupport::ledgerRows(*db, "id > " + mark),
                  QString::fromLatin1(s.ledger).arg(db->adminScalar("select max(id) from stk_stocks.spec_in")));
        EXPECT_EQ(p.outcome, FinishedPosting::Outcome::Posted);
        EXPECT_EQ(p.posted, 1);
        EXPECT_EQ(stock(s.product), QString::fromLatin1(s.expected));
        EXPECT_EQ(line(l), QStringLiteral("2:%1:%2 ok").arg(s.order).arg(QString::fromLatin1(s.labour)));
    }
    EXPECT_EQ(stock(kCabinet), "2:150:39.06:19.31:19.75 3:8:39.06:19.31:19.75 / 39.06") << "the bracket left the cabinet alone";
    // Each line received as one accepted receipt line: unit 4, its quantity, its whole cost.
    EXPECT_EQ(receiptLines(), "1:1:4:100:4170:t:1 1:1:4:50:2000:t:2 1:2:4:8:2.08:t:3 2:1:4:8:2.08:t:4");
}

// One save: lines of two products each get their own costs; two lines of one product follow one
// another, the second averaging with what the first left.
TEST_F(FinishedReceiptTest, LinesOfOneSaveEachTakeTheirOwnProductsCosts)
{
    const qint64 cabinet1 = producedLine(kCabinet, "100", "2050", "2120");
    const qint64 bracket = producedLine(kBracket, "10", "300", "200");
    const qint64 cabinet2 = producedLine(kCabinet, "50", "1000", "1000");
    const FinishedPosting p = post(kOrderA, {bracket, cabinet1, cabinet2});
    EXPECT_EQ(p.outcome, FinishedPosting::Outcome::Posted);
    EXPECT_EQ(p.posted, 3);
    EXPECT_EQ(p.skipped, 0);
    EXPECT_EQ(stock(kCabinet), "2:150:41.13:20.33:20.8 / 41.13");
    EXPECT_EQ(stock(kBracket), "2:10:50:30:20 / 50");
    for (qint64 l : {cabinet1, bracket, cabinet2})
        EXPECT_TRUE(line(l).startsWith("2:1:")) << line(l).toStdString();
}

// Only lines still produced and marked are posted; a line posted before is not posted again, and
// the work records of the lines not posted stay open.
TEST_F(FinishedReceiptTest, OnlyProducedMarkedLinesArePostedAndOnlyOnce)
{
    const qint64 posted = producedLine(kCabinet, "100", "2050", "2120");
    ASSERT_EQ(post(kOrderA, {posted}).posted, 1);
    const qint64 unmarked = producedLine(kCabinet, "10", "100", "100", false);
    const qint64 issued = producedLine(kCabinet, "10", "100", "100", true, 2);
    const FinishedPosting p = post(kOrderB, {posted, unmarked, issued, 999});
    EXPECT_EQ(p.outcome, FinishedPosting::Outcome::Posted);
    EXPECT_EQ(p.posted, 0);
    EXPECT_EQ(p.skipped, 4);
    EXPECT_EQ(stock(kCabinet), "2:100:41.7:20.5:21.2 / 41.7");
    EXPECT_EQ(line(posted), "2:1:2050 ok");
    EXPECT_EQ(line(unmarked), "0::0 no");
    EXPECT_EQ(line(issued), "1::100 no");
    EXPECT_EQ(db->adminScalar("select count(*) from stk_stocks.spec_in"), "1");
}

// Refusals write nothing: an order deleted meanwhile; a product whose stock and receipt add up to 0
// (no average can be worked out), which also stops the lines before it in the same save.
TEST_F(FinishedReceiptTest, RefusalsWriteNothing)
{
    const qint64 bracket = producedLine(kBracket, "10", "300", "200");
    const qint64 empty = producedLine(kCabinet, "0", "0", "0");
    const FinishedPosting zero = post(kOrderA, {bracket, empty});
    EXPECT_EQ(zero.outcome, FinishedPosting::Outcome::ZeroTotal);
    EXPECT_EQ(zero.product, kCabinet);
    EXPECT_EQ(stock(kBracket), " / 0");
    EXPECT_EQ(line(bracket), "1::300 no");

    db->admin("delete from stk_stocks.stock_in where id = 2");
    EXPECT_EQ(post(kOrderB, {bracket}).outcome, FinishedPosting::Outcome::OrderGone);
    EXPECT_EQ(receiptLines(), "");
    EXPECT_EQ(line(bracket), "1::300 no");
    EXPECT_EQ(testsupport::ledgerRows(*db), "");
}

// A statement fails while the second of two marked lines is posted: neither is posted, and stock,
// costs, lines and work records are exactly as before.
TEST_F(FinishedReceiptTest, FailureWhilePostingTheSecondLineLeavesNeitherPosted)
{
    const qint64 cabinet = producedLine(kCabinet, "100", "2050", "2120");
    const qint64 bracket = producedLine(kBracket, "10", "300", "200");
    db->admin(R"(create function refuse_bracket() returns trigger language plpgsql as $$
                 begin if new.id_gds = 2 then raise exception 'receipt refused'; end if; return new; end $$;
                 create trigger refuse_bracket before insert on stk_stocks.spec_in
                 for each row execute function refuse_bracket();)");
    EXPECT_THROW(post(kOrderA, {cabinet, bracket}), platform::db::DbError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(receiptLines(), "");
    EXPECT_EQ(stock(kCabinet), " / 0");
    EXPECT_EQ(stock(kBracket), " / 0");
    EXPECT_EQ(line(cabinet), "1::2050 no");
    EXPECT_EQ(line(bracket), "1::300 no");
    EXPECT_EQ(testsupport::ledgerRows(*db), "") << "the cabinet's ledger row went with the rest";
}

// Two workstations post the same line, each into its own order, at the same moment: both are under
// way (each holds its order and waits for the line) when a third lets the line go; the line is
// posted once and the stock raised once.
TEST_F(FinishedReceiptTest, SameLinePostedAtTwoWorkstationsAtTheSameMomentIsPostedOnce)
{
    const qint64 l = producedLine(kCabinet, "100", "2050", "2120");
    testsupport::OtherWorkstation holder(*db);
    holder.hold(QStringLiteral("select id from mnf_app.app_spec where id = %1 for update").arg(l));
    holder.commitWhenSomeoneWaits(2);
    FinishedPosting a, b;
    std::thread other([&] { b = movements::postFinishedReceipt(*workstation(), kOrderB, {l}); });
    a = post(kOrderA, {l});
    other.join();
    EXPECT_EQ(holder.finish(), "");
    EXPECT_EQ(a.posted + b.posted, 1);
    EXPECT_EQ(a.skipped + b.skipped, 1);
    EXPECT_EQ(db->adminScalar("select count(*) from stk_stocks.spec_in"), "1");
    EXPECT_EQ(db->adminScalar("select string_agg(id_stock || ':' || count, ' ') from stk_stocks.stock"),
              a.posted == 1 ? "2:100" : "3:100");
}

// "Принять" takes the labour sum of the line's work records at that moment; taking the mark off
// sets it to 0; marking again takes the sum as it is then. A line marked already keeps its labour;
// a line received keeps its mark and labour.
TEST_F(FinishedReceiptTest, MarkingTakesTheCurrentLabourSumAndUnmarkingResetsIt)
{
    const qint64 l = producedLine(kCabinet, "10", "450", "1000", false);
    record(l, kCabinet, "385", "10");
    EXPECT_EQ(movements::markForReceipt(*conn, {l}), 1);
    EXPECT_EQ(line(l), "1::835 no,no");
    EXPECT_EQ(movements::markForReceipt(*conn, {l}), 0) << "marked already";
    EXPECT_TRUE(movements::unmarkForReceipt(*conn, l));
    EXPECT_EQ(line(l), "0::0 no,no");
    EXPECT_FALSE(movements::unmarkForReceipt(*conn, l)) << "not marked";

    record(l, kCabinet, "60", "10");
    EXPECT_EQ(movements::markForReceipt(*conn, {l}), 1);
    EXPECT_EQ(line(l), "1::895 no,no,no");
    db->admin(QStringLiteral("update accounts_dep.smena set kol_vo = 2 * kol_vo where id_doc_item = %1").arg(l));
    EXPECT_EQ(movements::markForReceipt(*conn, {l}), 0);
    EXPECT_EQ(line(l), "1::895 no,no,no") << "a marked line keeps the labour it was marked with";

    ASSERT_EQ(post(kOrderA, {l}).posted, 1);
    EXPECT_FALSE(movements::unmarkForReceipt(*conn, l)) << "received at another workstation meanwhile";
    EXPECT_EQ(line(l), "2:1:895 ok,ok,ok");
}

// "Принять все" marks the lines given (the listed ones: produced, not yet received), each with its
// own labour sum; no line elsewhere in the database changes.
TEST_F(FinishedReceiptTest, MarkingAllMarksOnlyTheListedProducedLines)
{
    const qint64 a = producedLine(kCabinet, "10", "450", "1000", false);
    const qint64 b = producedLine(kBracket, "20", "64", "120", false);
    const qint64 marked = producedLine(kBracket, "5", "16", "30");
    const qint64 notListed = producedLine(kCabinet, "3", "99", "300", false);
    const qint64 issued = producedLine(kCabinet, "4", "10", "400", false, 2);
    const qint64 fresh = producedLine(kCabinet, "6", "0", "0", false, 0);
    EXPECT_EQ(movements::markForReceipt(*conn, {a, b, marked, issued}), 2);
    EXPECT_EQ(line(a), "1::450 no");
    EXPECT_EQ(line(b), "1::64 no");
    EXPECT_EQ(line(marked), "1::16 no");
    EXPECT_EQ(line(notListed), "0::0 no");
    EXPECT_EQ(line(issued), "0::0 no");
    EXPECT_EQ(line(fresh), "0::0 no");
}

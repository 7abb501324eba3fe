// Accepting raw-material receipt lines at average cost, and copying bought purchase lines into a
// receipt order: the numbers worked out by hand, two workstations at the same moment, a failure
// in the middle.
#include "movements/RawReceipt.h"
#include "platform/db/Error.h"
#include "support/Ledger.h"
#include "support/TestDatabase.h"
#include "support/Workstation.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

using movements::RawAcceptance;
using platform::db::Decimal;

namespace {

// Two raw-material stores (A = 1, B = 2), one receipt order into each, and a sheet steel item 1
// with no stock.
const char* const kPlant = R"(
insert into cmn_msm.msm (id, s_code, s_caption, s_identification) values (1, '166', 'Килограмм', 'кг');
insert into cmn_department.department (id, s_caption, type, s_type) values
  (1, 'Склад сырья А', 2, 'Склад сырья'), (2, 'Склад сырья Б', 2, 'Склад сырья');
insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm) values (1, 'Лист 08пс 2,0 мм', 0, 1);
insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) values
  (1, current_date, '0', 1, 1), (2, current_date, '0', 1, 2);
)";

class RawReceiptTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!HasFatalFailure())
            db->admin(kPlant);
    }

    // A new receipt line of the item in the order of the store: its id.
    qint64 line(int order, const char* quantity, const char* price)
    {
        return db->adminScalar(QStringLiteral("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) "
                                              "values (%1, 1, 1, %2, %3) returning id")
                                   .arg(order)
                                   .arg(QString::fromLatin1(quantity), QString::fromLatin1(price)))
            .toLongLong();
    }
    // "store:count:cost" of each stock row of the item, then the item's cost.
    QString stock() const
    {
        return db->adminScalar("select coalesce(string_agg(id_stock || ':' || count::float8 || ':' || price::float8, ' ' "
                               "order by id_stock), '') || ' / ' || (select cost_price::float8 from "
                               "cmn_inventory_items.inventory_items where id = 1) from stk_stocks.stock where id_ii = 1");
    }
    QString accepted() const
    {
        return db->adminScalar("select string_agg(id || ':' || accept, ' ' order by id) from stk_stocks.spec_in");
    }
    std::unique_ptr<platform::db::Connection> workstation() const
    {
        auto c = std::make_unique<platform::db::Connection>();
        c->open(db->settings());
        return c;
    }
};

} // namespace

TEST(AverageCost, IsTheValueOverTheQuantityToFifteenSignificantDigits)
{
    const auto d = [](const char* t) { return *Decimal::parse(QString::fromLatin1(t)); };
    EXPECT_EQ(movements::averageCost(d("0"), d("0"), d("13.5"), d("10")).toString(), "13.5");
    EXPECT_EQ(movements::averageCost(d("13.5"), d("10"), d("17.5"), d("30")).toString(), "16.5");
    EXPECT_EQ(movements::averageCost(d("10"), d("2"), d("11"), d("1")).toString(), "10.3333333333333");
    EXPECT_EQ(movements::averageCost(d("1000"), d("2"), d("1001"), d("1")).toString(), "1000.33333333333");
}

// The example worked out by hand, receipt after receipt: the first into A makes its row; the second
// into A averages; the third into B makes B's row, and the new cost stands in both rows and in the
// item. P is the item's current unit cost: two rows of 5 at 10, then 10 at 13, give 11.5.
TEST_F(RawReceiptTest, AverageCostWorkedOutByHand)
{
    struct Step {
        int order;
        const char* quantity;
        const char* price;
        const char* expected;
    };
    const Step steps[] = {
        {1, "10", "13.5", "1:10:13.5 / 13.5"},
        {1, "30", "17.5", "1:40:16.5 / 16.5"},
        {2, "10", "20", "1:40:17.2 2:10:17.2 / 17.2"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.expected);
        EXPECT_EQ(movements::acceptRawReceiptLine(*conn, line(s.order, s.quantity, s.price)), RawAcceptance::Accepted);
        EXPECT_EQ(stock(), QString::fromUtf8(s.expected));
    }

    db->admin("update stk_stocks.stock set count = 5, price = 10 where id_ii = 1");
    EXPECT_EQ(movements::acceptRawReceiptLine(*conn, line(1, "10", "13")), RawAcceptance::Accepted);
    EXPECT_EQ(stock(), "1:15:11.5 2:5:11.5 / 11.5") << "not (20 x 10 + 13 x 10) / 20 = 16.5";
}

// Each acceptance writes the ledger: its quantity into the store's row with the row's cost before
// (none for a new row) and after, and the new cost of the item's row in every other store.
TEST_F(RawReceiptTest, EachAcceptanceWritesItsLedgerRows)
{
    struct Step {
        int order;
        const char* quantity;
        const char* price;
        const char* ledger; // %1: the line
    };
    const Step steps[] = {
        {1, "10", "13.5", "raw_receipt receipt_order:1/%1 1:1 +10 0 ->13.5"},
        {1, "30", "17.5", "raw_receipt receipt_order:1/%1 1:1 +30 0 13.5>16.5"},
        {2, "10", "20", "raw_receipt receipt_order:2/%1 2:1 +10 0 ->17.2; cost receipt_order:2/%1 1:1 0 0 16.5>17.2"},
        {1, "20", "17.2", "raw_receipt receipt_order:1/%1 1:1 +20 0 17.2>17.2"},
    };
    qint64 before = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.ledger);
        const qint64 l = line(s.order, s.quantity, s.price);
        EXPECT_EQ(movements::acceptRawReceiptLine(*conn, l), RawAcceptance::Accepted);
        EXPECT_EQ(testsupport::ledgerRows(*db, QStringLiteral("id > %1").arg(before)), QString::fromLatin1(s.ledger).arg(l));
        before = db->adminScalar("select max(id) from stk_ledger.ledger").toLongLong();
    }
    EXPECT_EQ(db->adminScalar("select string_agg(distinct login, ' ') from stk_ledger.ledger"), "sys");
    EXPECT_EQ(testsupport::stockDifferences(*db), "");
}

TEST_F(RawReceiptTest, RefusalsWriteNothing)
{
    const qint64 zero = line(1, "0", "13");
    EXPECT_EQ(movements::acceptRawReceiptLine(*conn, zero), RawAcceptance::ZeroTotal);
    EXPECT_EQ(stock(), " / 0");
    EXPECT_EQ(accepted(), QString::number(zero) + ":false");

    const qint64 first = line(1, "10", "13");
    EXPECT_EQ(movements::acceptRawReceiptLine(*conn, first), RawAcceptance::Accepted);
    EXPECT_EQ(movements::acceptRawReceiptLine(*conn, first), RawAcceptance::AlreadyAccepted);
    EXPECT_EQ(stock(), "1:10:13 / 13");
    EXPECT_EQ(movements::acceptRawReceiptLine(*conn, 999), RawAcceptance::LineGone);
    EXPECT_EQ(testsupport::ledgerRows(*db), QStringLiteral("raw_receipt receipt_order:1/%1 1:1 +10 0 ->13").arg(first))
        << "only the one acceptance";
}

// Two workstations accept the same line at the same moment: both are under way (one holds the
// line, the other waits for it) when a third holds the item; the line is accepted once and the
// stock raised once.
TEST_F(RawReceiptTest, SameLineAcceptedTwiceAtTheSameMomentCountsOnce)
{
    const qint64 l = line(1, "10", "13.5");
    testsupport::OtherWorkstation holder(*db);
    holder.hold("select id from cmn_inventory_items.inventory_items where id = 1 for update");
    holder.commitWhenSomeoneWaits(2);
    RawAcceptance a{}, b{};
    std::thread other([&] { b = movements::acceptRawReceiptLine(*workstation(), l); });
    a = movements::acceptRawReceiptLine(*conn, l);
    other.join();
    EXPECT_EQ(holder.finish(), "");
    EXPECT_TRUE((a == RawAcceptance::Accepted && b == RawAcceptance::AlreadyAccepted)
                || (b == RawAcceptance::Accepted && a == RawAcceptance::AlreadyAccepted));
    EXPECT_EQ(stock(), "1:10:13.5 / 13.5");
}

// A workstation logged in as a plant user (no superuser, not the built-in account) accepts the
// line the other workstation is accepting: the other one sees it wait and lets go at once (not
// after its 10 s), and the line is accepted once.
TEST_F(RawReceiptTest, PlantUserWaitingForALineHeldElsewhereIsSeenAtOnce)
{
    const qint64 l = line(1, "10", "13.5");
    testsupport::OtherWorkstation holder(*db);
    holder.hold(QStringLiteral("update stk_stocks.spec_in set accept = true where id = %1").arg(l));
    holder.commitWhenSomeoneWaits();
    platform::db::Connection master;
    master.open(db->settings(QStringLiteral("master"), QStringLiteral("master1")));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(movements::acceptRawReceiptLine(master, l), RawAcceptance::AlreadyAccepted);
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(holder.finish(), "");
    EXPECT_EQ(accepted(), QStringLiteral("%1:true").arg(l));
}

// Two lines of the item into store B, which has no row yet, accepted at the same moment: one row
// with the sum at the average of both.
TEST_F(RawReceiptTest, TwoLinesIntoAStoreWithoutRowGiveOneRowWithTheSumAndTheAverage)
{
    const qint64 l1 = line(2, "10", "10");
    const qint64 l2 = line(2, "30", "14");
    testsupport::OtherWorkstation holder(*db);
    holder.hold("select id from cmn_inventory_items.inventory_items where id = 1 for update");
    holder.commitWhenSomeoneWaits(2);
    RawAcceptance a{}, b{};
    std::thread other([&] { b = movements::acceptRawReceiptLine(*workstation(), l2); });
    a = movements::acceptRawReceiptLine(*conn, l1);
    other.join();
    EXPECT_EQ(holder.finish(), "");
    EXPECT_EQ(a, RawAcceptance::Accepted);
    EXPECT_EQ(b, RawAcceptance::Accepted);
    EXPECT_EQ(stock(), "2:40:13 / 13"); // (10 x 10 + 30 x 14) / 40
}

// A statement in the middle of the acceptance fails: the line stays not accepted and the stock
// and the cost are exactly as before.
TEST_F(RawReceiptTest, FailureInTheMiddleLeavesEverythingAsBefore)
{
    EXPECT_EQ(movements::acceptRawReceiptLine(*conn, line(1, "10", "13.5")), RawAcceptance::Accepted);
    db->admin(R"(create function refuse_cost() returns trigger language plpgsql as $$
                 begin raise exception 'cost refused'; end $$;
                 create trigger refuse_cost before update on cmn_inventory_items.inventory_items
                 for each row execute function refuse_cost();)");
    const qint64 second = line(1, "30", "17.5");
    EXPECT_THROW(movements::acceptRawReceiptLine(*conn, second), platform::db::DbError);
    EXPECT_EQ(stock(), "1:10:13.5 / 13.5");
    EXPECT_EQ(db->adminScalar(QStringLiteral("select accept from stk_stocks.spec_in where id = %1").arg(second)), "f");
    EXPECT_EQ(db->adminScalar("select count(*) from stk_ledger.ledger"), "1") << "the ledger rows went with the rest";
    EXPECT_FALSE(conn->inTransaction());
}

// Bought purchase lines go into the order once: copied by two workstations at the same moment,
// each line gives one receipt line; a line not being bought is not copied.
TEST_F(RawReceiptTest, PurchaseLinesAreCopiedOnceAndMarkedOnStock)
{
    db->admin(R"(insert into stk_purchase.purchase_doc (id, id_person) values (1, null), (2, null), (3, null);
                 insert into stk_purchase.purchase_spec (id, id_purchase_doc, id_gds, cnt, gds_price, state) values
                   (1, 1, 1, 500, 91, 1), (2, 2, 1, 200, 90, 0), (3, 3, 1, 50, 92, 1);)");
    testsupport::OtherWorkstation holder(*db);
    holder.hold("select id from stk_purchase.purchase_spec where id = 1 for update");
    holder.commitWhenSomeoneWaits(2);
    movements::CopiedPurchaseLines a, b;
    std::thread other([&] { b = movements::copyPurchaseLines(*workstation(), 2, {1, 3}); });
    a = movements::copyPurchaseLines(*conn, 1, {1, 2, 3});
    other.join();
    EXPECT_EQ(holder.finish(), "");
    EXPECT_EQ(a.copied + b.copied, 2);
    EXPECT_EQ(db->adminScalar("select string_agg(id_gds || ':' || id_msm || ':' || cnt_gds || ':' || price::float8 || ':' "
                              "|| accept, ' ' order by cnt_gds) from stk_stocks.spec_in"),
              "1:1:50:92:false 1:1:500:91:false");
    EXPECT_EQ(db->adminScalar("select string_agg(id || ':' || state, ' ' order by id) from stk_purchase.purchase_spec"),
              "1:2 2:0 3:2");
}

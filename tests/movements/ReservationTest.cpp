// Launching production lines: the reservation with its numbers worked out by hand, the order for
// blanks and the purchase request raised for a shortfall, two workstations at the same moment, a
// failure in the middle.
#include "LaunchFixture.h"

#include "movements/Reservation.h"
#include "platform/db/Error.h"
#include "support/Ledger.h"

using movements::RaiseOutcome;
using movements::ReservationOutcome;
using platform::db::Decimal;

namespace launchtest {
namespace {

class ReservationTest : public LaunchTest {
protected:
    QString purchaseRequests() const
    {
        return value("select coalesce(string_agg(concat_ws(':', pd.id_person, pd.d_in, pd.id_app_doc, pd.id_app_spec, "
                     "ps.id_gds, trim_scale(ps.cnt), ps.state), ' ' order by pd.id), '') "
                     "from stk_purchase.purchase_doc pd join stk_purchase.purchase_spec ps on ps.id_purchase_doc = pd.id");
    }
    QString blanksOrders() const
    {
        return value("select coalesce(string_agg(concat_ws(':', ad.id_jur_person, ad.id_person, ad.d_mnf, ad.d_out, "
                     "ad.id_app_doc, ad.id_app_spec, as1.id_ii, trim_scale(as1.cnt), as1.id_ral, as1.id_gds, "
                     "trim_scale(as1.price), trim_scale(as1.cost_price), as1.state), ' ' order by ad.id), '') "
                     "from mnf_app.app_doc ad join mnf_app.app_spec as1 on as1.id_app_doc = ad.id where ad.id <> 1");
    }
};

// Mass 2.5 and paint 0.3 on a line of 40: needs of 100 and 12, exactly what the stores hold. Two
// issue lines without a store and not issued, the line accepted in state 1, reserves of 100 and
// 12, and the line reads "Да" in "Резерв" of the reserve list, reopened in the same round trip.
TEST_F(ReservationTest, StockCoveringTheNeedsExactlyIsReservedWorkedOutByHand)
{
    dm->orderLines.setParam("ii_id", 4);
    dm->orderLines.open();
    ASSERT_EQ(dm->orderLines.field("yesno").asString(), "Нет");
    db->admin("select stk_ledger.post_opening()");

    const auto r = movements::reserveLine(dm->connection, kBracketLine, {{&dm->orderLines}});

    EXPECT_EQ(r.outcome, ReservationOutcome::Reserved);
    EXPECT_EQ(r.needs.materialNeed, Decimal(100));
    EXPECT_EQ(r.needs.paintNeed, Decimal(12));
    EXPECT_EQ(issueLines(), "1:0:100:3.2:false:1:1 3:0:12:150:false:1:1");
    EXPECT_EQ(line(kBracketLine), "true:1");
    EXPECT_EQ(stock(), "1/1:100:100 3/2:100:0 1/3:12:12");
    EXPECT_EQ(dm->orderLines.field("yesno").asString(), "Да");
    EXPECT_EQ(testsupport::ledgerRows(*db), "reserve production_order:1/1 1:1 0 +100 3.2>3.2; reserve production_order:1/1 1:3 0 +12 150>150");
    EXPECT_EQ(testsupport::stockDifferences(*db), "");
}

// The reserve list of a product shows its lines whatever the stock: with no stock row at all, the
// line is listed, with nothing on stock.
TEST_F(ReservationTest, ReserveListShowsTheLinesWithoutAnyStock)
{
    db->admin("delete from stk_stocks.stock");
    dm->orderLines.setParam("ii_id", 4);
    dm->orderLines.open();
    ASSERT_EQ(dm->orderLines.recordCount(), 1);
    EXPECT_EQ(dm->orderLines.field("id").asInt(), kBracketLine);
    EXPECT_TRUE(dm->orderLines.field("stk_gds").isNull());
    EXPECT_EQ(movements::reserveLine(dm->connection, kBracketLine).outcome, ReservationOutcome::Short);
}

// Kept as the plant's rules say: the sufficiency sums the distinct counts (100 in each of two
// stores is 100), and the reserve rises in every stock row of the material, in every store.
TEST_F(ReservationTest, ReserveRisesInEveryStoreHoldingTheMaterial)
{
    db->admin("insert into stk_stocks.stock (id_stock, id_ii, count, price) values (2, 1, 100, 3.2)");
    EXPECT_EQ(movements::reserveLine(dm->connection, kBracketLine).outcome, ReservationOutcome::Reserved);
    EXPECT_EQ(stock(), "1/1:100:100 2/1:100:100 3/2:100:0 1/3:12:12");
    EXPECT_EQ(testsupport::ledgerRows(*db), "reserve production_order:1/1 1:1 0 +100 3.2>3.2; "
                                            "reserve production_order:1/1 2:1 0 +100 3.2>3.2; "
                                            "reserve production_order:1/1 1:3 0 +12 150>150");
}

// The checks in their order; each refusal writes nothing.
TEST_F(ReservationTest, RefusalsInTheirOrderWriteNothing)
{
    struct Case {
        const char* name;
        const char* change;
        const char* undo;
        ReservationOutcome outcome;
    };
    const Case cases[] = {
        {"accepted", "update mnf_app.app_spec set accept = true where id = 1",
         "update mnf_app.app_spec set accept = false where id = 1", ReservationOutcome::AlreadyInWork},
        {"accepted and short", "update mnf_app.app_spec set accept = true where id = 1; update stk_stocks.stock set count = 0",
         "update mnf_app.app_spec set accept = false where id = 1; update stk_stocks.stock set count = 100 where id_ii <> 3; "
         "update stk_stocks.stock set count = 12 where id_ii = 3",
         ReservationOutcome::AlreadyInWork},
        {"material one thousandth short", "update stk_stocks.stock set count = 99.999 where id_ii = 1",
         "update stk_stocks.stock set count = 100 where id_ii = 1", ReservationOutcome::Short},
        {"paint short", "update stk_stocks.stock set count = 11.99 where id_ii = 3",
         "update stk_stocks.stock set count = 12 where id_ii = 3", ReservationOutcome::Short},
        {"no material need", "update cmn_inventory_items.inventory_items set massa = 0 where id = 4",
         "update cmn_inventory_items.inventory_items set massa = 2.5 where id = 4", ReservationOutcome::NoMaterialNeed},
        {"no paint need", "update cmn_inventory_items.inventory_items set ral_cons = 0 where id = 4",
         "update cmn_inventory_items.inventory_items set ral_cons = 0.3 where id = 4", ReservationOutcome::NoPaintNeed},
        {"process gone: nothing of its material counts", "update mnf_proc_tech.proc_tech set id_inventory_items = 5 where id = 1",
         "update mnf_proc_tech.proc_tech set id_inventory_items = 4 where id = 1", ReservationOutcome::Short},
        {"line gone", "update mnf_app.app_spec set id = 99 where id = 1", "update mnf_app.app_spec set id = 1 where id = 99",
         ReservationOutcome::LineGone},
    };
    const QString stockBefore = stock();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->admin(QString::fromUtf8(c.change));
        EXPECT_EQ(movements::reserveLine(dm->connection, kBracketLine).outcome, c.outcome);
        db->admin(QString::fromUtf8(c.undo));
        EXPECT_EQ(issueLines(), "");
        EXPECT_EQ(stock(), stockBefore);
        EXPECT_EQ(line(kBracketLine), "false:0");
        EXPECT_EQ(testsupport::ledgerRows(*db), "");
    }
}

TEST_F(ReservationTest, ShortfallsAreExact)
{
    db->admin("update stk_stocks.stock set count = 99.999 where id_ii = 1; update stk_stocks.stock set count = 11.7 where id_ii = 3");
    const auto r = movements::reserveLine(dm->connection, kBracketLine);
    ASSERT_EQ(r.outcome, ReservationOutcome::Short);
    EXPECT_EQ(r.needs.materialShortfall().toString(), "0.001");
    EXPECT_EQ(r.needs.paintShortfall().toString(), "0.3");
    EXPECT_FALSE(r.needs.materialIsBlank);
}

// Material 60 of 100 on stock: a bought sheet raises a purchase request of one line of 40; a blank
// with a process raises an order of one line of 40 of the blank (no paint, the blank's material
// and cost, the origin order and line recorded). The second time nothing is created.
TEST_F(ReservationTest, ShortMaterialRaisesOneRequestOrOneBlanksOrder)
{
    db->admin("update stk_stocks.stock set count = 60 where id_ii in (1, 2)");

    EXPECT_EQ(movements::raisePurchaseRequest(dm->connection, kBracketLine), RaiseOutcome::Raised);
    EXPECT_EQ(movements::raisePurchaseRequest(dm->connection, kBracketLine), RaiseOutcome::AlreadyRaised);
    EXPECT_EQ(purchaseRequests(), "15:2031-03-05:1:1:1:40:0");

    dm->orderLines.setParam("ii_id", 5);
    dm->orderLines.open();
    EXPECT_EQ(movements::raiseBlanksOrder(dm->connection, kHousingLine, {{&dm->orderLines}}), RaiseOutcome::Raised);
    EXPECT_EQ(movements::raiseBlanksOrder(dm->connection, kHousingLine), RaiseOutcome::AlreadyRaised);
    EXPECT_EQ(blanksOrders(), "2:15:2031-03-05:2031-04-09:1:2:2:40:0:1:0:7.25:0");

    EXPECT_EQ(movements::raiseBlanksOrder(dm->connection, kNoBlankProcessLine), RaiseOutcome::NoBlankProcess);
    EXPECT_EQ(value("select count(*) from mnf_app.app_doc"), "2");
    EXPECT_EQ(issueLines(), "");
    EXPECT_EQ(line(kBracketLine), "false:0");
    EXPECT_EQ(line(kHousingLine), "false:0");
}

TEST_F(ReservationTest, NothingIsRaisedForALineInWorkOrNoLongerShort)
{
    EXPECT_EQ(movements::raisePurchaseRequest(dm->connection, kBracketLine), RaiseOutcome::NotShort);
    EXPECT_EQ(movements::raiseBlanksOrder(dm->connection, kHousingLine), RaiseOutcome::NotShort);
    ASSERT_EQ(movements::reserveLine(dm->connection, kBracketLine).outcome, ReservationOutcome::Reserved);
    db->admin("update stk_stocks.stock set count = 0");
    EXPECT_EQ(movements::raisePurchaseRequest(dm->connection, kBracketLine), RaiseOutcome::AlreadyInWork);
    EXPECT_EQ(purchaseRequests(), "");
    EXPECT_EQ(blanksOrders(), "");
}

// Two workstations launch the same line at the same moment: one reservation, and one "Позиция
// уже в работе!".
TEST_F(ReservationTest, SameLineReservedTwiceAtTheSameMomentIsReservedOnce)
{
    const auto outcomes = atTheSameMoment<ReservationOutcome>(
        kBracketLine, [](platform::db::Connection& c) { return movements::reserveLine(c, kBracketLine).outcome; });
    EXPECT_TRUE(oneThenTheOther(outcomes, ReservationOutcome::Reserved, ReservationOutcome::AlreadyInWork));
    EXPECT_EQ(issueLines(), "1:0:100:3.2:false:1:1 3:0:12:150:false:1:1");
    EXPECT_EQ(stock(), "1/1:100:100 3/2:100:0 1/3:12:12");
    EXPECT_EQ(testsupport::ledgerRows(*db), "reserve production_order:1/1 1:1 0 +100 3.2>3.2; reserve production_order:1/1 1:3 0 +12 150>150");
}

// The same short line at the same moment: one purchase request, one order for blanks.
TEST_F(ReservationTest, SameShortLineRaisedTwiceAtTheSameMomentRaisesOnce)
{
    db->admin("update stk_stocks.stock set count = 60 where id_ii in (1, 2)");
    const auto requests = atTheSameMoment<RaiseOutcome>(
        kBracketLine, [](platform::db::Connection& c) { return movements::raisePurchaseRequest(c, kBracketLine); });
    EXPECT_TRUE(oneThenTheOther(requests, RaiseOutcome::Raised, RaiseOutcome::AlreadyRaised));
    const auto orders = atTheSameMoment<RaiseOutcome>(
        kHousingLine, [](platform::db::Connection& c) { return movements::raiseBlanksOrder(c, kHousingLine); });
    EXPECT_TRUE(oneThenTheOther(orders, RaiseOutcome::Raised, RaiseOutcome::AlreadyRaised));
    EXPECT_EQ(purchaseRequests(), "15:2031-03-05:1:1:1:40:0");
    EXPECT_EQ(blanksOrders(), "2:15:2031-03-05:2031-04-09:1:2:2:40:0:1:0:7.25:0");
}

// The paint's reserve is refused by the server in the middle of the launch: no issue line, no
// reserve, the line not accepted.
TEST_F(ReservationTest, FailureInTheMiddleLeavesEverythingAsBefore)
{
    db->admin(R"(create function refuse_paint_reserve() returns trigger language plpgsql as $$
                 begin if new.id_ii = 3 then raise exception 'reserve refused'; end if; return new; end $$;
                 create trigger refuse_paint_reserve before update on stk_stocks.stock
                 for each row execute function refuse_paint_reserve();)");
    EXPECT_THROW(movements::reserveLine(dm->connection, kBracketLine), platform::db::DbError);
    EXPECT_EQ(issueLines(), "");
    EXPECT_EQ(stock(), "1/1:100:0 3/2:100:0 1/3:12:0");
    EXPECT_EQ(line(kBracketLine), "false:0");
    EXPECT_EQ(testsupport::ledgerRows(*db), "") << "the material's ledger row went with the rest";
    EXPECT_FALSE(dm->connection.inTransaction());
}

} // namespace
} // namespace launchtest

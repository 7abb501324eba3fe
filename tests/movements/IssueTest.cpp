// Issuing production lines: the store of each issue line checked under its stock row's lock, the
// issue with its numbers worked out by hand, two workstations at the same moment, a failure in the
// middle.
#include "LaunchFixture.h"

#include "movements/Issue.h"
#include "movements/Reservation.h"
#include "platform/db/Error.h"

using movements::IssueOutcome;
using movements::StoreChoice;

namespace launchtest {
namespace {

// The bracket line reserved: its sheet line (100 at 3.2) and paint line (12 at 150), no store yet.
class IssueTest : public LaunchTest {
protected:
    void SetUp() override
    {
        LaunchTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(movements::reserveLine(dm->connection, kBracketLine).outcome, movements::ReservationOutcome::Reserved);
        sheetLine = value("select id from stk_stocks.spec_out where id_gds = 1").toLongLong();
        paintLine = value("select id from stk_stocks.spec_out where id_gds = 3").toLongLong();
    }

    // "line:process:operation:done:cnt:orderby" of every progress row.
    QString progress() const
    {
        return value("select coalesce(string_agg(concat_ws(':', app_spec_id, tp_id, operation_id, done, cnt, orderby), ' ' "
                     "order by id), '') from mnf_proc_tech.tp_operation");
    }
    // "accept:state:gds_price" of the bracket line.
    QString bracket() const
    {
        return value("select concat_ws(':', accept::text, state, trim_scale(gds_price)) from mnf_app.app_spec where id = 1");
    }
    QString stores() const
    {
        return value("select string_agg(concat(id_gds, '@', id_stock_out, ':', accept::text), ' ' order by id) from stk_stocks.spec_out");
    }

    qint64 sheetLine = 0;
    qint64 paintLine = 0;
};

// Material at 3.2 and paint at 150: one progress row per operation of the process with the line's
// 40 and the operation's place, both issue lines "Да", the line in state 2 with the material cost
// 100 x 3.2 + 12 x 150 = 2120. The stock itself does not move. The issue lines are listed from
// the moment they are written, without a store too.
TEST_F(IssueTest, IssueWorkedOutByHand)
{
    auto& list = dm->issueLines;
    list.open();
    ASSERT_EQ(list.recordCount(), 2) << "lines without a store are listed";
    ASSERT_TRUE(list.locate("id", sheetLine));
    EXPECT_EQ(list.field("s_caption").asString(), "");
    EXPECT_EQ(list.field("yesno").asString(), "Нет");

    EXPECT_EQ(movements::chooseIssueStore(dm->connection, sheetLine, 1, {{&list}}), StoreChoice::Chosen);
    EXPECT_EQ(list.field("s_caption").asString(), "Склад сырья А");
    EXPECT_EQ(movements::chooseIssueStore(dm->connection, paintLine, 1), StoreChoice::Chosen);
    const QString stockBefore = stock();

    ASSERT_TRUE(list.locate("id", sheetLine));
    EXPECT_EQ(movements::issueLine(dm->connection, sheetLine, {{&list}}), IssueOutcome::Issued);

    EXPECT_EQ(progress(), "1:1:11:0:40:1 1:1:12:0:40:2");
    EXPECT_EQ(stores(), "1@1:true 3@1:true");
    EXPECT_EQ(bracket(), "true:2:2120");
    EXPECT_EQ(stock(), stockBefore);
    for (int row = 0; row < list.recordCount(); ++row)
        EXPECT_EQ(list.fieldAt(row, "yesno").asString(), "Да");
}

// The store's reserve of the item against the line's quantity: equal is enough; a store that does
// not hold the item reserves nothing; an issued line keeps its store.
TEST_F(IssueTest, StoreIsChosenOnlyWhereItsReserveCoversTheLine)
{
    struct Case {
        const char* name;
        const char* change;
        qint64 store;
        StoreChoice choice;
        const char* stores;
    };
    const Case cases[] = {
        {"a store without the item", "", 2, StoreChoice::ShortReserve, "1@0:false 3@0:false"},
        {"one thousandth short", "update stk_stocks.stock set reserve = 99.999 where id_ii = 1", 1, StoreChoice::ShortReserve,
         "1@0:false 3@0:false"},
        {"equal", "update stk_stocks.stock set reserve = 100 where id_ii = 1", 1, StoreChoice::Chosen, "1@1:false 3@0:false"},
        {"issued", "update stk_stocks.spec_out set accept = true where id_gds = 1; insert into stk_stocks.stock "
                   "(id_stock, id_ii, count, reserve) values (2, 1, 500, 500)",
         2, StoreChoice::AlreadyIssued, "1@1:true 3@0:false"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->admin(QString::fromUtf8(c.change));
        EXPECT_EQ(movements::chooseIssueStore(dm->connection, sheetLine, c.store), c.choice);
        EXPECT_EQ(stores(), QString::fromUtf8(c.stores));
    }
}

// Production takes 50 of the sheet's reserve at the moment the storekeeper chooses the store: the
// choice waits for the stock row and is refused on what is left.
TEST_F(IssueTest, StoreChoiceIsCheckedAgainUnderTheStockRowsLock)
{
    testsupport::OtherWorkstation production(*db);
    production.hold("update stk_stocks.stock set reserve = reserve - 50, count = count - 50 where id_ii = 1 and id_stock = 1");
    production.commitWhenSomeoneWaits();
    EXPECT_EQ(movements::chooseIssueStore(dm->connection, sheetLine, 1), StoreChoice::ShortReserve);
    EXPECT_EQ(production.finish(), "");
    EXPECT_EQ(stores(), "1@0:false 3@0:false");
}

// The checks in their order; each refusal writes nothing.
TEST_F(IssueTest, RefusalsInTheirOrderWriteNothing)
{
    struct Case {
        const char* name;
        const char* change;
        IssueOutcome outcome;
    };
    const Case cases[] = {
        {"no store", "", IssueOutcome::NoStore},
        {"no store for the paint", "update stk_stocks.spec_out set id_stock_out = 1 where id_gds = 1", IssueOutcome::NoPaintStore},
        {"line not reserved", "update stk_stocks.spec_out set id_stock_out = 1; update mnf_app.app_spec set state = 0 where id = 1",
         IssueOutcome::NoOperations},
        {"process without operations",
         "update mnf_app.app_spec set state = 1 where id = 1; update mnf_operation.operation set id_proc_tech = 2 where id_proc_tech = 1",
         IssueOutcome::NoOperations},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        db->admin(QString::fromUtf8(c.change));
        EXPECT_EQ(movements::issueLine(dm->connection, sheetLine), c.outcome);
        EXPECT_EQ(progress(), "");
        EXPECT_EQ(value("select count(*) from stk_stocks.spec_out where accept"), "0");
    }
    db->admin("update mnf_operation.operation set id_proc_tech = 1 where id in (11, 12)");
    EXPECT_EQ(movements::issueLine(dm->connection, sheetLine), IssueOutcome::Issued);
    EXPECT_EQ(movements::issueLine(dm->connection, sheetLine), IssueOutcome::AlreadyIssued);
    EXPECT_EQ(movements::issueLine(dm->connection, paintLine), IssueOutcome::AlreadyIssued);
    EXPECT_EQ(progress(), "1:1:11:0:40:1 1:1:12:0:40:2");
}

// Two workstations issue the same line at the same moment: one set of progress rows.
TEST_F(IssueTest, SameLineIssuedTwiceAtTheSameMomentIsIssuedOnce)
{
    db->admin("update stk_stocks.spec_out set id_stock_out = 1");
    const auto outcomes = atTheSameMoment<IssueOutcome>(
        kBracketLine, [this](platform::db::Connection& c) { return movements::issueLine(c, sheetLine); });
    EXPECT_TRUE(oneThenTheOther(outcomes, IssueOutcome::Issued, IssueOutcome::AlreadyIssued));
    EXPECT_EQ(progress(), "1:1:11:0:40:1 1:1:12:0:40:2");
}

// The line's state is refused by the server at the end of the issue: no progress row, nothing
// issued, the line reserved as before.
TEST_F(IssueTest, FailureInTheMiddleLeavesEverythingAsBefore)
{
    db->admin(R"(update stk_stocks.spec_out set id_stock_out = 1;
                 create function refuse_state() returns trigger language plpgsql as $$
                 begin raise exception 'state refused'; end $$;
                 create trigger refuse_state before update on mnf_app.app_spec
                 for each row execute function refuse_state();)");
    EXPECT_THROW(movements::issueLine(dm->connection, sheetLine), platform::db::DbError);
    EXPECT_EQ(progress(), "");
    EXPECT_EQ(stores(), "1@1:false 3@1:false");
    EXPECT_EQ(bracket(), "true:1:0");
    EXPECT_FALSE(dm->connection.inTransaction());
}

} // namespace
} // namespace launchtest

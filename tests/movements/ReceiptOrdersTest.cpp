// Deleting receipt orders: only an order without accepted lines goes, also when a line is accepted
// or posted into it at the same moment.
#include "movements/ReceiptOrders.h"
#include "support/TestDatabase.h"
#include "support/Workstation.h"

#include <gtest/gtest.h>

using movements::DocumentDeletion;

namespace {

// A store, an item, and receipt order 1 with a line not yet accepted.
const char* const kPlant = R"(
insert into cmn_department.department (id, s_caption, type, s_type) values (1, 'Склад ГП', 0, 'Склад ГП');
insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm) values (1, 'Шкаф ШР-1', 2, 4);
insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) values (1, current_date, '0', 1, 1);
insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) values (1, 1, 4, 10, 100); -- line 1
)";

class ReceiptOrdersTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        if (!HasFatalFailure())
            db->admin(kPlant);
    }
    QString orders() const
    {
        return db->adminScalar("select coalesce(string_agg(id::text, ',' order by id), '') || ' / ' || "
                               "(select count(*) from stk_stocks.spec_in) from stk_stocks.stock_in");
    }
};

} // namespace

TEST_F(ReceiptOrdersTest, AnOrderGoesWithItsLinesOnlyWhileNoneIsAccepted)
{
    db->admin("insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) values "
              "(2, current_date, '0', 1, 1);"
              "insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price, accept) values (2, 1, 4, 5, 100, true)");
    EXPECT_EQ(movements::deleteReceiptOrder(*conn, 2), DocumentDeletion::HasAcceptedLines);
    EXPECT_EQ(movements::deleteReceiptOrder(*conn, 1), DocumentDeletion::Deleted);
    EXPECT_EQ(movements::deleteReceiptOrder(*conn, 1), DocumentDeletion::Gone);
    EXPECT_EQ(orders(), "2 / 1");
}

// Another workstation accepts the order's line, or posts an accepted line into it, at the moment
// the order is deleted: the delete waits for it and then keeps the order.
TEST_F(ReceiptOrdersTest, AnOrderWhoseLineIsAcceptedMeanwhileStays)
{
    const char* const meanwhile[] = {
        "update stk_stocks.spec_in set accept = true where id = 1",
        "insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price, accept) values (1, 1, 4, 5, 100, true)",
    };
    for (const char* statement : meanwhile) {
        SCOPED_TRACE(statement);
        db->admin("delete from stk_stocks.spec_in where id <> 1; update stk_stocks.spec_in set accept = false");
        const QString before = orders();
        testsupport::OtherWorkstation other(*db);
        other.hold(QString::fromLatin1(statement));
        other.commitWhenSomeoneWaits();
        EXPECT_EQ(movements::deleteReceiptOrder(*conn, 1), DocumentDeletion::HasAcceptedLines);
        EXPECT_EQ(other.finish(), "");
        EXPECT_TRUE(orders().startsWith("1 / ")) << orders().toStdString() << " (before " << before.toStdString() << ")";
    }
}

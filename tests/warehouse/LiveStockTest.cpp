// The stock list follows the other workstations: a receipt accepted at another workstation shows
// at once in the list this storekeeper has open, which keeps its sort, its current row and its
// scroll position; after the connection was lost and opened again the list is current again.
#include "WarehouseFixture.h"
#include "movements/RawReceipt.h"
#include "support/Workstation.h"

#include <QScrollBar>
#include <QtTest/QTest>

namespace warehousetest {
namespace {

class LiveStockTest : public WarehouseTest {
protected:
    // The waiting line of order 3: Лист 08пс 1,5 мм, 500 at 91.
    qint64 waitingLine() const
    {
        return value("select id from stk_stocks.spec_in where id_stock_in = 3 and not accept").toLongLong();
    }
    // The list's row of the item in the raw store, -1 when none.
    static int rowOf(int item)
    {
        for (int row = 0; row < stock().recordCount(); ++row)
            if (stock().fieldAt(row, "id_ii").asInt() == item && stock().fieldAt(row, "id_stock").asInt() == kRawStore)
                return row;
        return -1;
    }
    static QString countShown(RawStock& list, int item)
    {
        const int row = rowOf(item);
        return row < 0 ? QString() : testsupport::cell(list.stockGrid, row, 1);
    }
    // A click on the item's row, as the storekeeper does.
    static void clickRow(RawStock& list, int item)
    {
        const int row = rowOf(item);
        ASSERT_GE(row, 0);
        const QRect cell = list.stockGrid->visualRect(list.stockGrid->model()->index(row, 0));
        QTest::mouseClick(list.stockGrid->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_F(LiveStockTest, ReceiptAcceptedAtAnotherWorkstationShowsWithinASecondKeepingSortAndRow)
{
    // More rows than the list shows, so that it scrolls.
    sql("insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm) "
        "select 100 + g, 'Арматура ' || lpad(g::text, 2, '0'), 0, 4 from generate_series(1, 40) g;"
        "insert into stk_stocks.stock (id_stock, id_ii, count, reserve, price) "
        "select 5, 100 + g, g, 0, 1 from generate_series(1, 40) g");
    testsupport::OtherWorkstation other(*db);
    withStockList([&](RawStock& list) {
        stock().setSort("ii_caption DESC");
        clickRow(list, kSheet20);
        list.stockGrid->verticalScrollBar()->setValue(list.stockGrid->verticalScrollBar()->maximum() / 2);
        const int scroll = list.stockGrid->verticalScrollBar()->value();
        EXPECT_EQ(countShown(list, kSheet15), QStringLiteral("1\u00A0000"));

        const auto accepted = movements::acceptRawReceiptLine(other.connection(), waitingLine());
        ASSERT_EQ(accepted, movements::RawAcceptance::Accepted);
        QElapsedTimer shown;
        shown.start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return countShown(list, kSheet15) == QStringLiteral("1\u00A0500"); }, 1000)) << countShown(list, kSheet15).toStdString();
        EXPECT_LT(shown.elapsed(), 1000);

        EXPECT_EQ(stock().sort(), "ii_caption DESC");
        EXPECT_EQ(stock().field("id_ii").asInt(), kSheet20);
        EXPECT_EQ(list.stockGrid->currentRow(), rowOf(kSheet20));
        EXPECT_EQ(list.stockGrid->verticalScrollBar()->value(), scroll);
    });
}

TEST_F(LiveStockTest, ListIsCurrentAfterItsConnectionWasLostAndOpenedAgain)
{
    testsupport::OtherWorkstation other(*db);
    withStockList([&](RawStock& list) {
        EXPECT_EQ(countShown(list, kSheet15), QStringLiteral("1\u00A0000"));
        const auto backend = [] { return QString::fromUtf8(dataModule->connection.exec("select pg_backend_pid()").text(0, 0)); };
        const QString pid = backend();
        sql(QStringLiteral("select pg_terminate_backend(%1)").arg(pid));
        // Changed while this workstation is not connected: its notice never reaches it.
        other.connection().exec("update stk_stocks.stock set count = 1200 where id_stock = 5 and id_ii = $1",
                                {platform::db::Value(kSheet15)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return countShown(list, kSheet15) == QStringLiteral("1\u00A0200"); }, 5000)) << countShown(list, kSheet15).toStdString();
        EXPECT_NE(backend(), pid);
        // Listening again: the next change shows by itself.
        other.connection().exec("update stk_stocks.stock set count = 1300 where id_stock = 5 and id_ii = $1",
                                {platform::db::Value(kSheet15)});
        EXPECT_TRUE(QTest::qWaitFor([&] { return countShown(list, kSheet15) == QStringLiteral("1\u00A0300"); }, 1000)) << countShown(list, kSheet15).toStdString();
    });
}

} // namespace
} // namespace warehousetest

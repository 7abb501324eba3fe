// The warehouse screens rendered to PNG files (in $VELTRO_SCREENSHOT_DIR, or a temporary folder)
// for a person to look at: the stock list, the order list, the lines of an order with accepted and
// new lines, the header and line editors and the purchase-line chooser.
#include "WarehouseFixture.h"

#include "support/Screenshot.h"

#include <QDir>
#include <QFileInfo>

namespace warehousetest {
namespace {

class ReceiptScreenshotTest : public WarehouseTest {
protected:
    static QString path(const QString& name)
    {
        return QDir(qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
    }
};

TEST_F(ReceiptScreenshotTest, StockListOrdersAndTheLinesOfAnOrderWithAcceptedAndNewLines)
{
    sql("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) "
        "values (3, 17, 4, 2500, 4.35), (3, 3, 2, 120, 147.8)");
    withStockList([&](RawStock& stockList) {
        ASSERT_TRUE(stock().locate("id_ii", kSheet20));
        ASSERT_TRUE(testsupport::saveScreenshot(&stockList, path("raw_stock.png")));
        host.once<RawReceiptOrderList>([&](RawReceiptOrderList& list) {
            selectOrder(kOrderAccepted); // the waiting order shows its colour
            ASSERT_TRUE(testsupport::saveScreenshot(&list, path("receipt_orders.png")));
            withLines(list, kOrderWaiting, [&](RawReceiptLines& lines) {
                acceptLine(lines, kBolt);
                ASSERT_EQ(lines.orderLines.recordCount(), 4);
                selectLine(lines, kGalvanised); // an accepted line; the two new ones show their colour
                ASSERT_TRUE(testsupport::saveScreenshot(&lines, path("receipt_lines.png")));
                withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
                    fillLine(editor, kGalvanised, "120", "112,5");
                    ASSERT_TRUE(testsupport::saveScreenshot(&editor, path("receipt_line_editor.png")));
                });
                host.once<PurchaseLinePicker>([&](PurchaseLinePicker& chooser) {
                    chooser.linesGrid->setRowMarked(1, true);
                    ASSERT_TRUE(testsupport::saveScreenshot(&chooser, path("purchase_lines_chooser.png")));
                });
                lines.purchaseRequestButton->click();
            });
            host.once<RawReceiptHeaderEditor>([&](RawReceiptHeaderEditor& editor) {
                ASSERT_TRUE(testsupport::saveScreenshot(&editor, path("receipt_header.png")));
            });
            list.changeButton->click();
        });
        stockList.receiptButton->click();
    });
    EXPECT_GT(QFileInfo(path("receipt_lines.png")).size(), 1000);
    EXPECT_GT(QFileInfo(path("raw_stock.png")).size(), 1000);
}

} // namespace
} // namespace warehousetest

// A receipt order from the stock list to its lines accepted into stock, as a storekeeper enters it,
// and the lists' own rules.
#include "WarehouseFixture.h"

#include "platform/db/Command.h"
#include "support/DropDown.h"
#include "ui/ListScreen.h"

#include <QTest>

#include <QDate>

namespace warehousetest {
namespace {

// Needs nothing beyond WarehouseTest.
class ReceiptFlowTest : public WarehouseTest {};

TEST_F(ReceiptFlowTest, StockListFromTheMenuAndTheOrderListBehindIt)
{
    withStockList([&](RawStock& list) {
        // Each screen's title ends with its number in parentheses.
        EXPECT_EQ(list.windowTitle(), "Склад ТМЦ (36)");
        EXPECT_EQ(stock().sort(), "ii_caption ASC");
        const QStringList titles{"ТМЦ", "Кол-во", "Резерв", "Остаток", "Склад", "Цена"};
        // Six columns, whose titles are checked in order.
        ASSERT_EQ(list.stockGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.stockGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(list.receiptButton->text(), "Приход");
        EXPECT_TRUE(list.receiptButton->isDefault());
        EXPECT_EQ(list.transferButton->text(), "Перемещение");
        EXPECT_EQ(list.issueButton->text(), "Расход");
        EXPECT_TRUE(list.issueButton->isVisible());
        EXPECT_TRUE(list.issueButton->isEnabled());

        // Raw materials and blanks with something on hand; the finished goods and the sold-out row are not listed.
        EXPECT_EQ(stock().recordCount(), 12);
        // kSheet20 in stock: 740 on hand, 150 reserved, so 590 remaining; the price shows with a
        // comma and two decimals.
        ASSERT_TRUE(stock().locate("id_ii", kSheet20));
        // recNo counts from 1, grid rows from 0.
        const int row = stock().recNo() - 1;
        EXPECT_EQ(cell(list.stockGrid, row, 0), "Лист 08пс 2,0 мм");
        EXPECT_EQ(cell(list.stockGrid, row, 1), "740");
        EXPECT_EQ(cell(list.stockGrid, row, 2), "150");
        EXPECT_EQ(cell(list.stockGrid, row, 3), "590");
        EXPECT_EQ(cell(list.stockGrid, row, 4), "Склад сырья");
        EXPECT_EQ(cell(list.stockGrid, row, 5), "95,00");
        EXPECT_TRUE(stock().locate("id_ii", kBlank)) << "blanks are listed too";
        list.stockGrid->doubleClickRow(row); // does nothing

        // Registered before receiptButton is clicked, so it runs while the order list is open.
        host.once<RawReceiptOrderList>([&](RawReceiptOrderList& orderList) {
            EXPECT_EQ(orderList.windowTitle(), "Приходные ордера (37)");
            EXPECT_EQ(orders().sort(), "date_in DESC");
            EXPECT_TRUE(orderList.addButton->isVisible());
            EXPECT_TRUE(orderList.deleteButton->isVisible());
            const QStringList orderTitles{"Дата", "№ ордера", "№ сопр. док-та", "Контрагент", "Склад", ""};
            ASSERT_EQ(orderList.ordersGrid->model()->columnCount(), orderTitles.size());
            for (int c = 0; c < orderTitles.size(); ++c)
                EXPECT_EQ(orderList.ordersGrid->model()->headerData(c, Qt::Horizontal).toString(), orderTitles[c]);
            // The finished-goods orders (store of type 0) are not listed; the newest comes first.
            ASSERT_EQ(orders().recordCount(), 3);
            // Under date_in DESC the newest order, number 3, is on row 0.
            EXPECT_EQ(cell(orderList.ordersGrid, 0, 1), "3");
            EXPECT_EQ(cell(orderList.ordersGrid, 0, 3), "Общество с ограниченной ответственностью «СтальПрофи»");
            // Pale red: an order with a line not yet accepted.
            for (int order : {1, 2, 3})
                EXPECT_EQ(paintedPaleRed(orderList.ordersGrid, selectOrder(order)), order == kOrderWaiting) << order;
        });
        list.receiptButton->click();
        // Closing the order list closes its dataset too.
        EXPECT_FALSE(orders().active()) << "the order list is closed again";
    });
    // Leaving the stock list closes the stock dataset as well.
    EXPECT_FALSE(stock().active());
}

// Each click's sort text is compared exactly, including the double space; clicks toggle from the
// current sort, so the cases only hold in this order on a single list.
TEST_F(ReceiptFlowTest, TitleClicksSortTheOrdersByPairsAndTheLastColumnDoesNothing)
{
    struct Click {
        int column;
        const char* sort;
    };
    // Both texts of the last three columns hold "DESC" (newest first within the column): clicked
    // again they stay ascending.
    const Click clicks[] = {
        {0, "date_in, id ASC"},
        {0, "date_in DESC, id ASC"},
        {1, "id ASC"},
        {2, "id_accomp_doc, date_in DESC"},
        {2, "id_accomp_doc  ASC, date_in DESC"},
        {2, "id_accomp_doc  ASC, date_in DESC"},
        {3, "jp_caption ASC, date_in DESC"},
        {1, "id ASC"},
        {4, "dep_caption, date_in DESC"},
        {4, "dep_caption ASC, date_in DESC"},
        {5, "dep_caption ASC, date_in DESC"},
        {1, "id ASC"},
    };
    // Column 0 toggles between ascending and descending dates, column 1 always sets "id ASC",
    // columns 2 to 4 gain " ASC" on the second click and then stay, and column 5 keeps the
    // previous sort.
    withOrderList([&](RawReceiptOrderList& list) {
        for (const Click& click : clicks) {
            list.ordersGrid->clickTitle(click.column);
            EXPECT_EQ(orders().sort(), QString::fromLatin1(click.sort)) << "column " << click.column;
        }
        // The last click sorts by id ascending, so order 1 is on top.
        EXPECT_EQ(cell(list.ordersGrid, 0, 1), "1");
    });
}

// Create an order, add two lines by hand and one from a purchase request, accept two of them by
// double click, try to delete an accepted line and the order, and come back to the order list on
// the same row: the database holds what the screens showed.
TEST_F(ReceiptFlowTest, OrderEnteredAndTwoOfItsLinesAcceptedAtAverageCost)
{
    // A server reading dates month first: a date sent as the workstation's text "05.03.2031"
    // would be stored as the 3rd of May.
    platform::db::execute(dataModule->connection, "set datestyle to 'ISO, MDY'");
    // Filled in once the header is saved and used after the screens have closed, for the database
    // checks.
    int order = 0;
    withOrderList([&](RawReceiptOrderList& list) {
        host.once<RawReceiptHeaderEditor>([&](RawReceiptHeaderEditor& editor) {
            EXPECT_EQ(editor.windowTitle(), "Ведение приходных ордеров (39)");
            EXPECT_EQ(editor.Tag, RawReceiptHeaderEditor::kModeNew);
            EXPECT_EQ(editor.numberBox->text(), "");
            EXPECT_FALSE(editor.numberBox->isEnabled());
            EXPECT_EQ(editor.orderDate->date(), QDate::currentDate());
            EXPECT_FALSE(editor.supplierBox->hasValue());
            EXPECT_FALSE(editor.storeBox->hasValue());
            // Raw-material stores only.
            ASSERT_EQ(editor.rawStores.recordCount(), 1);
            EXPECT_EQ(editor.rawStores.field("id").asInt(), kRawStore);
            // The 5th of March; with the MDY datestyle set above, the stored "2031-03-05" checked
            // at the end shows the date did not travel as day-first text.
            editor.orderDate->setDate(QDate(2031, 3, 5));
            // The leading zeros must survive: the list, the lines screen and the database all show
            // "0042".
            editor.documentBox->setText("0042");
            editor.supplierBox->setKeyValue(kSteelSupplier);
            editor.storeBox->setKeyValue(kRawStore);
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        list.addButton->click();
        // Closing the header editor closes its supplier and store lookups.
        EXPECT_FALSE(rawReceiptHeaderEditor->suppliers.active());
        EXPECT_FALSE(rawReceiptHeaderEditor->rawStores.active());
        // The new order is the one with the highest id.
        order = value("select max(id) from stk_stocks.stock_in").toInt();
        EXPECT_EQ(orders().sort(), "date_in DESC");
        const int newRow = selectOrder(order);
        EXPECT_EQ(cell(list.ordersGrid, newRow, 0), "05.03.2031");
        EXPECT_EQ(cell(list.ordersGrid, newRow, 2), "0042");
        // An order with no lines is not marked as waiting.
        EXPECT_FALSE(paintedPaleRed(list.ordersGrid, newRow)) << "no lines yet";

        // Sorted by supplier, the order on some row in the middle.
        list.ordersGrid->clickTitle(3);
        // The sort after clicking the supplier title, compared again once the lines screen is
        // closed.
        const QString sort = orders().sort();
        // The row of the order under that sort; when the list comes back, recNo must be row + 1.
        const int row = selectOrder(order);
        withLines(list, order, [&](RawReceiptLines& lines) {
            EXPECT_EQ(lines.windowTitle(), "Ведение спецификаций (38)");
            // The lines screen opens with Tag 1.
            EXPECT_EQ(lines.Tag, 1);
            EXPECT_EQ(lines.orderId, order);
            EXPECT_EQ(lines.numberBox->text(), QString::number(order));
            EXPECT_EQ(lines.dateBox->text(), "05.03.2031");
            EXPECT_EQ(lines.documentBox->text(), "0042") << "the accompanying document, not the order number";
            EXPECT_EQ(lines.supplierBox->text(), "Общество с ограниченной ответственностью «СтальПрофи»");
            EXPECT_EQ(lines.storeText->text(), "Склад сырья");
            EXPECT_EQ(lines.orderLines.recordCount(), 0);
            EXPECT_TRUE(lines.purchaseRequestButton->isDefault());

            withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
                EXPECT_EQ(editor.orderGroup->title(), QStringLiteral("Приходный ордер № %1").arg(order));
                // A price with a decimal comma, stored as 112.5000.
                fillLine(editor, kGalvanised, "150", "112,5");
                EXPECT_EQ(editor.itemBox->text(), "Лист оцинкованный 0,7 мм");
                EXPECT_EQ(editor.unitLabel->text(), "кг");
                EXPECT_EQ(editor.itemId, kGalvanised);
                editor.saveButton->click();
                EXPECT_FALSE(editor.isVisible());
            });
            // Checked on the editor after it closed: the unit label is cleared.
            EXPECT_EQ(rawReceiptLineEditor->unitLabel->text(), "") << "cleared when the editor closes";
            // A price with a decimal point, stored as 4.3500.
            addLine(lines, kBolt, "2000", "4.35");

            // One bought purchase line: the sheet, 300 at 94.
            host.once<PurchaseLinePicker>([&](PurchaseLinePicker& chooser) {
                EXPECT_EQ(chooser.windowTitle(), "Заявки на закупку (65)");
                // Two purchase lines are being bought; only kBoughtSheet, 300 at 94, is marked and
                // copied.
                ASSERT_EQ(chooser.linesBeingBought.recordCount(), 2);
                ASSERT_TRUE(chooser.linesBeingBought.locate("id", kBoughtSheet));
                EXPECT_EQ(chooser.linesBeingBought.field("s_state").asString(), "Закупка");
                chooser.linesGrid->setRowMarked(chooser.linesBeingBought.recNo() - 1, true);
                chooser.chooseButton->click();
                EXPECT_FALSE(chooser.isVisible());
            });
            lines.purchaseRequestButton->click();
            // Closing the chooser closes its dataset.
            EXPECT_FALSE(purchaseLinePicker->linesBeingBought.active());

            // All three new lines start not accepted: pale red, "no".
            ASSERT_EQ(lines.orderLines.recordCount(), 3);
            for (int r = 0; r < 3; ++r) {
                EXPECT_TRUE(paintedPaleRed(lines.linesGrid, r)) << "row " << r;
                EXPECT_EQ(cell(lines.linesGrid, r, 5), "no");
            }
            const int bolts = selectLine(lines, kBolt);
            EXPECT_EQ(cell(lines.linesGrid, bolts, 0), "Болт М8х20");
            // A non-breaking space separates thousands; the sum in column 4 is 2000 × 4,35 = 8
            // 700,00.
            EXPECT_EQ(cell(lines.linesGrid, bolts, 1), "2\u00A0000");
            EXPECT_EQ(cell(lines.linesGrid, bolts, 2), "шт");
            EXPECT_EQ(cell(lines.linesGrid, bolts, 3), "4,35");
            EXPECT_EQ(cell(lines.linesGrid, bolts, 4), "8\u00A0700,00");

            // Accept the galvanised sheet and the bought sheet.
            acceptLine(lines, kGalvanised);
            // kSheet20 is the line copied from the purchase line.
            acceptLine(lines, kSheet20);
            EXPECT_TRUE(prompter.noMessages());
            for (int item : {kGalvanised, kSheet20}) {
                const int r = selectLine(lines, item);
                EXPECT_FALSE(paintedPaleRed(lines.linesGrid, r)) << item;
                EXPECT_EQ(cell(lines.linesGrid, r, 5), "ok") << item;
            }
            EXPECT_TRUE(paintedPaleRed(lines.linesGrid, selectLine(lines, kBolt)));
            // The stock list under the order list shows the acceptance, still sorted.
            EXPECT_EQ(stock().sort(), "ii_caption ASC");
            // The stock list already holds the acceptance: 150 on hand plus 150 received gives
            // 300, at (110 × 150 + 112,5 × 150) / 300 = 111,25.
            ASSERT_TRUE(stock().locate("id_ii", kGalvanised));
            EXPECT_EQ(stock().field("count").asString(), "300");
            EXPECT_EQ(stock().field("price").asString(), "111.25");

            // A second double click on an accepted line does nothing.
            acceptLine(lines, kGalvanised);
            EXPECT_TRUE(prompter.noMessages());
            // Still 300 at 111.25: the second double click added nothing.
            EXPECT_EQ(stockRow(kRawStore, kGalvanised), "300|0|111.25");

            // An accepted line is not deleted.
            selectLine(lines, kGalvanised);
            lines.deleteButton->click();
            // The delete is refused and the line count stays 3.
            EXPECT_TRUE(prompter.lastIsError(kLineAccepted));
            EXPECT_EQ(lines.orderLines.recordCount(), 3);
            // Leaves the lines screen with its exit button; its dataset must be closed afterwards.
            lines.exitButton->click();
        });
        EXPECT_FALSE(rawReceiptLines->orderLines.active());

        // Back on the same row, in the same sort; the order now waits for its bolts.
        EXPECT_EQ(orders().sort(), sort);
        // The same record number as before the lines screen opened, which holds the same order.
        EXPECT_EQ(orders().recNo(), row + 1);
        EXPECT_EQ(orders().field("id").asInt(), order);
        // Still pale red, since the bolts line is not yet accepted.
        EXPECT_TRUE(paintedPaleRed(list.ordersGrid, row));

        // The order has accepted lines: it stays.
        prompter.clear();
        // The prompter was cleared just before, so a count of 1 shows the order is refused before
        // any delete question is asked.
        list.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError(kOrderHasAcceptedLines));
        EXPECT_EQ(prompter.count(), 1) << "refused before the question";
    });

    // The date stored as the 5th of March, the document as entered, supplier 2 and store 5.
    EXPECT_EQ(value(QStringLiteral("select concat_ws('|', date_in, id_accomp_doc, id_jur_pers, id_department) "
                                   "from stk_stocks.stock_in where id = %1").arg(order)),
              "2031-03-05|0042|2|5");
    // Lines by item: 2 (kSheet20, from the purchase line) and 4 (kGalvanised) accepted, 17 (kBolt)
    // not.
    EXPECT_EQ(value(QStringLiteral("select string_agg(concat_ws(':', id_gds, id_msm, cnt_gds, price, accept), ' ' "
                                   "order by id_gds) from stk_stocks.spec_in where id_stock_in = %1").arg(order)),
              "2:1:300:94.0000:t 4:1:150:112.5000:t 17:4:2000:4.3500:f");
    // (110 x 150 + 112.5 x 150) / 300 and (95 x 740 + 94 x 300) / 1040 to 15 significant digits.
    EXPECT_EQ(stockRow(kRawStore, kGalvanised), "300|0|111.25");
    EXPECT_EQ(costPrice(kGalvanised), "111.25");
    // (95 × 740 + 94 × 300) / 1040 = 98 500 / 1040; count 740 + 300 = 1040, the 150 reserved
    // unchanged.
    EXPECT_EQ(stockRow(kRawStore, kSheet20), "1040|150|94.7115384615385");
    EXPECT_EQ(costPrice(kSheet20), "94.7115384615385");
    EXPECT_EQ(stockRow(kRawStore, kBolt), "2000|0|4.2") << "not accepted: stock unchanged";
    // The copied purchase line moves from state 1 to 2; the bolts' purchase line, not copied,
    // stays at 1.
    EXPECT_EQ(value(QStringLiteral("select state from stk_purchase.purchase_spec where id = %1").arg(kBoughtSheet)), "2");
    EXPECT_EQ(value(QStringLiteral("select state from stk_purchase.purchase_spec where id = %1").arg(kBoughtBolts)), "1");
}

// An order added with an old date lands below the others: the list shows it as the current row.
TEST_F(ReceiptFlowTest, OrderAddedIsTheCurrentRowWhereverItsDateSortsIt)
{
    withOrderList([&](RawReceiptOrderList& list) {
        host.once<RawReceiptHeaderEditor>([&](RawReceiptHeaderEditor& editor) {
            // An old date, so under date_in DESC the new order sorts below newer orders.
            editor.orderDate->setDate(QDate(2020, 1, 15));
            testsupport::typeText(editor.documentBox, QStringLiteral("77"));
            // Chosen with keys, on the row that holds the supplier's caption.
            testsupport::chooseInDropDownWithKeys(editor.supplierBox,
                                                  testsupport::dropDownRow(editor.supplierBox, QStringLiteral("Общество с ограниченной ответственностью «СтальПрофи»")));
            // Row 0 of the store box, which offers the raw-material store only.
            testsupport::chooseInDropDownWithKeys(editor.storeBox, 0);
            QTest::keyClick(editor.saveButton, Qt::Key_Space);
            EXPECT_FALSE(editor.isVisible());
        });
        QTest::keyClick(list.addButton, Qt::Key_Space);
        const int order = value("select max(id) from stk_stocks.stock_in").toInt();
        EXPECT_EQ(orders().field("id").asInt(), order) << "the new order is current";
        // Not on row 1, yet current: the list moved to the new order wherever it landed.
        EXPECT_GT(orders().recNo(), 1);
        // The grid's current row follows the dataset's record.
        EXPECT_EQ(list.ordersGrid->currentRow(), orders().recNo() - 1);
        EXPECT_EQ(cell(list.ordersGrid, list.ordersGrid->currentRow(), 2), "77");
    });
}

TEST_F(ReceiptFlowTest, HeaderChangedKeepsTheOrderCurrentAndAnEmptyDocumentIsZero)
{
    withOrderList([&](RawReceiptOrderList& list) {
        selectOrder(kOrderAccepted);
        host.once<RawReceiptHeaderEditor>([&](RawReceiptHeaderEditor& editor) {
            // The editor opens in change mode with the stored order 1: document 1457, dated 30
            // days back, the steel supplier and the raw store.
            EXPECT_EQ(editor.Tag, RawReceiptHeaderEditor::kModeChange);
            EXPECT_EQ(editor.numberBox->text(), "1");
            EXPECT_EQ(editor.documentBox->text(), "1457");
            EXPECT_EQ(editor.orderDate->date(), QDate::currentDate().addDays(-30));
            EXPECT_EQ(editor.supplierBox->keyValue(), kSteelSupplier);
            EXPECT_EQ(editor.storeBox->keyValue(), kRawStore);
            // Cleared, so it is saved as "0".
            editor.documentBox->clear();
            // Supplier 5 is shown as the second caption below and stored as id_jur_pers 5.
            editor.supplierBox->setKeyValue(5);
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        list.changeButton->click();
        EXPECT_EQ(orders().field("id").asInt(), kOrderAccepted) << "the changed order stays current";
        EXPECT_EQ(orders().sort(), "date_in DESC");
        EXPECT_EQ(cell(list.ordersGrid, orders().recNo() - 1, 2), "0");
        EXPECT_EQ(cell(list.ordersGrid, orders().recNo() - 1, 3),
                  "Общество с ограниченной ответственностью «Метиз-Центр»");
    });
    EXPECT_EQ(value("select concat_ws('|', id_accomp_doc, id_jur_pers) from stk_stocks.stock_in where id = 1"), "0|5");
}

TEST_F(ReceiptFlowTest, OrderWithoutAcceptedLinesIsDeletedWithItsLines)
{
    // Order 20, dated yesterday, with two lines, neither accepted.
    sql("insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) "
        "values (20, current_date - 1, '77', 5, 5);"
        "insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) values (20, 17, 4, 100, 4.4), (20, 4, 1, 10, 111)");
    withOrderList([&](RawReceiptOrderList& list) {
        const int row = selectOrder(20);
        EXPECT_TRUE(paintedPaleRed(list.ordersGrid, row));
        prompter.answerYes(kDeleteOrder);
        list.deleteButton->click();
        EXPECT_FALSE(orders().locate("id", 20));
        EXPECT_EQ(orders().sort(), "date_in DESC");
        // The current record keeps the deleted order's row number.
        EXPECT_EQ(orders().recNo(), row + 1) << "back to the row number of the deleted order";

        // An empty list: nothing to change, delete or open.
        sql("delete from stk_stocks.stock_in");
        // The rows were deleted behind the list's back, so it is refreshed before checking that it
        // is empty.
        ui::refresh(orders(), true);
        ASSERT_EQ(orders().recordCount(), 0);
        // On an empty list change, delete and a double click on row 0 each do nothing and ask
        // nothing.
        list.changeButton->click();
        list.deleteButton->click();
        list.ordersGrid->doubleClickRow(0);
    });
    // The order's lines went with it.
    EXPECT_EQ(lineCount(20), 0);
    // The one question is the delete question asked earlier for order 20.
    EXPECT_EQ(prompter.count(), 1) << "only the delete question";
}

TEST_F(ReceiptFlowTest, LineNotYetAcceptedIsDeletedAndTheNextTakesItsRow)
{
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        ASSERT_EQ(lines.orderLines.recordCount(), 2);
        // kSheet15 is not yet accepted, so it is pale red and can be deleted.
        const int row = selectLine(lines, kSheet15);
        EXPECT_TRUE(paintedPaleRed(lines.linesGrid, row));
        prompter.answerYes("Удалить строку?");
        lines.deleteButton->click();
        ASSERT_EQ(lines.orderLines.recordCount(), 1);
        // The remaining line, kGalvanised, becomes the current record.
        EXPECT_EQ(lines.orderLines.field("id_gds").asInt(), kGalvanised);
    });
    EXPECT_EQ(lineCount(kOrderWaiting), 1);
}

} // namespace
} // namespace warehousetest

// The header and line editors: what they refuse (and then write nothing), the item picker they
// open, and the acceptance's own refusals on the lines screen.
#include "WarehouseFixture.h"

#include "support/UserActions.h"

#include <QApplication>
#include <QTest>

namespace warehousetest {
namespace {

// Fixture that only adds withNewHeader to WarehouseTest; each test drives a screen through its
// buttons, then checks both the prompter's messages and what the database holds afterwards.
class ReceiptEditorsTest : public WarehouseTest {
protected:
    // "Добавить" on the order list with the header editor driven by drive.
    void withNewHeader(const std::function<void(RawReceiptHeaderEditor&)>& drive)
    {
        withOrderList([&](RawReceiptOrderList& list) {
            // The handler is registered before the click that opens the header editor, so it runs
            // on the editor while addButton->click() is still in progress; drive is copied into
            // the lambda.
            host.once<RawReceiptHeaderEditor>([drive](RawReceiptHeaderEditor& editor) { drive(editor); });
            list.addButton->click();
        });
    }
};

// Each case leaves a required choice empty or puts a non-integer into the document box; each must
// be refused with its error while the editor stays open, and no order may be written.
TEST_F(ReceiptEditorsTest, HeaderNeedsSupplierAndStoreAndADocumentOfDigits)
{
    struct Case {
        int supplier; // -1: none chosen
        // Uses -1 for none chosen, like supplier.
        int store;
        const char* document;
        const char* message;
    };
    const Case cases[] = {
        {-1, -1, "", "Все поля должны быть заполнены!"},
        {kSteelSupplier, -1, "15", "Все поля должны быть заполнены!"},
        {-1, kRawStore, "15", "Все поля должны быть заполнены!"},
        {kSteelSupplier, kRawStore, "15а", "Неверное число в поле «Сопроводит. док-т:»: 15а"},
        {kSteelSupplier, kRawStore, "1.5", "Неверное число в поле «Сопроводит. док-т:»: 1.5"},
    };
    // Counted once before all five cases, so the check after the loop proves that none of the
    // refusals wrote a row.
    const int before = orderCount();
    for (const Case& c : cases) {
        // The message alone is not unique (the first three cases share one), so the document text
        // is added to the trace, e.g. "… / 15".
        SCOPED_TRACE(c.message + std::string(" / ") + c.document);
        withNewHeader([&](RawReceiptHeaderEditor& editor) {
            editor.supplierBox->setKeyValue(c.supplier);
            editor.storeBox->setKeyValue(c.store);
            editor.documentBox->setText(QString::fromUtf8(c.document));
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError(QString::fromUtf8(c.message)));
            EXPECT_TRUE(editor.isVisible());
        });
    }
    EXPECT_EQ(orderCount(), before);

    // Typed keys: only digits reach the document box.
    withNewHeader([&](RawReceiptHeaderEditor& editor) {
        // typeText sends real key presses, unlike setText in the cases above, so the box's own
        // filter applies: of "4a-5,6.7 " only 4, 5, 6 and 7 are kept.
        testsupport::typeText(editor.documentBox, QStringLiteral("4a-5,6.7 "));
        EXPECT_EQ(editor.documentBox->text(), "4567");
        // Saved with an empty document; the check after the block expects "0" as the stored
        // document.
        editor.documentBox->clear();
        editor.supplierBox->setKeyValue(kSteelSupplier);
        editor.storeBox->setKeyValue(kRawStore);
        editor.saveButton->click();
        EXPECT_FALSE(editor.isVisible());
    });
    // The newest order by id is the one just saved.
    EXPECT_EQ(value("select id_accomp_doc from stk_stocks.stock_in order by id desc limit 1"), "0")
        << "no document is 0";
}

TEST_F(ReceiptEditorsTest, LineNeedsItemQuantityAndPriceAsNumbers)
{
    struct Case {
        // 0 stands for no item picked.
        int item; // 0: none picked
        const char* quantity;
        const char* price;
        const char* message;
    };
    // The third case shows that a price of one space counts as empty; the last price has 12 digits
    // before the comma, one more than the 11 allowed.
    const Case cases[] = {
        {0, "10", "100", "Все поля должны быть заполнены!"},
        {kBolt, "", "100", "Все поля должны быть заполнены!"},
        {kBolt, "10", " ", "Все поля должны быть заполнены!"},
        {kBolt, "1,2,3", "100", "Неверное число в поле «Количество:»: 1,2,3"},
        {kBolt, "10", "1..5", "Неверное число в поле «Цена:»: 1..5"},
        {kBolt, "10", "123456789012,5", "Слишком большое число в поле «Цена:»: 123456789012,5 (не более 11 знаков до запятой)"},
    };
    // All cases run on one lines screen, so the count of 2 afterwards proves that none of the
    // refused saves added a line to the order.
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.message);
            withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
                fillLine(editor, c.item, QString::fromUtf8(c.quantity), QString::fromUtf8(c.price));
                editor.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(QString::fromUtf8(c.message)));
                EXPECT_TRUE(editor.isVisible());
            });
        }
        EXPECT_EQ(lines.orderLines.recordCount(), 2);

        // Either decimal mark; exact to the last digit.
        addLine(lines, kBolt, "0,000001", "12345678901.2345");
        // Quantity with a comma, price with a point; the price has the maximum 11 digits before
        // the point and four after, and must be stored unrounded.
        EXPECT_EQ(lines.orderLines.recordCount(), 3);
    });
    EXPECT_EQ(lineCount(kOrderWaiting), 3);
    // Item 17 is kBolt, the line added just above.
    EXPECT_EQ(value("select cnt_gds || '|' || price from stk_stocks.spec_in where id_gds = 17"), "0.000001|12345678901.2345");
}

// The item list in mode 4 offers every item but the blanks; a click on the item box picks too; the
// list's own statement, filter and state are put back afterwards.
TEST_F(ReceiptEditorsTest, ItemPickerOffersEverythingButBlanksAndPutsTheListBack)
{
    auto& items = dataModule->items;
    // Kept so that, after the picker closes, the item list can be checked for having its own
    // statement back.
    const QString ownSql = items.sql();
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
            host.once<ItemList>([&](ItemList& list) {
                // While picking, the list runs in receipt mode: add and delete hidden, and the
                // change button is the default, so it picks.
                EXPECT_EQ(list.Tag, ItemList::kModeReceipt);
                EXPECT_FALSE(list.addButton->isVisible());
                EXPECT_FALSE(list.deleteButton->isVisible());
                EXPECT_TRUE(list.changeButton->isDefault());
                EXPECT_EQ(items.recordCount(), 16) << "19 items less the three blanks";
                EXPECT_FALSE(items.locate("id", kBlank));
                EXPECT_TRUE(items.locate("id", kCableDuct)) << "products are offered";
                // The current record when the change button is clicked is the item taken into the
                // line editor.
                ASSERT_TRUE(items.locate("id", 7));
                list.changeButton->click();
            });
            // A click on the item box itself, not on the pick button, opens the picker too.
            testsupport::click(editor.itemBox);
            EXPECT_EQ(editor.itemBox->text(), "RAL 3005");
            EXPECT_EQ(editor.itemId, 7);
            EXPECT_EQ(editor.unitId, 1);
            EXPECT_EQ(editor.unitLabel->text(), "кг");
        });
    });
    // Once the editors close, the item list must be back to its own statement, closed, with Tag 0,
    // its change button text and its add button.
    EXPECT_EQ(items.sql(), ownSql);
    EXPECT_FALSE(items.active());
    EXPECT_EQ(itemList->Tag, 0);
    EXPECT_EQ(itemList->changeButton->text(), "Изменить");
    EXPECT_FALSE(itemList->addButton->isHidden());
}

// The receipt line's picker shows each item's type and cost, and opens with an empty search box:
// what was typed the last time is gone, and the whole list is offered again.
TEST_F(ReceiptEditorsTest, ItemPickerShowsTypesAndCostsAndOpensWithAnEmptySearch)
{
    // Gives item 7 a cost with one decimal, so the grid must show it as "87,40".
    sql("update cmn_inventory_items.inventory_items set cost_price = 87.4 where id = 7");
    auto& items = dataModule->items;
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
            host.once<ItemList>([&](ItemList& list) {
                // Typing filters the list down to the one matching item.
                testsupport::typeText(list.searchBox, QStringLiteral("Болт"));
                EXPECT_EQ(items.recordCount(), 1);
                QTest::keyClick(list.exitButton, Qt::Key_Space);
            });
            // First opening; the second handler below is registered only after this one has run,
            // before the second click.
            editor.pickItemButton->click();
            host.once<ItemList>([&](ItemList& list) {
                // The filter typed at the first opening must be gone.
                EXPECT_TRUE(list.searchBox->text().isEmpty());
                EXPECT_EQ(items.recordCount(), 16) << "the whole list is offered";
                ASSERT_TRUE(items.locate("id", 7));
                // recNo counts from 1, grid rows from 0.
                const int row = items.recNo() - 1;
                const auto column = [&](const char* field) { return list.itemsGrid->columnOfField(QString::fromLatin1(field)); };
                // The expected type caption is read from the database rather than written out.
                EXPECT_EQ(testsupport::cell(list.itemsGrid, row, column("s_type")),
                          value("select t.s_caption from cmn_inventory_items.ii_type t join cmn_inventory_items.inventory_items ii "
                                "on ii.id_type = t.id where ii.id = 7"));
                EXPECT_EQ(testsupport::cell(list.itemsGrid, row, column("cost_price")), QStringLiteral("87,40"));
                QTest::keyClick(list.exitButton, Qt::Key_Space);
            });
            editor.pickItemButton->click();
        });
    });
    EXPECT_TRUE(itemList->searchBox->text().isEmpty());
}

// Stock plus receipt is 0: nothing can be averaged; the line stays as it was and so does the stock.
TEST_F(ReceiptEditorsTest, ReceiptWithNothingOnStockAndNothingReceivedIsRefused)
{
    // A line of quantity 0 for item 16, which has no stock row, so stock plus receipt is 0 and no
    // average cost can be worked out.
    sql("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) values (3, 16, 4, 0, 250)");
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        acceptLine(lines, kCableDuct);
        EXPECT_TRUE(prompter.lastIsError(
            "Невозможно принять строку: количество на складе вместе с принимаемым равно нулю."));
        EXPECT_EQ(cell(lines.linesGrid, selectLine(lines, kCableDuct), 5), "no");
    });
    EXPECT_EQ(value("select count(*) from stk_stocks.stock where id_ii = 16"), "0");
    EXPECT_EQ(value("select accept from stk_stocks.spec_in where id_gds = 16"), "f");
    EXPECT_EQ(costPrice(kCableDuct), "0");
}

// A statement of the acceptance fails in the middle (the item's cost is refused): the screen shows
// the error, the line stays not accepted, and stock and cost are exactly as before.
TEST_F(ReceiptEditorsTest, FailureInTheMiddleOfAnAcceptanceIsShownAndChangesNothing)
{
    // The trigger makes every update of an inventory item raise, so the acceptance's cost update
    // fails; the checks below show the acceptance's other changes do not remain.
    sql(R"(create function refuse_cost() returns trigger language plpgsql as $$
           begin raise exception 'себестоимость не принята'; end $$;
           create trigger refuse_cost before update on cmn_inventory_items.inventory_items
           for each row execute function refuse_cost();)");
    // Read before the acceptance, compared after it.
    const QString stockBefore = stockRow(kRawStore, kSheet15);
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        acceptLine(lines, kSheet15);
        // Exactly one message: the failure is reported once, not once per statement.
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        EXPECT_EQ(prompter.last().title, "Ошибка");
        // The trigger's text may end up in either the message or its details.
        EXPECT_TRUE((prompter.last().text + prompter.last().details).contains("себестоимость не принята"));
        const int row = selectLine(lines, kSheet15);
        EXPECT_EQ(cell(lines.linesGrid, row, 5), "no");
        EXPECT_TRUE(paintedPaleRed(lines.linesGrid, row));
    });
    EXPECT_EQ(stockRow(kRawStore, kSheet15), stockBefore);
    EXPECT_EQ(costPrice(kSheet15), "92.5");
    EXPECT_EQ(value("select accept from stk_stocks.spec_in where id_stock_in = 3 and id_gds = 1"), "f");
}

TEST_F(ReceiptEditorsTest, AcceptedLinesOfAnOrderStayAndASecondDoubleClickDoesNothing)
{
    // Order kOrderAccepted has three lines, all accepted.
    withLinesOf(kOrderAccepted, [&](RawReceiptLines& lines) {
        ASSERT_EQ(lines.orderLines.recordCount(), 3);
        for (int r = 0; r < 3; ++r) {
            EXPECT_FALSE(paintedPaleRed(lines.linesGrid, r));
            EXPECT_EQ(cell(lines.linesGrid, r, 5), "ok");
        }
        // The connection's round-trip count is unchanged after the double click, proving that
        // accepting an already accepted line sends no statement at all.
        const std::uint64_t trips = dataModule->connection.roundTrips();
        acceptLine(lines, kSheet15);
        EXPECT_EQ(dataModule->connection.roundTrips(), trips) << "nothing is sent";
        // Deletes the line the double click left selected, which is accepted and therefore
        // refused.
        lines.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError(kLineAccepted));
    });
    EXPECT_EQ(lineCount(kOrderAccepted), 3);
    EXPECT_EQ(stockRow(kRawStore, kSheet15), "1000|0|92.5");
}

} // namespace
} // namespace warehousetest

// Two workstations on the same receipt order at the same moment: the other one holds its change
// until this one's action waits for it.
#include "WarehouseFixture.h"
#include "support/Workstation.h"

namespace warehousetest {
namespace {

class ReceiptConcurrencyTest : public WarehouseTest {
protected:
    // The waiting line of order 3: Лист 08пс 1,5 мм, 500 at 91.
    qint64 waitingLine() const
    {
        return value("select id from stk_stocks.spec_in where id_stock_in = 3 and not accept").toLongLong();
    }
    QString acceptHeld(qint64 line) const
    {
        return QStringLiteral("update stk_stocks.spec_in set accept = true where id = %1").arg(line);
    }
};

// The other workstation accepts the line while this one deletes it: the delete waits, finds the
// line accepted and is refused; the line stays and is shown accepted.
TEST_F(ReceiptConcurrencyTest, LineDeletedWhileAcceptedElsewhereIsRefusedAndStays)
{
    const qint64 line = waitingLine();
    testsupport::OtherWorkstation other(*db);
    other.hold(acceptHeld(line));
    other.commitWhenSomeoneWaits();
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        const int row = selectLine(lines, kSheet15);
        EXPECT_EQ(cell(lines.linesGrid, row, 5), "no");
        prompter.answerYes("Удалить строку?");
        lines.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError(kLineAccepted));
        EXPECT_EQ(cell(lines.linesGrid, selectLine(lines, kSheet15), 5), "ok");
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(lineCount(kOrderWaiting), 2);
}

// The same for the whole order: its only line is accepted elsewhere while the order is deleted.
TEST_F(ReceiptConcurrencyTest, OrderDeletedWhileItsLineIsAcceptedElsewhereIsRefusedAndKeepsItsLines)
{
    sql("insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) "
        "values (20, current_date, '0', 5, 5);"
        "insert into stk_stocks.spec_in (id, id_stock_in, id_gds, id_msm, cnt_gds, price) values (50, 20, 17, 4, 100, 4.4)");
    testsupport::OtherWorkstation other(*db);
    other.hold(acceptHeld(50));
    other.commitWhenSomeoneWaits();
    withOrderList([&](RawReceiptOrderList& list) {
        selectOrder(20);
        prompter.answerYes(kDeleteOrder);
        list.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError(kOrderHasAcceptedLines));
        EXPECT_TRUE(orders().locate("id", 20));
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(lineCount(20), 1);
}

// The other workstation deletes the line while this one accepts it: the acceptance says so, and
// the stock stays as it was.
TEST_F(ReceiptConcurrencyTest, AcceptingALineDeletedElsewhereSaysSoAndChangesNoStock)
{
    const qint64 line = waitingLine();
    testsupport::OtherWorkstation other(*db);
    other.hold(QStringLiteral("delete from stk_stocks.spec_in where id = %1").arg(line));
    other.commitWhenSomeoneWaits();
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        acceptLine(lines, kSheet15);
        EXPECT_TRUE(prompter.lastIsWarning("Строка спецификации удалена на другом рабочем месте."));
        EXPECT_EQ(lines.orderLines.recordCount(), 1);
        EXPECT_FALSE(lines.orderLines.locate("id_gds", kSheet15));
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(stockRow(kRawStore, kSheet15), "1000|0|92.5");
    EXPECT_EQ(costPrice(kSheet15), "92.5");
}

// Both workstations accept the same line: the one that comes second changes nothing and says
// nothing; its list shows the line accepted.
TEST_F(ReceiptConcurrencyTest, LineAcceptedElsewhereMeanwhileIsLeftAsItIs)
{
    const qint64 line = waitingLine();
    testsupport::OtherWorkstation other(*db);
    other.hold(acceptHeld(line));
    other.commitWhenSomeoneWaits();
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        acceptLine(lines, kSheet15);
        EXPECT_TRUE(prompter.noMessages());
        const int row = selectLine(lines, kSheet15);
        EXPECT_EQ(cell(lines.linesGrid, row, 5), "ok");
        EXPECT_FALSE(paintedPaleRed(lines.linesGrid, row));
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(stockRow(kRawStore, kSheet15), "1000|0|92.5") << "this workstation added nothing";
}

// The other workstation takes one of the two marked purchase lines onto stock meanwhile: only the
// other one is copied, and the chooser says so.
TEST_F(ReceiptConcurrencyTest, PurchaseLineTakenElsewhereMeanwhileIsNotCopiedAgain)
{
    testsupport::OtherWorkstation other(*db);
    other.hold(QStringLiteral("update stk_purchase.purchase_spec set state = 2 where id = %1").arg(kBoughtSheet));
    other.commitWhenSomeoneWaits();
    withLinesOf(kOrderWaiting, [&](RawReceiptLines& lines) {
        host.once<PurchaseLinePicker>([&](PurchaseLinePicker& chooser) {
            ASSERT_EQ(chooser.linesBeingBought.recordCount(), 2);
            chooser.chooseButton->click(); // nothing marked: nothing happens
            EXPECT_TRUE(chooser.isVisible());
            chooser.linesGrid->setRowMarked(0, true);
            chooser.linesGrid->setRowMarked(1, true);
            chooser.chooseButton->click();
            EXPECT_TRUE(prompter.lastIsWarning("Отмеченные строки заявок (1 из 2) уже приняты на склад на другом "
                                               "рабочем месте: в ордер они не добавлены."));
            EXPECT_FALSE(chooser.isVisible());
        });
        lines.purchaseRequestButton->click();
        EXPECT_EQ(lines.orderLines.recordCount(), 3);
        EXPECT_TRUE(paintedPaleRed(lines.linesGrid, selectLine(lines, kBolt)));
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(value("select string_agg(concat_ws(':', id_gds, cnt_gds, price, accept), ' ') from stk_stocks.spec_in "
                    "where id_stock_in = 3 and id_gds in (2, 17)"),
              "17:1000:4.5000:f");
}

// The other workstation deletes the order while this one adds a line to it, typed in or copied
// from the purchase lines: the insert waits for the delete, writes nothing and says the order is
// gone (not that the record is used elsewhere); the purchase line stays being bought.
TEST_F(ReceiptConcurrencyTest, LineAddedToAnOrderDeletedAtTheSameMomentSaysTheOrderIsGone)
{
    const std::vector<std::pair<const char*, std::function<void(RawReceiptLines&)>>> ways = {
        {"typed in",
         [&](RawReceiptLines& lines) {
             withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
                 fillLine(editor, kBolt, "10", "4,5");
                 editor.saveButton->click();
             });
         }},
        {"copied from a purchase line",
         [&](RawReceiptLines& lines) {
             host.once<PurchaseLinePicker>([&](PurchaseLinePicker& chooser) {
                 ASSERT_TRUE(chooser.linesBeingBought.locate("id", kBoughtSheet));
                 chooser.linesGrid->setRowMarked(chooser.linesBeingBought.recNo() - 1, true);
                 chooser.chooseButton->click();
             });
             lines.purchaseRequestButton->click();
         }},
    };
    for (const auto& [way, add] : ways) {
        SCOPED_TRACE(way);
        sql("delete from stk_stocks.stock_in where id = 20;"
            "insert into stk_stocks.stock_in (id, date_in, id_accomp_doc, id_jur_pers, id_department) "
            "values (20, current_date, '0', 5, 5)");
        withLinesOf(20, [&](RawReceiptLines& lines) {
            testsupport::OtherWorkstation other(*db);
            other.hold("delete from stk_stocks.stock_in where id = 20");
            other.commitWhenSomeoneWaits();
            add(lines);
            EXPECT_TRUE(prompter.lastIsError("Приходный ордер удален другим пользователем."));
            EXPECT_EQ(other.finish(), "");
        });
        EXPECT_EQ(lineCount(20), 0);
        EXPECT_EQ(value("select count(*) from stk_stocks.spec_in where id_stock_in not in (select id from stk_stocks.stock_in)"), "0");
        EXPECT_EQ(value(QStringLiteral("select state from stk_purchase.purchase_spec where id = %1").arg(kBoughtSheet)), "1");
    }
}

} // namespace
} // namespace warehousetest

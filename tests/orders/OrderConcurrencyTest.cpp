// Two workstations on the same order at the same moment, and numbers that do not fit.
#include "OrdersFixture.h"
#include "support/Workstation.h"

namespace orderstest {
namespace {

class OrderConcurrencyTest : public OrdersTest {
protected:
    void withEditorOn(int orderId, const std::function<void(OrderLineEditor&)>& drive)
    {
        withOrderList([&](OrderList& list) {
            withLines(list, orderId, [&](OrderLines& lines) { withLineEditor(lines, drive); });
        });
    }
};

// The other workstation writes the shelf into order 7 after this one's check found none: this
// workstation's insert waits for it, then adds nothing and says so.
TEST_F(OrderConcurrencyTest, SameProductAddedToOneOrderAtTheSameMomentGivesOneLine)
{
    testsupport::OtherWorkstation other(*db);
    other.hold("insert into mnf_app.app_spec(id_ii, cnt, id_app_doc, id_ral, id_gds, price, cost_price) "
               "values (15, 3, 7, 0, 4, 500, 390)");
    other.commitWhenSomeoneWaits();
    withEditorOn(7, [&](OrderLineEditor& editor) {
        fillLine(editor, {kShelf, "1", "450"});
        editor.saveButton->click();
        EXPECT_TRUE(prompter.lastIsError("Такая позиция есть в спецификации!"));
        EXPECT_TRUE(editor.isVisible());
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(value("select string_agg(cnt::text, ',') from mnf_app.app_spec where id_app_doc = 7"), "3");
}

// Another workstation deletes order 7 while this one adds a line to it: the insert waits for the
// delete, writes nothing and says the order is gone (not that the product is already there).
TEST_F(OrderConcurrencyTest, LineAddedToAnOrderDeletedAtTheSameMomentSaysTheOrderIsGone)
{
    testsupport::OtherWorkstation other(*db);
    other.hold("delete from mnf_app.app_doc where id = 7");
    other.commitWhenSomeoneWaits();
    withEditorOn(7, [&](OrderLineEditor& editor) {
        fillLine(editor, {kShelf, "1", "450"});
        editor.saveButton->click();
        EXPECT_TRUE(prompter.lastIsError("Заявка удалена другим пользователем."));
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(value("select count(*) from mnf_app.app_spec where id_app_doc = 7"), "0");
}

// Production accepts a line of order 4 at the moment the office deletes the order: the delete
// waits for the acceptance, sees the accepted line and is refused; the order keeps its lines.
TEST_F(OrderConcurrencyTest, OrderDeletedWhileProductionAcceptsItsLineIsRefusedAndKeepsItsLines)
{
    testsupport::OtherWorkstation production(*db);
    production.hold("update mnf_app.app_spec set accept = true, state = 1 where id = 9");
    production.commitWhenSomeoneWaits();
    withOrderList([&](OrderList& list) {
        selectOrder(4);
        prompter.answerYes("Удалить заявку (будут удалены все строки спецификации)?");
        list.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError("У ордера есть принятые строки спецификации!\nУдаление невозможно."));
        EXPECT_TRUE(orders().locate("id", 4));
    });
    EXPECT_EQ(production.finish(), "");
    EXPECT_EQ(lineCount(4), 3);
    EXPECT_EQ(value("select state from mnf_app.app_spec where id = 9"), "1");
}

// The same for one line: a line accepted while it is being deleted stays.
TEST_F(OrderConcurrencyTest, LineDeletedWhileProductionAcceptsItIsRefusedAndStays)
{
    testsupport::OtherWorkstation production(*db);
    production.hold("update mnf_app.app_spec set accept = true, state = 1 where id = 10");
    production.commitWhenSomeoneWaits();
    withOrderList([&](OrderList& list) {
        withLines(list, 4, [&](OrderLines& lines) {
            ASSERT_TRUE(lines.lines.locate("id", 10));
            prompter.answerYes("Удалить строку?");
            lines.deleteButton->click();
            EXPECT_TRUE(prompter.lastIsError("Невозможно удалить принятую в работу строку спецификации!"));
        });
    });
    EXPECT_EQ(production.finish(), "");
    EXPECT_EQ(lineCount(4), 3);
}

// A price beyond the money column is refused with a clear message and writes nothing; quantities
// and prices read exactly with either decimal mark.
TEST_F(OrderConcurrencyTest, NumbersAreReadExactlyAndAnAmountTooLargeIsRefused)
{
    withEditorOn(7, [&](OrderLineEditor& editor) {
        fillLine(editor, {kShelf, "12,5", "123456789012345"});
        editor.saveButton->click();
        EXPECT_TRUE(prompter.lastIsError(
            "Слишком большое число в поле «Цена:»: 123456789012345 (не более 11 знаков до запятой)"));
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(lineCount(7), 0);

        editor.priceBox->setText("12345678901,2345");
        editor.saveButton->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(value("select cnt || '|' || price from mnf_app.app_spec where id_app_doc = 7"), "12.5|12345678901.2345");

    sql("delete from mnf_app.app_spec where id_app_doc = 7");
    withEditorOn(7, [&](OrderLineEditor& editor) {
        fillLine(editor, {kShelf, "0.000001", "390.0001"});
        editor.saveButton->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(value("select cnt || '|' || price from mnf_app.app_spec where id_app_doc = 7"), "0.000001|390.0001");
}

} // namespace
} // namespace orderstest

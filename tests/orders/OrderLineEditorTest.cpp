// The line editor's refusals, its price checks and the product picker's filter.
#include "OrdersFixture.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QTest>

namespace orderstest {
namespace {

// Checks the order line editor: its refusals, its price-against-cost question and the product
// picker's filter. Each test reaches the editor through withEditorOn, which opens the list, the
// given order's lines and then the editor with the inherited helpers. The test fills the editor
// with fillLine, saves, and reads the prompter and the database. A refusal must leave the editor
// open and write no line. A price below the product's cost asks a question, and zero is refused.
// The product picker offers only items that have a process, and when it closes it hands the shared
// items dataset back unfiltered, closed and with its own SQL.
class OrderLineEditorTest : public OrdersTest {
protected:
    // Opens the lines of the order from the menu-opened list and drives the line editor there.
    void withEditorOn(int orderId, const std::function<void(OrderLineEditor&)>& drive)
    {
        withOrderList([&](OrderList& list) {
            withLines(list, orderId, [&](OrderLines& lines) { withLineEditor(lines, drive); });
        });
    }
};

TEST_F(OrderLineEditorTest, RefusalsShowTheirMessageAndWriteNothing)
{
    struct Case {
        const char* name;
        LineInput input;
        const char* message;
    };
    // Order 5 already holds a line with the rack.
    const Case cases[] = {
        {"no product", {0, "1", "100"}, "Все поля должны быть заполнены!"},
        {"no quantity", {kShelf, "  ", "100"}, "Все поля должны быть заполнены!"},
        {"no price", {kShelf, "1", ""}, "Все поля должны быть заполнены!"},
        {"product already in the order", {kRack, "1", "5000", kRal3005}, "Такая позиция есть в спецификации!"},
        {"painted product without colour", {kCabinet, "1", "2000"}, "Необходимо указать RAL!"},
        {"price not a number", {kShelf, "1", "1,2,3"}, "Неверное число в поле «Цена:»: 1,2,3"},
        {"quantity not a number", {kShelf, "1..5", "450"}, "Неверное число в поле «Количество:»: 1..5"},
    };
    // Each case opens a fresh editor, so no input carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared so that lastIsError sees only this case's message.
        prompter.clear();
        withEditorOn(5, [&](OrderLineEditor& editor) {
            fillLine(editor, c.input);
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError(QString::fromUtf8(c.message)));
            EXPECT_TRUE(editor.isVisible());
        });
        // After every refusal, order 5 still has its two lines.
        EXPECT_EQ(lineCount(5), 2);
    }
}

TEST_F(OrderLineEditorTest, SameProductIsAllowedInAnotherOrder)
{
    withEditorOn(7, [&](OrderLineEditor& editor) {
        // The rack, already a line of order 5, is accepted in order 7 without any message.
        fillLine(editor, {kRack, "2", "5000", kRal3005});
        editor.saveButton->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(prompter.noMessages());
    // The stored row is the rack (14), quantity 2, colour 7 and material 3.
    EXPECT_EQ(value("select concat_ws('|', id_ii, cnt, id_ral, id_gds) from mnf_app.app_spec where id_app_doc = 7"),
              "14|2|7|3");
}

TEST_F(OrderLineEditorTest, PriceAgainstCost)
{
    // The bracket costs 87.4.
    struct Case {
        const char* name;
        const char* price;
        int questions;       // "Цена ниже себестоимости! Принять цену?" asked
        bool answer;         // the answer given
        const char* stored;  // the price written, "" for none
    };
    // "87,4" and "87.40" equal the cost, so no question is asked. One cent below asks, and the
    // answer decides the write. A zero price writes nothing, asks nothing and leaves the editor
    // open.
    const Case cases[] = {
        {"equal to the cost", "87,4", 0, false, "87.4000"},
        {"equal, written with a point", "87.40", 0, false, "87.4000"},
        {"one cent below, No", "87,39", 1, false, ""},
        {"one cent below, Yes", "87,39", 1, true, "87.3900"},
        {"zero", "0", 0, false, ""},
        {"zero with decimals", "0,00", 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The order is emptied on each pass, so a line stored by one case does not refuse the next
        // as a duplicate.
        sql("delete from mnf_app.app_spec where id_app_doc = 7");
        prompter.clear();
        // The answer is queued before the editor opens because the question is asked during the
        // save click.
        if (c.questions)
            c.answer ? prompter.answerYes("Цена ниже себестоимости! Принять цену?")
                     : prompter.answerNo("Цена ниже себестоимости! Принять цену?");
        withEditorOn(7, [&](OrderLineEditor& editor) {
            fillLine(editor, {kBracket, "5", c.price, kRal7024});
            // The cost is shown with a comma decimal. Replacing it lets the check ignore the mark.
            EXPECT_EQ(editor.costText->text().replace(',', '.'), "87.40") << "money with two decimals";
            editor.saveButton->click();
            // The editor stays open exactly in the cases that store nothing.
            EXPECT_EQ(editor.isVisible(), *c.stored == '\0');
        });
        EXPECT_EQ(prompter.count(), c.questions);
        if (c.questions) {
            EXPECT_TRUE(prompter.lastIs(testsupport::ScriptedPrompter::MessageKind::Question, "Запрос",
                                        "Цена ниже себестоимости! Принять цену?"));
        }
        // max over no rows is NULL, and coalesce turns it into "", which matches the cases that
        // store nothing.
        EXPECT_EQ(value("select coalesce(max(price)::text, '') from mnf_app.app_spec where id_app_doc = 7"), c.stored);
        if (*c.stored) {
            // The cost stored with the line is the product's cost, whatever price was accepted.
            EXPECT_EQ(value("select cost_price from mnf_app.app_spec where id_app_doc = 7"), "87.4000");
        }
    }
}

TEST_F(OrderLineEditorTest, ProductWithoutProcessIsNotFoundBySearchAndOneThatLostItIsRefused)
{
    // The shared dataset's SQL is kept so that, after the picker closes, it can be compared to
    // show the picker put it back.
    const QString sharedSql = dataModule->items.sql();
    withEditorOn(7, [&](OrderLineEditor& editor) {
        // This handler runs inside the pick button click below.
        host.once<ItemList>([&](ItemList& list) {
            auto& items = dataModule->items;
            EXPECT_FALSE(items.locate("id", kCableDuct)) << "offered although it has no process";
            EXPECT_FALSE(items.locate("id", 1)) << "a raw material is offered";
            EXPECT_TRUE(items.locate("id", kShelf));
            testsupport::typeText(list.searchBox, QStringLiteral("Короб"));
            EXPECT_FALSE(items.locate("id", kCableDuct)) << "the search looks within the products with a process";
            // A product whose process is deleted while the picker is open is refused.
            QTest::keyClick(list.searchBox, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(list.searchBox, Qt::Key_Backspace);
            ASSERT_TRUE(items.locate("id", kShelf));
            // Moves the shelf's process to the cable duct, so the shelf, still listed, has lost
            // its process.
            sql("update mnf_proc_tech.proc_tech set id_inventory_items = " + QString::number(kCableDuct) +
                " where id_inventory_items = " + QString::number(kShelf));
            list.changeButton->click();
            EXPECT_TRUE(prompter.lastIsError("Техпроцесс не найден!"));
            EXPECT_TRUE(list.isVisible());
            // Leaving the picker after the refusal gives the editor no product: its name, id and
            // cost stay empty.
            list.exitButton->click();
        });
        editor.pickProductButton->click();
        EXPECT_EQ(editor.productNameBox->text(), "");
        EXPECT_EQ(editor.productId, 0);
        EXPECT_EQ(editor.costText->text(), "");
        // The item list is itself again.
        EXPECT_EQ(itemList->changeButton->text(), "Изменить");
        EXPECT_TRUE(itemList->addButton->isVisibleTo(itemList));
        EXPECT_FALSE(dataModule->items.filtered());
        EXPECT_FALSE(dataModule->items.active());
        EXPECT_EQ(dataModule->items.sql(), sharedSql);
    });
    EXPECT_EQ(lineCount(7), 0);
}

} // namespace
} // namespace orderstest

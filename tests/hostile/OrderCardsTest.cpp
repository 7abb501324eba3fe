// Hostile input into the line card of a customer order, opened as a user opens it over the demo
// plant, the other boxes filled validly.
#include "hostile/Sweep.h"
#include "orders/OrdersFixture.h"

namespace {

using namespace hostile;

class HostileOrdersTest : public orderstest::OrdersTest {};

TEST_F(HostileOrdersTest, OrderLineBoxesStoreWhatIsTypedOrRefuseWithoutWriting)
{
    // The shelf, unpainted, costs nothing here: no price is below its cost, so no question is asked.
    sql("update cmn_inventory_items.inventory_items set cost_price = 0 where id = 15");
    sql("update stk_stocks.stock set price = 0 where id_ii = 15");
    const QString newest = QStringLiteral(
        "select coalesce((select %1::text from mnf_app.app_spec where id_app_doc = 7 order by id desc limit 1), '<none>')");
    auto addLine = [this](const Enter& enter) {
        withOrderList([&](OrderList& list) {
            withLines(list, 7, [&](OrderLines& lines) {
                withLineEditor(lines, [&](OrderLineEditor& editor) {
                    fillLine(editor, {orderstest::kShelf, "3", "450"});
                    enter(editor);
                    editor.saveButton->click();
                });
            });
        });
    };
    const std::vector<Card> cards{
        {"строка заявки", {"mnf_app.app_spec", "mnf_proc_tech.tp_operation", "stk_stocks.spec_out", "stk_stocks.stock"},
         {{"Количество:", Kind::Decimal, member<OrderLineEditor>(&OrderLineEditor::quantityBox), newest.arg("cnt")},
          {"Цена:", Kind::Decimal, member<OrderLineEditor>(&OrderLineEditor::priceBox), newest.arg("price")}},
         [this] { sql("delete from mnf_app.app_spec where id_app_doc = 7"); },
         addLine},
    };
    hostile::report("customer order lines", hostile::sweep(cards, prompter, *db));
}

} // namespace

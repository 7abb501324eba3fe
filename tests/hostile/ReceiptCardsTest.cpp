// Hostile input into the cards of a raw-material receipt order: its header and its line, opened
// as a user opens them over the demo plant, the other boxes filled validly.
#include "hostile/Sweep.h"
#include "warehouse/WarehouseFixture.h"

namespace {

using namespace hostile;

// An empty subclass, so the sweep runs as its own test on the warehouse fixture's helpers.
class HostileWarehouseTest : public warehousetest::WarehouseTest {};

TEST_F(HostileWarehouseTest, ReceiptOrderBoxesStoreWhatIsTypedOrRefuseWithoutWriting)
{
    const QString added = QStringLiteral(
        "select coalesce((select %1::text from stk_stocks.spec_in where id_stock_in = 3 and id_gds = 17), '<none>')");
    // The header's document box is Digits with emptyStored "0", so an empty box must read back as
    // "0". A line save may also touch stock and the order header, so all three tables are
    // snapshotted.
    const std::vector<Card> cards{
        {"приходный ордер", {"stk_stocks.stock_in"},
         {{"Сопроводит. док-т:", Kind::Digits, member<RawReceiptHeaderEditor>(&RawReceiptHeaderEditor::documentBox),
           "select id_accomp_doc from stk_stocks.stock_in where id = 3", true, "0"}},
         {},
         [this](const Enter& enter) {
             withOrderList([&](RawReceiptOrderList& list) {
                 selectOrder(warehousetest::kOrderWaiting);
                 // The header handler is armed before changeButton is clicked, so it is in place
                 // when the click opens the editor.
                 host.once<RawReceiptHeaderEditor>([&](RawReceiptHeaderEditor& header) {
                     enter(header);
                     header.saveButton->click();
                 });
                 list.changeButton->click();
             });
         }},
        {"строка приходного ордера", {"stk_stocks.spec_in", "stk_stocks.stock", "stk_stocks.stock_in"},
         {{"Количество:", Kind::Decimal, member<RawReceiptLineEditor>(&RawReceiptLineEditor::quantityBox), added.arg("cnt_gds")},
          {"Цена:", Kind::Decimal, member<RawReceiptLineEditor>(&RawReceiptLineEditor::priceBox), added.arg("price")}},
         [this] { sql("delete from stk_stocks.spec_in where id_stock_in = 3 and id_gds = 17"); },
         [this](const Enter& enter) {
             withLinesOf(warehousetest::kOrderWaiting, [&](RawReceiptLines& lines) {
                 withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
                     // The valid price is typed with a decimal comma; enter then replaces either
                     // the quantity or the price.
                     fillLine(editor, warehousetest::kBolt, "100", "4,5");
                     enter(editor);
                     editor.saveButton->click();
                 });
             });
         }},
    };
    // Prints and records how many receipt boxes were swept.
    hostile::report("receipt orders", hostile::sweep(cards, prompter, *db));
}

} // namespace

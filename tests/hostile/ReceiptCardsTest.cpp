// Hostile input into the cards of a raw-material receipt order: its header and its line, opened
// as a user opens them over the demo plant, the other boxes filled validly.
#include "hostile/Sweep.h"
#include "warehouse/WarehouseFixture.h"

namespace {

using namespace hostile;

class HostileWarehouseTest : public warehousetest::WarehouseTest {};

TEST_F(HostileWarehouseTest, ReceiptOrderBoxesStoreWhatIsTypedOrRefuseWithoutWriting)
{
    const QString added = QStringLiteral(
        "select coalesce((select %1::text from stk_stocks.spec_in where id_stock_in = 3 and id_gds = 17), '<none>')");
    const std::vector<Card> cards{
        {"приходный ордер", {"stk_stocks.stock_in"},
         {{"Сопроводит. док-т:", Kind::Digits, member<TForm39>(&TForm39::Edit2),
           "select id_accomp_doc from stk_stocks.stock_in where id = 3", true, "0"}},
         {},
         [this](const Enter& enter) {
             withOrderList([&](TForm37& list) {
                 selectOrder(warehousetest::kOrderWaiting);
                 host.once<TForm39>([&](TForm39& header) {
                     enter(header);
                     header.Button1->click();
                 });
                 list.Button2->click();
             });
         }},
        {"строка приходного ордера", {"stk_stocks.spec_in", "stk_stocks.stock", "stk_stocks.stock_in"},
         {{"Количество:", Kind::Decimal, member<TForm40>(&TForm40::Edit3), added.arg("cnt_gds")},
          {"Цена:", Kind::Decimal, member<TForm40>(&TForm40::Edit4), added.arg("price")}},
         [this] { sql("delete from stk_stocks.spec_in where id_stock_in = 3 and id_gds = 17"); },
         [this](const Enter& enter) {
             withLinesOf(warehousetest::kOrderWaiting, [&](TForm38& lines) {
                 withLineEditor(lines, [&](TForm40& editor) {
                     fillLine(editor, warehousetest::kBolt, "100", "4,5");
                     enter(editor);
                     editor.Button1->click();
                 });
             });
         }},
    };
    hostile::report("receipt orders", hostile::sweep(cards, prompter, *db));
}

} // namespace

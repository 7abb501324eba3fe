// Hostile input into the cards of a purchase request: its line and the line's price, opened as a
// user opens them over the demo plant, the other boxes filled validly.
#include "hostile/Sweep.h"
#include "purchasing/PurchasingFixture.h"

namespace {

using namespace hostile;

// An empty subclass, so the sweep runs as its own test on the purchasing fixture's helpers,
// prompter and database.
class HostilePurchasingTest : public purchasingtest::PurchasingTest {};

TEST_F(HostilePurchasingTest, PurchaseLineAndPriceBoxesStoreWhatIsTypedOrRefuseWithoutWriting)
{
    const QString added = QStringLiteral(
        "select coalesce((select %1::text from stk_purchase.purchase_spec where id_purchase_doc = 2 and id_gds = 1), "
        "'<none>')");
    // Reads the price of a line that already exists (document 1, item 3). The price card changes
    // this line rather than adding one, so it needs no reset.
    const QString tube = QStringLiteral(
        "select coalesce(gds_price::text, '<null>') from stk_purchase.purchase_spec where id_purchase_doc = 1 and id_gds = 3");
    const QStringList tables{"stk_purchase.purchase_spec", "stk_purchase.purchase_doc"};
    // The line card inserts on every save, so its reset deletes the line the previous save added;
    // without it the next insert would meet the old row.
    const std::vector<Card> cards{
        {"строка заявки на закупку", tables,
         {{"Количество:", Kind::Decimal, member<PurchaseLineEditor>(&PurchaseLineEditor::quantityBox), added.arg("cnt")},
          {"Цена:", Kind::Decimal, member<PurchaseLineEditor>(&PurchaseLineEditor::priceBox), added.arg("gds_price")}},
         [this] { sql("delete from stk_purchase.purchase_spec where id_purchase_doc = 2 and id_gds = 1"); },
         [this](const Enter& enter) {
             withLinesOf(2, [&](PurchaseRequestLines& lines) {
                 withLineEditor(lines, [&](PurchaseLineEditor& editor) {
                     // The line is first filled with valid values; enter then overwrites one box,
                     // so quantity "100" or price "91" is replaced by the hostile text.
                     fillLine(editor, {purchasingtest::kSheet15, "100", "91"});
                     enter(editor);
                     editor.saveButton->click();
                 });
             });
         }},
        {"цена строки заявки на закупку", tables,
         {{"Цена:", Kind::Decimal, member<PurchaseLinePriceEditor>(&PurchaseLinePriceEditor::priceBox), tube}},
         {},
         [this](const Enter& enter) {
             withLinesOf(1, [&](PurchaseRequestLines& lines) {
                 // The tube line is made current first, so the price editor opens on the row that
                 // tube reads back.
                 selectLine(lines, purchasingtest::kTube);
                 withPriceEditor(lines, [&](PurchaseLinePriceEditor& editor) {
                     enter(editor);
                     editor.saveButton->click();
                 });
             });
         }},
    };
    // sweep returns the number of boxes covered, which report prints and records.
    hostile::report("purchase requests", hostile::sweep(cards, prompter, *db));
}

} // namespace

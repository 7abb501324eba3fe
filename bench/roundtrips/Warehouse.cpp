// The raw-material warehouse: saving a receipt order header and a receipt line, accepting a line
// into stock, copying bought purchase lines, deleting a line and an order.
#include "RoundTrips.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "warehouse/RawStock.h"
#include "warehouse/RawReceiptOrderList.h"
#include "warehouse/RawReceiptLines.h"
#include "warehouse/RawReceiptHeaderEditor.h"
#include "warehouse/RawReceiptLineEditor.h"
#include "warehouse/PurchaseLinePicker.h"

namespace roundtrips {

namespace {

constexpr int kOrder = 3;     // a receipt order of the demo plant into the raw-material store
constexpr int kSupplier = 2;  // ООО «СтальПрофи»
constexpr int kRawStore = 5;  // Склад сырья
// Unit 4 is the same id set as editor.unitId and written as id_msm in newLine.
constexpr int kBolt = 17;     // Болт М8х20, in pieces (unit 4)

// The stock list from the main menu, then "Приход": the receipt orders.
void withOrderList(Plant& plant, const std::function<void(RawReceiptOrderList&)>& drive)
{
    auto& host = plant.ui.host;
    // The handlers nest: the stock handler registers the order-list handler and then clicks the
    // receipt button, so each handler is waiting before its form opens.
    host.once<RawStock>([&host, drive](RawStock& stock) {
        host.once<RawReceiptOrderList>([drive](RawReceiptOrderList& list) { drive(list); });
        stock.receiptButton->click();
    });
    // Opens the stock list. Callers read their Measure after this returns, so the drive steps have
    // run by then.
    mainWindowScreen->rawStockCommand->trigger();
}

// The lines of the order, opened by a double click on its row.
void withLinesOf(Plant& plant, int orderId, const std::function<void(RawReceiptLines&)>& drive)
{
    withOrderList(plant, [&plant, orderId, drive](RawReceiptOrderList& list) {
        // Positions the shared receiptOrders dataset on the order; the grid row is then derived
        // from that dataset.
        dataModule->receiptOrders.locate(QStringLiteral("id"), orderId);
        plant.ui.host.once<RawReceiptLines>([drive](RawReceiptLines& lines) { drive(lines); });
        // recNo counts from one and grid rows count from zero: the fourth order gives row 3.
        list.ordersGrid->doubleClickRow(dataModule->receiptOrders.recNo() - 1);
    });
}

// A new bolt line of the order, not yet accepted: its id.
int newLine(Plant& plant)
{
    // Inserts 10 bolts at 4.4 into kOrder without setting accept, so the line is not yet accepted.
    // The setups drop the returned id, and the runs find the line again through lastLine.
    return plant.value(QStringLiteral("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) "
                                      "values (%1, %2, 4, 10, 4.4) returning id").arg(kOrder).arg(kBolt)).toInt();
}

int lastLine(Plant& plant)
{
    // The highest spec_in id, which is the line newLine just added as long as no other line was
    // inserted since.
    return plant.value("select max(id) from stk_stocks.spec_in").toInt();
}

} // namespace

void addWarehouseActions(std::vector<Action>& actions, Plant& plant)
{
    // The header gets its supplier and store by key and document number 5531 as text; only the
    // save click is timed.
    actions.push_back({"save a receipt order (RawReceiptHeaderEditor \"Записать\")", true, nullptr, [&plant] {
                           Measure m;
                           withOrderList(plant, [&](RawReceiptOrderList& list) {
                               plant.ui.host.once<RawReceiptHeaderEditor>([&](RawReceiptHeaderEditor& editor) {
                                   editor.supplierBox->setKeyValue(kSupplier);
                                   editor.storeBox->setKeyValue(kRawStore);
                                   editor.documentBox->setText(QStringLiteral("5531"));
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               list.addButton->click();
                           });
                           return m;
                       }});

    actions.push_back({"save a receipt line (RawReceiptLineEditor \"Записать\")", true, nullptr, [&plant] {
                           Measure m;
                           withLinesOf(plant, kOrder, [&](RawReceiptLines& lines) {
                               plant.ui.host.once<RawReceiptLineEditor>([&](RawReceiptLineEditor& editor) {
                                   // As the item picker leaves it.
                                   editor.itemId = kBolt;
                                   editor.unitId = 4;
                                   editor.itemBox->setText(QStringLiteral("Болт М8х20"));
                                   editor.quantityBox->setText(QStringLiteral("500"));
                                   // 500 pieces at 4,45, typed with a decimal comma.
                                   editor.priceBox->setText(QStringLiteral("4,45"));
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               lines.addButton->click();
                           });
                           return m;
                       }});

    // The setup adds a fresh unaccepted line before each run, so every timed double click has a
    // line to accept.
    actions.push_back({"accept a receipt line (RawReceiptLines double click)", true, [&plant] { newLine(plant); }, [&plant] {
                           Measure m;
                           const int line = lastLine(plant);
                           withLinesOf(plant, kOrder, [&](RawReceiptLines& lines) {
                               // Makes the new line current, so the double click below lands on
                               // its row.
                               lines.orderLines.locate(QStringLiteral("id"), line);
                               m = measure([&] { lines.linesGrid->doubleClickRow(lines.orderLines.recNo() - 1); });
                           });
                           return m;
                       }});

    actions.push_back({"copy purchase lines (PurchaseLinePicker \"Выбрать\")", true,
                       [&plant] {
                           // A new request with two lines being bought (one material once per request).
                           const QString request = plant.value(
                               "insert into stk_purchase.purchase_doc (id_jur_person, id_person) values (5, 14) returning id");
                           // Both lines are in state 1, for materials 17 and 4; the request id
                           // returned by the insert fills both %1 places.
                           plant.sql(QStringLiteral("insert into stk_purchase.purchase_spec (id_purchase_doc, id_gds, cnt, "
                                                    "gds_price, state) values (%1, 17, 400, 4.4, 1), (%1, 4, 60, 111, 1)")
                                         .arg(request));
                       },
                       [&plant] {
                           Measure m;
                           withLinesOf(plant, kOrder, [&](RawReceiptLines& lines) {
                               plant.ui.host.once<PurchaseLinePicker>([&](PurchaseLinePicker& chooser) {
                                   // Marks every row of the picker's dataset before the timed
                                   // choose click.
                                   for (int row = 0; row < chooser.linesBeingBought.recordCount(); ++row)
                                       chooser.linesGrid->setRowMarked(row, true);
                                   m = measure([&] { chooser.chooseButton->click(); });
                               });
                               // The button opens the purchase line picker, whose handler is
                               // registered above.
                               lines.purchaseRequestButton->click();
                           });
                           return m;
                       }});

    // The setup adds a line before each run, so each timed delete removes a line just created, not
    // a demo line.
    actions.push_back({"delete a receipt line (RawReceiptLines \"Удалить\")", true, [&plant] { newLine(plant); }, [&plant] {
                           Measure m;
                           const int line = lastLine(plant);
                           withLinesOf(plant, kOrder, [&](RawReceiptLines& lines) {
                               lines.orderLines.locate(QStringLiteral("id"), line);
                               // Yes is queued before the click, so the delete's confirmation gets
                               // it.
                               plant.ui.prompter.answerYes();
                               m = measure([&] { lines.deleteButton->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"delete a receipt order (RawReceiptOrderList \"Удалить\")", true,
                       [&plant] {
                           // A new order dated today with one bolt line, so the timed deletion
                           // touches no demo order; in the next insert, max(id) ties the line to
                           // this order.
                           plant.sql("insert into stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) "
                                     "values (current_date, '0', 2, 5)");
                           plant.sql("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) "
                                     "select max(id), 17, 4, 10, 4.4 from stk_stocks.stock_in");
                       },
                       [&plant] {
                           Measure m;
                           // The run finds the order again as the highest stock_in id.
                           const int order = plant.value("select max(id) from stk_stocks.stock_in").toInt();
                           withOrderList(plant, [&](RawReceiptOrderList& list) {
                               dataModule->receiptOrders.locate(QStringLiteral("id"), order);
                               plant.ui.prompter.answerYes();
                               m = measure([&] { list.deleteButton->click(); });
                           });
                           return m;
                       }});
}

} // namespace roundtrips

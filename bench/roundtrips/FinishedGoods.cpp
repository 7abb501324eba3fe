// Finished goods: a new receipt order, deleting one, marking lines for receipt and unmarking them,
// posting them.
#include "RoundTrips.h"
#include "support/DropDown.h"

#include "app/MainWindow.h"
#include "warehouse/FinishedStock.h"
#include "warehouse/FinishedReceiptOrderList.h"
#include "warehouse/FinishedReceiptLines.h"
#include "warehouse/FinishedReceiptHeaderEditor.h"

namespace roundtrips {

namespace {

// Both are row ids in the demo data: kEmptyOrder is a stk_stocks.stock_in order, and kReadyLine is
// a mnf_app.app_spec line.
constexpr int kEmptyOrder = 5; // an empty finished-goods receipt order of the demo plant
constexpr int kReadyLine = 2;  // 10 cabinets, produced, not yet received

// The receipt orders from the main menu ("Склад ГП и заготовок", then "Приход").
void withOrders(Plant& plant, const std::function<void(FinishedReceiptOrderList&)>& drive)
{
    // Each handler is registered before the command or click that opens its screen. The nesting
    // follows the order in which the screens open: the stock screen from the menu, then the order
    // list from its receipt button.
    auto& host = plant.ui.host;
    host.once<FinishedStock>([&host, drive](FinishedStock& stock) {
        host.once<FinishedReceiptOrderList>([drive](FinishedReceiptOrderList& orders) { drive(orders); });
        stock.receiptButton->click();
    });
    mainWindowScreen->finishedStockCommand->trigger();
}

// The posting screen of the order (a double click on its row).
void withOrder(Plant& plant, int orderId, const std::function<void(FinishedReceiptLines&)>& drive)
{
    withOrders(plant, [&plant, orderId, drive](FinishedReceiptOrderList& orders) {
        // locate makes the order the current record. recNo counts from 1 and grid rows from 0, so
        // record 3 is row 2.
        orders.receiptOrders.locate(QStringLiteral("id"), orderId);
        plant.ui.host.once<FinishedReceiptLines>([drive](FinishedReceiptLines& receipt) { drive(receipt); });
        orders.ordersGrid->doubleClickRow(orders.receiptOrders.recNo() - 1);
    });
}

// The demo's ready line back as it was: not received, marked as asked; order 5 empty, the
// cabinet's stock and cost as before, its work records open.
void resetReadyLine(Plant& plant, bool marked)
{
    plant.sql(QStringLiteral("delete from stk_stocks.spec_in where id_stock_in = %1;"
                             "update mnf_app.app_spec set accept_stock = %2, job_price = %3, id_stock_in = null where id = %4;"
                             "update accounts_dep.smena set ok = 'no' where id_doc_item = %4;"
                             "update stk_stocks.stock set count = 12, price = 1450, job_price = 120, gds_price = 780 "
                             "where id_stock = 7 and id_ii = 12;"
                             "update cmn_inventory_items.inventory_items set cost_price = 1450 where id = 12")
                  .arg(kEmptyOrder)
                  .arg(marked ? 1 : 0)
                  .arg(marked ? 1145 : 0)
                  .arg(kReadyLine));
}

// Measures one button of the posting screen on the empty order.
Measure clickOnEmptyOrder(Plant& plant, QPushButton* FinishedReceiptLines::*button)
{
    // Takes a pointer to member so the four posting actions share one path. Only the click is
    // timed; the screen is cancelled afterwards only if the click left it open.
    Measure m;
    withOrder(plant, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
        QPushButton* b = receipt.*button;
        m = measure([b] { b->click(); });
        if (receipt.isVisible())
            receipt.cancelButton->click();
    });
    return m;
}

} // namespace

void addFinishedGoodsActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"add a receipt order (FinishedReceiptHeaderEditor \"Записать\")", true, nullptr, [&plant] {
                           Measure m;
                           // The editor's handler is registered before the add button opens the
                           // editor. The department and store both take the first dropdown entry,
                           // and only the save click is timed.
                           withOrders(plant, [&](FinishedReceiptOrderList& orders) {
                               plant.ui.host.once<FinishedReceiptHeaderEditor>([&](FinishedReceiptHeaderEditor& editor) {
                                   testsupport::chooseInDropDownWithKeys(editor.departmentBox, 0);
                                   testsupport::chooseInDropDownWithKeys(editor.storeBox, 0);
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               orders.addButton->click();
                           });
                           return m;
                       }});

    actions.push_back({"delete a receipt order (FinishedReceiptOrderList, Yes)", true,
                       [&plant] {
                           // Inserts a new order before each run, so every repetition has an order
                           // of its own to delete.
                           plant.sql("insert into stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) "
                                     "values (current_date, '0', 4, 7)");
                       },
                       [&plant] {
                           Measure m;
                           // The order inserted by prepare is taken as the highest id in stock_in.
                           const int order = plant.value("select max(id) from stk_stocks.stock_in").toInt();
                           withOrders(plant, [&](FinishedReceiptOrderList& orders) {
                               orders.receiptOrders.locate(QStringLiteral("id"), order);
                               // The Yes answer is queued before the click, so the confirmation is
                               // answered inside the timed call.
                               plant.ui.prompter.answerYes();
                               m = measure([&] { orders.deleteButton->click(); });
                           });
                           return m;
                       }});

    // The same accept button marks or unmarks the line depending on its state. This action
    // prepares the line unmarked; the next one prepares it marked.
    actions.push_back({"mark a line for receipt (FinishedReceiptLines \"Принять\")", true, [&plant] { resetReadyLine(plant, false); },
                       [&plant] { return clickOnEmptyOrder(plant, &FinishedReceiptLines::acceptButton); }});

    actions.push_back({"unmark a line (FinishedReceiptLines \"Принять\" on \"+\")", true, [&plant] { resetReadyLine(plant, true); },
                       [&plant] { return clickOnEmptyOrder(plant, &FinishedReceiptLines::acceptButton); }});

    actions.push_back({"mark all listed (FinishedReceiptLines \"Принять все\")", true, [&plant] { resetReadyLine(plant, false); },
                       [&plant] { return clickOnEmptyOrder(plant, &FinishedReceiptLines::acceptAllButton); }});

    actions.push_back({"post the marked lines (FinishedReceiptLines \"Сохранить\")", true, [&plant] { resetReadyLine(plant, true); },
                       [&plant] { return clickOnEmptyOrder(plant, &FinishedReceiptLines::saveButton); }});
}

} // namespace roundtrips

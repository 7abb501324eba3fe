// Finished goods: a new receipt order, deleting one, marking lines for receipt and unmarking them,
// posting them.
#include "RoundTrips.h"
#include "support/DropDown.h"

#include "app/MainWindow.h"
#include "warehouse/Unit50.h"
#include "warehouse/Unit51.h"
#include "warehouse/Unit53.h"
#include "warehouse/Unit54.h"

namespace roundtrips {

namespace {

constexpr int kEmptyOrder = 5; // an empty finished-goods receipt order of the demo plant
constexpr int kReadyLine = 2;  // 10 cabinets, produced, not yet received

// The receipt orders from the main menu ("Склад ГП и заготовок", then "Приход").
void withOrders(Plant& plant, const std::function<void(TForm51&)>& drive)
{
    auto& host = plant.ui.host;
    host.once<TForm50>([&host, drive](TForm50& stock) {
        host.once<TForm51>([drive](TForm51& orders) { drive(orders); });
        stock.Button1->click();
    });
    mainWindowScreen->finishedStockCommand->trigger();
}

// The posting screen of the order (a double click on its row).
void withOrder(Plant& plant, int orderId, const std::function<void(TForm53&)>& drive)
{
    withOrders(plant, [&plant, orderId, drive](TForm51& orders) {
        orders.stock_in.locate(QStringLiteral("id"), orderId);
        plant.ui.host.once<TForm53>([drive](TForm53& receipt) { drive(receipt); });
        orders.DBGridEh1->doubleClickRow(orders.stock_in.recNo() - 1);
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
Measure clickOnEmptyOrder(Plant& plant, QPushButton* TForm53::*button)
{
    Measure m;
    withOrder(plant, kEmptyOrder, [&](TForm53& receipt) {
        QPushButton* b = receipt.*button;
        m = measure([b] { b->click(); });
        if (receipt.isVisible())
            receipt.Button4->click();
    });
    return m;
}

} // namespace

void addFinishedGoodsActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"add a receipt order (TForm54 \"Записать\")", true, nullptr, [&plant] {
                           Measure m;
                           withOrders(plant, [&](TForm51& orders) {
                               plant.ui.host.once<TForm54>([&](TForm54& editor) {
                                   testsupport::chooseInDropDownWithKeys(editor.lcb_dep_from, 0);
                                   testsupport::chooseInDropDownWithKeys(editor.lcb_stock, 0);
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               orders.Button1->click();
                           });
                           return m;
                       }});

    actions.push_back({"delete a receipt order (TForm51, Yes)", true,
                       [&plant] {
                           plant.sql("insert into stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) "
                                     "values (current_date, '0', 4, 7)");
                       },
                       [&plant] {
                           Measure m;
                           const int order = plant.value("select max(id) from stk_stocks.stock_in").toInt();
                           withOrders(plant, [&](TForm51& orders) {
                               orders.stock_in.locate(QStringLiteral("id"), order);
                               plant.ui.prompter.answerYes();
                               m = measure([&] { orders.Button3->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"mark a line for receipt (TForm53 \"Принять\")", true, [&plant] { resetReadyLine(plant, false); },
                       [&plant] { return clickOnEmptyOrder(plant, &TForm53::Button1); }});

    actions.push_back({"unmark a line (TForm53 \"Принять\" on \"+\")", true, [&plant] { resetReadyLine(plant, true); },
                       [&plant] { return clickOnEmptyOrder(plant, &TForm53::Button1); }});

    actions.push_back({"mark all listed (TForm53 \"Принять все\")", true, [&plant] { resetReadyLine(plant, false); },
                       [&plant] { return clickOnEmptyOrder(plant, &TForm53::Button2); }});

    actions.push_back({"post the marked lines (TForm53 \"Сохранить\")", true, [&plant] { resetReadyLine(plant, true); },
                       [&plant] { return clickOnEmptyOrder(plant, &TForm53::Button3); }});
}

} // namespace roundtrips

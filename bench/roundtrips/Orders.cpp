// Customer orders: saving an order line, deleting an order.
#include "RoundTrips.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "orders/Unit41.h"
#include "orders/Unit42.h"
#include "orders/Unit44.h"

namespace roundtrips {

namespace {

constexpr int kOrder = 7;  // an order of the demo plant without lines
constexpr int kShelf = 15; // Полка ПЛ-800: unpainted, material 4

// The order list from the main menu, with the lines of the order open.
void withLinesOf(Plant& plant, int orderId, const std::function<void(TForm42&)>& drive)
{
    auto& host = plant.ui.host;
    host.once<TForm41>([&host, orderId, drive](TForm41& list) {
        dataModule->orders.locate(QStringLiteral("id"), orderId);
        host.once<TForm42>([drive](TForm42& lines) { drive(lines); });
        list.DBGridEh1->doubleClickRow(dataModule->orders.recNo() - 1);
    });
    mainWindowScreen->ordersCommand->trigger();
}

} // namespace

void addOrderActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"save an order line (TForm44 \"Записать\")", true,
                       [&plant] { plant.sql(QStringLiteral("delete from mnf_app.app_spec where id_app_doc = %1").arg(kOrder)); },
                       [&plant] {
                           Measure m;
                           withLinesOf(plant, kOrder, [&](TForm42& lines) {
                               plant.ui.host.once<TForm44>([&](TForm44& editor) {
                                   // As the product picker leaves it.
                                   editor.ProductId = kShelf;
                                   editor.PaintFlag = 0;
                                   editor.MaterialId = 4;
                                   editor.Edit2->setText(QStringLiteral("Полка ПЛ-800"));
                                   editor.cost_price.close();
                                   editor.cost_price.setParam(QStringLiteral("id_ii"), kShelf);
                                   editor.cost_price.open();
                                   editor.Edit3->setText(QStringLiteral("2"));
                                   editor.Edit1->setText(QStringLiteral("520"));
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               lines.Button1->click();
                           });
                           return m;
                       }});

    actions.push_back({"delete an order (TForm41 \"Удалить\", Yes)", true,
                       [&plant] {
                           plant.sql("insert into mnf_app.app_doc (id_jur_person, id_person, d_mnf, d_out) "
                                     "values (2, 14, current_date, current_date)");
                           plant.sql("insert into mnf_app.app_spec (id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price) "
                                     "select max(id), 15, 1, 0, 4, 520, 390 from mnf_app.app_doc");
                       },
                       [&plant] {
                           Measure m;
                           const int order = plant.value("select max(id) from mnf_app.app_doc").toInt();
                           plant.ui.host.once<TForm41>([&](TForm41& list) {
                               dataModule->orders.locate(QStringLiteral("id"), order);
                               plant.ui.prompter.answerYes();
                               m = measure([&] { list.Button3->click(); });
                           });
                           mainWindowScreen->ordersCommand->trigger();
                           return m;
                       }});
}

} // namespace roundtrips

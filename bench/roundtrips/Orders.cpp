// Customer orders: saving an order line, deleting an order.
#include "RoundTrips.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "orders/OrderList.h"
#include "orders/OrderLines.h"
#include "orders/OrderLineEditor.h"

namespace roundtrips {

namespace {

constexpr int kOrder = 7;  // an order of the demo plant without lines
constexpr int kShelf = 15; // Полка ПЛ-800: unpainted, material 4

// The order list from the main menu, with the lines of the order open.
void withLinesOf(Plant& plant, int orderId, const std::function<void(OrderLines&)>& drive)
{
    auto& host = plant.ui.host;
    // The order is made current and the lines' handler registered before the double click on row
    // recNo - 1 opens them.
    host.once<OrderList>([&host, orderId, drive](OrderList& list) {
        dataModule->orders.locate(QStringLiteral("id"), orderId);
        host.once<OrderLines>([drive](OrderLines& lines) { drive(lines); });
        list.ordersGrid->doubleClickRow(dataModule->orders.recNo() - 1);
    });
    mainWindowScreen->ordersCommand->trigger();
}

} // namespace

void addOrderActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"save an order line (OrderLineEditor \"Записать\")", true,
                       [&plant] { plant.sql(QStringLiteral("delete from mnf_app.app_spec where id_app_doc = %1").arg(kOrder)); },
                       [&plant] {
                           Measure m;
                           withLinesOf(plant, kOrder, [&](OrderLines& lines) {
                               plant.ui.host.once<OrderLineEditor>([&](OrderLineEditor& editor) {
                                   // As the product picker leaves it.
                                   editor.productId = kShelf;
                                   editor.painted = 0;
                                   editor.materialId = 4;
                                   editor.productNameBox->setText(QStringLiteral("Полка ПЛ-800"));
                                   // The cost dataset is reopened with id_ii 15, so the editor
                                   // holds the shelf's cost before the save, just as after a real
                                   // pick.
                                   editor.productCost.close();
                                   editor.productCost.setParam(QStringLiteral("id_ii"), kShelf);
                                   editor.productCost.open();
                                   editor.quantityBox->setText(QStringLiteral("2"));
                                   editor.priceBox->setText(QStringLiteral("520"));
                                   // Only the save is timed, for 2 shelves at 520 each.
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               lines.addButton->click();
                           });
                           return m;
                       }});

    actions.push_back({"delete an order (OrderList \"Удалить\", Yes)", true,
                       [&plant] {
                           // Inserts an order and one line for it: item 15, count 1, price 520,
                           // cost 390. The line is tied to the newest order through max(id), so
                           // the deletion also has a line to remove.
                           plant.sql("insert into mnf_app.app_doc (id_jur_person, id_person, d_mnf, d_out) "
                                     "values (2, 14, current_date, current_date)");
                           plant.sql("insert into mnf_app.app_spec (id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price) "
                                     "select max(id), 15, 1, 0, 4, 520, 390 from mnf_app.app_doc");
                       },
                       [&plant] {
                           Measure m;
                           // The newest app_doc id is the order just inserted by prepare.
                           const int order = plant.value("select max(id) from mnf_app.app_doc").toInt();
                           plant.ui.host.once<OrderList>([&](OrderList& list) {
                               dataModule->orders.locate(QStringLiteral("id"), order);
                               // The Yes answer is queued before the timed delete click.
                               plant.ui.prompter.answerYes();
                               m = measure([&] { list.deleteButton->click(); });
                           });
                           mainWindowScreen->ordersCommand->trigger();
                           return m;
                       }});
}

} // namespace roundtrips

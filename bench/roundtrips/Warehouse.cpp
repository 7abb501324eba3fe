// The raw-material warehouse: saving a receipt order header and a receipt line, accepting a line
// into stock, copying bought purchase lines, deleting a line and an order.
#include "RoundTrips.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "warehouse/Unit36.h"
#include "warehouse/Unit37.h"
#include "warehouse/Unit38.h"
#include "warehouse/Unit39.h"
#include "warehouse/Unit40.h"
#include "warehouse/Unit65.h"

namespace roundtrips {

namespace {

constexpr int kOrder = 3;     // a receipt order of the demo plant into the raw-material store
constexpr int kSupplier = 2;  // ООО «СтальПрофи»
constexpr int kRawStore = 5;  // Склад сырья
constexpr int kBolt = 17;     // Болт М8х20, in pieces (unit 4)

// The stock list from the main menu, then "Приход": the receipt orders.
void withOrderList(Plant& plant, const std::function<void(TForm37&)>& drive)
{
    auto& host = plant.ui.host;
    host.once<TForm36>([&host, drive](TForm36& stock) {
        host.once<TForm37>([drive](TForm37& list) { drive(list); });
        stock.Button1->click();
    });
    mainWindowScreen->rawStockCommand->trigger();
}

// The lines of the order, opened by a double click on its row.
void withLinesOf(Plant& plant, int orderId, const std::function<void(TForm38&)>& drive)
{
    withOrderList(plant, [&plant, orderId, drive](TForm37& list) {
        dataModule->receiptOrders.locate(QStringLiteral("id"), orderId);
        plant.ui.host.once<TForm38>([drive](TForm38& lines) { drive(lines); });
        list.DBGridEh1->doubleClickRow(dataModule->receiptOrders.recNo() - 1);
    });
}

// A new bolt line of the order, not yet accepted: its id.
int newLine(Plant& plant)
{
    return plant.value(QStringLiteral("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) "
                                      "values (%1, %2, 4, 10, 4.4) returning id").arg(kOrder).arg(kBolt)).toInt();
}

int lastLine(Plant& plant)
{
    return plant.value("select max(id) from stk_stocks.spec_in").toInt();
}

} // namespace

void addWarehouseActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"save a receipt order (TForm39 \"Записать\")", true, nullptr, [&plant] {
                           Measure m;
                           withOrderList(plant, [&](TForm37& list) {
                               plant.ui.host.once<TForm39>([&](TForm39& editor) {
                                   editor.cb_jur_person->setKeyValue(kSupplier);
                                   editor.cb_department->setKeyValue(kRawStore);
                                   editor.Edit2->setText(QStringLiteral("5531"));
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               list.Button1->click();
                           });
                           return m;
                       }});

    actions.push_back({"save a receipt line (TForm40 \"Записать\")", true, nullptr, [&plant] {
                           Measure m;
                           withLinesOf(plant, kOrder, [&](TForm38& lines) {
                               plant.ui.host.once<TForm40>([&](TForm40& editor) {
                                   // As the item picker leaves it.
                                   editor.ItemId = kBolt;
                                   editor.UnitId = 4;
                                   editor.Edit2->setText(QStringLiteral("Болт М8х20"));
                                   editor.Edit3->setText(QStringLiteral("500"));
                                   editor.Edit4->setText(QStringLiteral("4,45"));
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               lines.Button1->click();
                           });
                           return m;
                       }});

    actions.push_back({"accept a receipt line (TForm38 double click)", true, [&plant] { newLine(plant); }, [&plant] {
                           Measure m;
                           const int line = lastLine(plant);
                           withLinesOf(plant, kOrder, [&](TForm38& lines) {
                               lines.spec_in.locate(QStringLiteral("id"), line);
                               m = measure([&] { lines.DBGridEh1->doubleClickRow(lines.spec_in.recNo() - 1); });
                           });
                           return m;
                       }});

    actions.push_back({"copy purchase lines (TForm65 \"Выбрать\")", true,
                       [&plant] {
                           // A new request with two lines being bought (one material once per request).
                           const QString request = plant.value(
                               "insert into stk_purchase.purchase_doc (id_jur_person, id_person) values (5, 14) returning id");
                           plant.sql(QStringLiteral("insert into stk_purchase.purchase_spec (id_purchase_doc, id_gds, cnt, "
                                                    "gds_price, state) values (%1, 17, 400, 4.4, 1), (%1, 4, 60, 111, 1)")
                                         .arg(request));
                       },
                       [&plant] {
                           Measure m;
                           withLinesOf(plant, kOrder, [&](TForm38& lines) {
                               plant.ui.host.once<TForm65>([&](TForm65& chooser) {
                                   for (int row = 0; row < chooser.purchase_spec.recordCount(); ++row)
                                       chooser.DBGridEh1->setRowMarked(row, true);
                                   m = measure([&] { chooser.Button2->click(); });
                               });
                               lines.Button6->click();
                           });
                           return m;
                       }});

    actions.push_back({"delete a receipt line (TForm38 \"Удалить\")", true, [&plant] { newLine(plant); }, [&plant] {
                           Measure m;
                           const int line = lastLine(plant);
                           withLinesOf(plant, kOrder, [&](TForm38& lines) {
                               lines.spec_in.locate(QStringLiteral("id"), line);
                               plant.ui.prompter.answerYes();
                               m = measure([&] { lines.Button3->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"delete a receipt order (TForm37 \"Удалить\")", true,
                       [&plant] {
                           plant.sql("insert into stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) "
                                     "values (current_date, '0', 2, 5)");
                           plant.sql("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price) "
                                     "select max(id), 17, 4, 10, 4.4 from stk_stocks.stock_in");
                       },
                       [&plant] {
                           Measure m;
                           const int order = plant.value("select max(id) from stk_stocks.stock_in").toInt();
                           withOrderList(plant, [&](TForm37& list) {
                               dataModule->receiptOrders.locate(QStringLiteral("id"), order);
                               plant.ui.prompter.answerYes();
                               m = measure([&] { list.Button3->click(); });
                           });
                           return m;
                       }});
}

} // namespace roundtrips

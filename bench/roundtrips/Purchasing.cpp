// Purchasing: saving a request header, choosing a request's supplier in place, deleting a request;
// adding, moving, repricing and deleting a request line.
#include "RoundTrips.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "purchasing/Unit60.h"
#include "purchasing/Unit61.h"
#include "purchasing/Unit62.h"
#include "purchasing/Unit63.h"
#include "purchasing/Unit66.h"
#include "reference/CounterpartyList.h"

namespace roundtrips {

namespace {

constexpr int kRequest = 2;    // a request of the demo plant: bolts being bought, a sheet without price
constexpr int kSheet15 = 1;    // Лист 08пс 1,5 мм: not in request 2
constexpr int kBogdanova = 14;
constexpr int kStalProfi = 2;
constexpr int kSupplierColumn = 2; // "Контрагент" in the request list

// The request list from the main menu, on the request.
void withRequestList(Plant& plant, int requestId, const std::function<void(TForm60&)>& drive)
{
    plant.ui.host.once<TForm60>([requestId, drive](TForm60& list) {
        Form60->purchase_doc.locate(QStringLiteral("id"), requestId);
        drive(list);
    });
    mainWindowScreen->purchaseCommand->trigger();
}

// The lines of the request open, the line of the material current.
void withLinesOf(Plant& plant, int requestId, int material, const std::function<void(TForm62&)>& drive)
{
    withRequestList(plant, requestId, [&plant, requestId, material, drive](TForm60& list) {
        const int line = plant.value(QStringLiteral("select id from stk_purchase.purchase_spec "
                                                    "where id_purchase_doc = %1 and id_gds = %2")
                                         .arg(requestId)
                                         .arg(material))
                             .toInt();
        plant.ui.host.once<TForm62>([line, drive](TForm62& lines) {
            lines.purchase_spec.locate(QStringLiteral("id"), line);
            drive(lines);
        });
        list.DBGridEh1->doubleClickRow(Form60->purchase_doc.recNo() - 1);
    });
}

// Request 2 as the demo has it, with the sheet 1,5 mm being drawn up at 91.
void resetRequest(Plant& plant)
{
    plant.sql(QStringLiteral("delete from stk_purchase.purchase_spec where id_purchase_doc = %1 and id_gds = %2; "
                             "insert into stk_purchase.purchase_spec (id_purchase_doc, id_gds, cnt, gds_price, state) "
                             "values (%1, %2, 500, 91, 0)")
                  .arg(kRequest)
                  .arg(kSheet15));
}

} // namespace

void addPurchasingActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"save a new purchase request (TForm61)", true, nullptr, [&plant] {
                           Measure m;
                           withRequestList(plant, kRequest, [&](TForm60& list) {
                               plant.ui.host.once<TForm61>([&](TForm61& editor) {
                                   editor.HeldPersonId = kBogdanova;
                                   editor.HeldSupplierId = kStalProfi;
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               list.Button1->click();
                           });
                           return m;
                       }});

    actions.push_back({"choose a request's supplier (TForm60 \"...\")", true, nullptr, [&plant] {
                           Measure m;
                           withRequestList(plant, 3, [&](TForm60& list) {
                               plant.ui.host.once<CounterpartyList>([&](CounterpartyList& counterparties) {
                                   dataModule->counterparties.locate(QStringLiteral("id"), kStalProfi);
                                   m = measure([&] { counterparties.changeButton->click(); });
                               });
                               list.DBGridEh1->clickEllipsis(Form60->purchase_doc.recNo() - 1, kSupplierColumn);
                           });
                           return m;
                       }});

    actions.push_back({"delete a purchase request (TForm60, Yes)", true,
                       [&plant] {
                           plant.sql("insert into stk_purchase.purchase_doc (id_jur_person, id_person, d_in) values (2, 14, current_date)");
                           plant.sql("insert into stk_purchase.purchase_spec (id_purchase_doc, id_gds, cnt, gds_price) "
                                     "select max(id), 1, 10, 91 from stk_purchase.purchase_doc");
                       },
                       [&plant] {
                           Measure m;
                           const int request = plant.value("select max(id) from stk_purchase.purchase_doc").toInt();
                           withRequestList(plant, request, [&](TForm60& list) {
                               plant.ui.prompter.answerYes();
                               m = measure([&] { list.Button3->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"save a purchase line (TForm63 \"Записать\")", true,
                       [&plant] {
                           plant.sql(QStringLiteral("delete from stk_purchase.purchase_spec where id_purchase_doc = %1 and id_gds = %2")
                                         .arg(kRequest)
                                         .arg(kSheet15));
                       },
                       [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, 0, [&](TForm62& lines) {
                               plant.ui.host.once<TForm63>([&](TForm63& editor) {
                                   // As the material picker leaves it.
                                   editor.MaterialId = kSheet15;
                                   editor.Edit2->setText(QStringLiteral("Лист 08пс 1,5 мм"));
                                   editor.Edit3->setText(QStringLiteral("500"));
                                   editor.Edit1->setText(QStringLiteral("91,5"));
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               lines.Button1->click();
                           });
                           return m;
                       }});

    actions.push_back({"move a purchase line (TForm62 double click)", true, [&plant] { resetRequest(plant); }, [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, kSheet15, [&](TForm62& lines) {
                               m = measure([&] { lines.DBGridEh1->doubleClickRow(lines.purchase_spec.recNo() - 1); });
                           });
                           return m;
                       }});

    actions.push_back({"reprice a purchase line (TForm66 \"Записать\")", true, [&plant] { resetRequest(plant); }, [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, kSheet15, [&](TForm62& lines) {
                               plant.ui.host.once<TForm66>([&](TForm66& editor) {
                                   editor.Edit1->setText(QStringLiteral("92,25"));
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               lines.PriceClick();
                           });
                           return m;
                       }});

    actions.push_back({"delete a purchase line (TForm62, Yes)", true, [&plant] { resetRequest(plant); }, [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, kSheet15, [&](TForm62& lines) {
                               plant.ui.prompter.answerYes();
                               m = measure([&] { lines.Button3->click(); });
                           });
                           return m;
                       }});
}

} // namespace roundtrips

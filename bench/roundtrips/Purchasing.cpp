// Purchasing: saving a request header, choosing a request's supplier in place, deleting a request;
// adding, moving, repricing and deleting a request line.
#include "RoundTrips.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "purchasing/PurchaseRequestList.h"
#include "purchasing/PurchaseRequestHeaderEditor.h"
#include "purchasing/PurchaseRequestLines.h"
#include "purchasing/PurchaseLineEditor.h"
#include "purchasing/PurchaseLinePriceEditor.h"
#include "reference/CounterpartyList.h"

namespace roundtrips {

namespace {

// The request the line actions and resetRequest work on; the header-save and line-move actions
// also open the list on it, so it must exist in the database.
constexpr int kRequest = 2;    // a request of the demo plant: bolts being bought, a sheet without price
// Material id of the line that the save-line action adds and resetRequest restores; the save-line
// setup deletes this line first, so every timed save adds it anew.
constexpr int kSheet15 = 1;    // Лист 08пс 1,5 мм: not in request 2
// Person id given to the header editor before the timed save.
constexpr int kBogdanova = 14;
// Supplier id put into the new header and picked in the counterparty list by the supplier action.
constexpr int kStalProfi = 2;
// Column index handed to clickEllipsis together with the request's grid row, to open the picker on
// the supplier cell.
constexpr int kSupplierColumn = 2; // "Контрагент" in the request list

// The request list from the main menu, on the request.
void withRequestList(Plant& plant, int requestId, const std::function<void(PurchaseRequestList&)>& drive)
{
    // The handler is registered before the menu command is triggered, so it is waiting when the
    // list opens. It makes the request current and then hands the list to the caller's steps.
    plant.ui.host.once<PurchaseRequestList>([requestId, drive](PurchaseRequestList& list) {
        // Locate goes through the global screen's dataset, not the list argument. After it, the
        // request is the current record, and the row-based clicks read it through recNo.
        purchaseRequestList->requests.locate(QStringLiteral("id"), requestId);
        drive(list);
    });
    // Callers read the Measure set inside the handlers only after this returns, so the handlers
    // have run by then.
    mainWindowScreen->purchaseCommand->trigger();
}

// The lines of the request open, the line of the material current.
void withLinesOf(Plant& plant, int requestId, int material, const std::function<void(PurchaseRequestLines&)>& drive)
{
    // Builds on withRequestList: once the list is open, the line id is looked up, then the
    // request's row is double-clicked to open its lines.
    withRequestList(plant, requestId, [&plant, requestId, material, drive](PurchaseRequestList& list) {
        // The line id comes from the database rather than the grid, so the lines form can be
        // positioned by key once it opens.
        const int line = plant.value(QStringLiteral("select id from stk_purchase.purchase_spec "
                                                    "where id_purchase_doc = %1 and id_gds = %2")
                                         .arg(requestId)
                                         .arg(material))
                             .toInt();
        // Registered before the double click that opens the lines form; it makes the line current
        // before the caller's steps run.
        plant.ui.host.once<PurchaseRequestLines>([line, drive](PurchaseRequestLines& lines) {
            lines.lines.locate(QStringLiteral("id"), line);
            drive(lines);
        });
        // Grid rows count from zero and recNo counts from one: with the request as the third
        // record, recNo is 3 and row 2 is double-clicked.
        list.requestsGrid->doubleClickRow(purchaseRequestList->requests.recNo() - 1);
    });
}

// Request 2 as the demo has it, with the sheet 1,5 mm being drawn up at 91.
void resetRequest(Plant& plant)
{
    // Deletes and re-inserts the sheet line, so each run starts with exactly one such line of 500
    // at price 91 in state 0, whether the previous action moved, repriced, deleted or left it. The
    // line gets a new id each time, which is why withLinesOf looks it up by material.
    plant.sql(QStringLiteral("delete from stk_purchase.purchase_spec where id_purchase_doc = %1 and id_gds = %2; "
                             "insert into stk_purchase.purchase_spec (id_purchase_doc, id_gds, cnt, gds_price, state) "
                             "values (%1, %2, 500, 91, 0)")
                  .arg(kRequest)
                  .arg(kSheet15));
}

} // namespace

// Appends six actions. Each run times only the one click that saves, picks or deletes, not the
// navigation to the form, and returns that Measure.
void addPurchasingActions(std::vector<Action>& actions, Plant& plant)
{
    // m stays default-constructed unless the editor opens and its handler runs. The reference
    // captures stay valid because the handlers have run before the outer lambda returns m.
    actions.push_back({"save a new purchase request (PurchaseRequestHeaderEditor)", true, nullptr, [&plant] {
                           Measure m;
                           // The list is positioned on kRequest only so that it is open; the add
                           // button then opens the header editor.
                           withRequestList(plant, kRequest, [&](PurchaseRequestList& list) {
                               plant.ui.host.once<PurchaseRequestHeaderEditor>([&](PurchaseRequestHeaderEditor& editor) {
                                   editor.personId = kBogdanova;
                                   editor.supplierId = kStalProfi;
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               list.addButton->click();
                           });
                           return m;
                       }});

    // Works on request 3 rather than kRequest. The ellipsis in the supplier cell opens the
    // counterparty list, where the supplier is located and taken with the change button.
    actions.push_back({"choose a request's supplier (PurchaseRequestList \"...\")", true, nullptr, [&plant] {
                           Measure m;
                           withRequestList(plant, 3, [&](PurchaseRequestList& list) {
                               plant.ui.host.once<CounterpartyList>([&](CounterpartyList& counterparties) {
                                   // Positioning dataModule->counterparties on the supplier before
                                   // the change click decides which counterparty is taken.
                                   dataModule->counterparties.locate(QStringLiteral("id"), kStalProfi);
                                   m = measure([&] { counterparties.changeButton->click(); });
                               });
                               list.requestsGrid->clickEllipsis(purchaseRequestList->requests.recNo() - 1, kSupplierColumn);
                           });
                           return m;
                       }});

    // The setup adds a throwaway request with one line before each run, so the timed deletion
    // never uses up a demo request.
    actions.push_back({"delete a purchase request (PurchaseRequestList, Yes)", true,
                       [&plant] {
                           plant.sql("insert into stk_purchase.purchase_doc (id_jur_person, id_person, d_in) values (2, 14, current_date)");
                           // max(id) ties the line to the request just inserted, as long as no
                           // other request is inserted in between.
                           plant.sql("insert into stk_purchase.purchase_spec (id_purchase_doc, id_gds, cnt, gds_price) "
                                     "select max(id), 1, 10, 91 from stk_purchase.purchase_doc");
                       },
                       [&plant] {
                           Measure m;
                           // The run finds that request again as the highest id, because the
                           // setup's inserts return nothing.
                           const int request = plant.value("select max(id) from stk_purchase.purchase_doc").toInt();
                           withRequestList(plant, request, [&](PurchaseRequestList& list) {
                               // Yes is queued before the click, so the confirmation asked during
                               // the timed delete gets it.
                               plant.ui.prompter.answerYes();
                               m = measure([&] { list.deleteButton->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"save a purchase line (PurchaseLineEditor \"Записать\")", true,
                       [&plant] {
                           // Removes the sheet line, so the timed save adds it afresh instead of
                           // meeting an existing line of that material.
                           plant.sql(QStringLiteral("delete from stk_purchase.purchase_spec where id_purchase_doc = %1 and id_gds = %2")
                                         .arg(kRequest)
                                         .arg(kSheet15));
                       },
                       [&plant] {
                           Measure m;
                           // Material 0 names no line to position on; only the lines form is
                           // needed, for its add button.
                           withLinesOf(plant, kRequest, 0, [&](PurchaseRequestLines& lines) {
                               plant.ui.host.once<PurchaseLineEditor>([&](PurchaseLineEditor& editor) {
                                   // As the material picker leaves it.
                                   editor.materialId = kSheet15;
                                   editor.materialBox->setText(QStringLiteral("Лист 08пс 1,5 мм"));
                                   editor.quantityBox->setText(QStringLiteral("500"));
                                   // Quantity and price are typed as text with a decimal comma,
                                   // 91,5 rather than the 91 that resetRequest writes.
                                   editor.priceBox->setText(QStringLiteral("91,5"));
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               lines.addButton->click();
                           });
                           return m;
                       }});

    // After resetRequest the sheet line is current, and only the double click on its row is timed.
    actions.push_back({"move a purchase line (PurchaseRequestLines double click)", true, [&plant] { resetRequest(plant); }, [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, kSheet15, [&](PurchaseRequestLines& lines) {
                               m = measure([&] { lines.linesGrid->doubleClickRow(lines.lines.recNo() - 1); });
                           });
                           return m;
                       }});

    actions.push_back({"reprice a purchase line (PurchaseLinePriceEditor \"Записать\")", true, [&plant] { resetRequest(plant); }, [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, kSheet15, [&](PurchaseRequestLines& lines) {
                               plant.ui.host.once<PurchaseLinePriceEditor>([&](PurchaseLinePriceEditor& editor) {
                                   // 92,25 differs from the reset price of 91, so each timed save
                                   // writes a changed price.
                                   editor.priceBox->setText(QStringLiteral("92,25"));
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               // The price editor is opened by calling editPrice on the lines form
                               // directly, not through a button.
                               lines.editPrice();
                           });
                           return m;
                       }});

    // resetRequest guarantees a sheet line to delete, since the previous run of this action
    // removed it.
    actions.push_back({"delete a purchase line (PurchaseRequestLines, Yes)", true, [&plant] { resetRequest(plant); }, [&plant] {
                           Measure m;
                           withLinesOf(plant, kRequest, kSheet15, [&](PurchaseRequestLines& lines) {
                               plant.ui.prompter.answerYes();
                               m = measure([&] { lines.deleteButton->click(); });
                           });
                           return m;
                       }});
}

} // namespace roundtrips

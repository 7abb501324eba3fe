// The launch into production: launching a line from the production orders list (reserved, an
// order for blanks, a purchase request), an in-house order, the reserve of a line, the issuing
// store of an issue line and the issue of a production line.
#include "RoundTrips.h"

#include "ui/Session.h"
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"
#include "warehouse/CurrentProduction.h"
#include "warehouse/MaterialIssue.h"
#include "warehouse/ProductReserve.h"
#include "warehouse/IssueStorePicker.h"

namespace roundtrips {

namespace {

// Demo lines: 12 the bracket (everything on stock), 9 the cabinet (its blank short), 8 the rack
// (its bought tube short); line 7 has both its issue lines' stores chosen; issue line 11 (the
// sheet of line 6) has no store yet.
constexpr int kCovered = 12;
constexpr int kBlankShort = 9;
constexpr int kBoughtShort = 8;
constexpr int kReserved = 7;
constexpr int kWithoutStore = 11;

// The line launched again from scratch: not accepted, no issue lines, the demo's reserves.
void unlaunch(Plant& plant, int line)
{
    // Every %1 takes the line id. The reserves of items 2 and 7 are reset to fixed values
    // whichever line is passed.
    plant.sql(QStringLiteral("delete from stk_stocks.spec_out where id_app_spec = %1; "
                             "update mnf_app.app_spec set accept = false, state = 0 where id = %1; "
                             "update stk_stocks.stock set reserve = 150 where id_ii = 2; "
                             "update stk_stocks.stock set reserve = 16 where id_ii = 7")
                  .arg(line));
}

// The production orders list from the main menu; the double click on the line is measured.
Measure launchFromTheList(Plant& plant, int line)
{
    // The list's handler is registered before the menu command that opens it. Only the double
    // click on the located row (recNo - 1) is timed; the list is cancelled only if it is still
    // visible afterwards.
    Measure m;
    plant.ui.host.once<ProductionOrderLines>([&](ProductionOrderLines& list) {
        list.orderLines.locate(QStringLiteral("id"), line);
        const int row = list.orderLines.recNo() - 1;
        m = measure([&] { list.linesGrid->doubleClickRow(row); });
        if (list.isVisible())
            list.closeModal(platform::ui::mrCancel);
    });
    mainWindowScreen->productionOrdersCommand->trigger();
    return m;
}

// The material demand list as "Расход" opens it, with the issue line current.
void withDemandList(Plant& plant, int issueLine, const std::function<void(MaterialIssue&)>& drive)
{
    // The handler makes the issue line current, runs `drive`, then cancels the screen. The handler
    // captures by reference, which works because the screen is shown and closed within this call.
    plant.ui.host.once<MaterialIssue>([&](MaterialIssue& list) {
        dataModule->issueLines.locate(QStringLiteral("id"), issueLine);
        drive(list);
        list.closeModal(platform::ui::mrCancel);
    });
    // Tag is set to 0 and issueLines opened on the data module before the screen is shown.
    // issueLines is closed again after the screen returns, so the next action finds it closed.
    materialIssue->Tag = 0;
    dataModule->issueLines.open();
    materialIssue->showModal();
    dataModule->issueLines.close();
}

} // namespace

void addLaunchActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"launch a line (ProductionOrderLines double click)", true, [&plant] { unlaunch(plant, kCovered); },
                       [&plant] { return launchFromTheList(plant, kCovered); }});

    actions.push_back({"order for blanks (ProductionOrderLines double click)", true,
                       [&plant] { plant.sql(QStringLiteral("delete from mnf_app.app_doc where id_app_spec = %1").arg(kBlankShort)); },
                       [&plant] { return launchFromTheList(plant, kBlankShort); }});

    actions.push_back({"purchase request (ProductionOrderLines double click)", true,
                       [&plant] {
                           plant.sql(QStringLiteral("delete from stk_purchase.purchase_doc where id_app_spec = %1").arg(kBoughtShort));
                       },
                       [&plant] { return launchFromTheList(plant, kBoughtShort); }});

    actions.push_back({"in-house order (ProductionOrderLines \"На склад\")", true,
                       [] {
                           // Sets the session's person and user ids. The run clicks toStockButton
                           // without locating any row.
                           ui::session().personId = 2;
                           ui::session().userId = 1;
                       },
                       [&plant] {
                           Measure m;
                           plant.ui.host.once<ProductionOrderLines>([&](ProductionOrderLines& list) {
                               m = measure([&] { list.toStockButton->click(); });
                               list.closeModal(platform::ui::mrCancel);
                           });
                           mainWindowScreen->productionOrdersCommand->trigger();
                           return m;
                       }});

    actions.push_back({"reserve a line (ProductReserve \"Резерв\")", true, [&plant] { unlaunch(plant, kCovered); },
                       [&plant] {
                           Measure m;
                           auto& host = plant.ui.host;
                           host.once<CurrentProduction>([&](CurrentProduction& products) {
                               products.products.locate(QStringLiteral("id_ii"), 13);
                               host.once<ProductReserve>([&](ProductReserve& reserve) {
                                   dataModule->orderLines.locate(QStringLiteral("id"), kCovered);
                                   m = measure([&] { reserve.reserveButton->click(); });
                                   reserve.closeModal(platform::ui::mrCancel);
                               });
                               products.productsGrid->doubleClickRow(products.products.recNo() - 1);
                               products.closeModal(platform::ui::mrCancel);
                           });
                           mainWindowScreen->currentProductionCommand->trigger();
                           return m;
                       }});

    actions.push_back({"issuing store (IssueStorePicker \"Выбрать\")", true,
                       [&plant] {
                           // Resets the issue line's store to 0 before each run, so the picker
                           // always has a store to set.
                           plant.sql(QStringLiteral("update stk_stocks.spec_out set id_stock_out = 0 where id = %1").arg(kWithoutStore));
                       },
                       [&plant] {
                           Measure m;
                           withDemandList(plant, kWithoutStore, [&](MaterialIssue& list) {
                               // The picker's handler is registered before the ellipsis click on
                               // the s_caption cell of the current issue line. Only the choose
                               // click is timed.
                               plant.ui.host.once<IssueStorePicker>([&](IssueStorePicker& chooser) {
                                   m = measure([&] { chooser.chooseButton->click(); });
                               });
                               list.issueLinesGrid->clickEllipsis(dataModule->issueLines.recNo() - 1,
                                                             list.issueLinesGrid->columnOfField(QStringLiteral("s_caption")));
                           });
                           return m;
                       }});

    actions.push_back({"issue a line (MaterialIssue \"Отгрузить\")", true,
                       [&plant] {
                           plant.sql(QStringLiteral("delete from mnf_proc_tech.tp_operation where app_spec_id = %1; "
                                                    "update stk_stocks.spec_out set accept = false where id_app_spec = %1; "
                                                    "update mnf_app.app_spec set state = 1, gds_price = 0 where id = %1")
                                         .arg(kReserved));
                       },
                       [&plant] {
                           Measure m;
                           const int sheet = plant.value(QStringLiteral("select min(id) from stk_stocks.spec_out where id_app_spec = %1")
                                                             .arg(kReserved))
                                                 .toInt();
                           withDemandList(plant, sheet, [&](MaterialIssue& list) { m = measure([&] { list.issueButton->click(); }); });
                           return m;
                       }});
}

} // namespace roundtrips

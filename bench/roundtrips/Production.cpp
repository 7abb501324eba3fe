// Production: the journal's date change, recording work and changing a record in the record
// editor, the brigade of a new record, clearing a line's works from the production orders the
// journal opens.
#include "RoundTrips.h"
#include "support/DropDown.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "production/WorkRecordEditor.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"
#include "reference/WorkerList.h"

namespace roundtrips {

namespace {

constexpr int kBracket = 13;    // Кронштейн КР-40 окрашенный
constexpr int kBracketLine = 4; // 200 of it in production, nothing recorded
// Worker ids: kPopov becomes the new record's worker and member, and kLebedev is picked from the
// worker list.
constexpr int kPopov = 5;
constexpr int kLebedev = 6;

// Line 4 as the demo has it: nothing recorded, its steel on stock.
const char* const kFreshLine = R"(delete from accounts_dep.person_temp;
delete from accounts_dep.smena where id_doc_item = 4;
update mnf_app.app_spec set done = 0, state = 2 where id = 4;
update mnf_proc_tech.tp_operation set done = 0 where app_spec_id = 4;
update stk_stocks.stock set count = 740, reserve = 150 where id_stock = 5 and id_ii = 2;)";

// The journal from the main menu, driven by `drive`.
void inJournal(Plant& plant, const std::function<void(ProductionJournal&)>& drive)
{
    // `drive` is copied into the handler, which runs when the menu command opens the journal.
    plant.ui.host.once<ProductionJournal>([drive](ProductionJournal& journal) { drive(journal); });
    mainWindowScreen->journalCommand->trigger();
}

// The record editor in add mode, filled for 10 brackets cut by Попов in 2 hours (the worker as the
// picker leaves him).
void withNewRecord(Plant& plant, ProductionJournal& journal, const std::function<void(WorkRecordEditor&)>& drive)
{
    plant.ui.host.once<WorkRecordEditor>([drive](WorkRecordEditor& editor) {
        editor.productsInProduction.locate(QStringLiteral("id_ii"), kBracket);
        testsupport::chooseInDropDownWithKeys(editor.productBox, editor.productsInProduction.recNo() - 1);
        editor.productLines.locate(QStringLiteral("id_app_spec"), kBracketLine);
        testsupport::chooseInDropDownWithKeys(editor.orderLineBox, editor.productLines.recNo() - 1);
        editor.workerId = editor.memberId = kPopov;
        editor.workerBox->setText(QStringLiteral("Попов Дмитрий Александрович"));
        editor.quantityBox->setText(QStringLiteral("10"));
        editor.hoursBox->setText(QStringLiteral("2"));
        // Called after quantity and hours are filled in, before `drive` runs.
        editor.quantityBoxLeft();
        drive(editor);
        // Exit is clicked only if `drive` left the editor open.
        if (editor.isVisible())
            editor.exitButton->click();
    });
    journal.addButton->click();
}

// A new record saved, the editor in its brigade state.
void withBrigade(Plant& plant, const std::function<void(WorkRecordEditor&)>& drive)
{
    inJournal(plant, [&](ProductionJournal& journal) {
        withNewRecord(plant, journal, [&](WorkRecordEditor& editor) {
            // The save is untimed here, so `drive` starts with the record saved and the editor
            // still in use.
            editor.saveButton->click();
            drive(editor);
        });
    });
}

// The worker picker hands back Лебедев.
void scriptMemberPick(Plant& plant)
{
    // Only registers the handler; the worker list opens when addMemberButton is clicked, so this
    // call must come before that click.
    plant.ui.host.once<WorkerList>([](WorkerList& list) {
        dataModule->workers.locate(QStringLiteral("id"), kLebedev);
        list.workersGrid->doubleClickRow(dataModule->workers.recNo() - 1);
    });
}

} // namespace

void addProductionActions(std::vector<Action>& actions, Plant& plant)
{
    // A reading action with no prepare: each repetition reopens the journal and times only the
    // change to the date two days back.
    actions.push_back({"journal: another date (four lists)", false, nullptr, [&plant] {
                           Measure m;
                           inJournal(plant, [&](ProductionJournal& journal) {
                               m = measure([&] { journal.journalDate->setDate(QDate::currentDate().addDays(-2)); });
                           });
                           return m;
                       }});

    // kFreshLine clears the line's records, the temporary persons and the done counts, and
    // restores the steel stock, so each save records onto an untouched line.
    actions.push_back({"record work (WorkRecordEditor \"Запись\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           inJournal(plant, [&](ProductionJournal& journal) {
                               withNewRecord(plant, journal, [&](WorkRecordEditor& editor) {
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                           });
                           return m;
                       }});

    // No prepare. The run selects shift 1 and the date two days back, then toggles hours so each
    // save writes a change: "8" becomes "7", and anything else becomes "8".
    actions.push_back({"change a record (WorkRecordEditor \"Запись\")", true, nullptr, [&plant] {
                           Measure m;
                           inJournal(plant, [&](ProductionJournal& journal) {
                               journal.shift1Radio->click();
                               journal.journalDate->setDate(QDate::currentDate().addDays(-2));
                               plant.ui.host.once<WorkRecordEditor>([&](WorkRecordEditor& editor) {
                                   editor.hoursBox->setText(editor.hoursBox->text() == QLatin1String("8") ? QStringLiteral("7")
                                                                                                 : QStringLiteral("8"));
                                   m = measure([&] { editor.saveButton->click(); });
                               });
                               journal.changeButton->click();
                           });
                           return m;
                       }});

    actions.push_back({"brigade: add a member (\"Добавить\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](WorkRecordEditor& editor) {
                               scriptMemberPick(plant);
                               m = measure([&] { editor.addMemberButton->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"brigade: remove a member (\"Удалить\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](WorkRecordEditor& editor) {
                               scriptMemberPick(plant);
                               editor.addMemberButton->click();
                               // Lebedev is added untimed first, so the timed click removes a
                               // member that exists.
                               m = measure([&] { editor.removeMemberButton->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"brigade: divide (\"Сохранить\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](WorkRecordEditor& editor) {
                               scriptMemberPick(plant);
                               editor.addMemberButton->click();
                               // Two members are present when the divide is timed.
                               m = measure([&] { editor.divideButton->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"brigade: leave without dividing (\"Выход\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](WorkRecordEditor& editor) {
                               scriptMemberPick(plant);
                               editor.addMemberButton->click();
                               // Exits with an undivided two-member brigade.
                               m = measure([&] { editor.exitButton->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"clear a line's works (ProductionOrderLines, Yes)", true,
                       [&plant] {
                           plant.sql(kFreshLine);
                           // Saves a record through the screens, untimed because prepare is not
                           // measured, so the line has work to clear. With an empty `drive`, the
                           // editor is closed by withNewRecord's exit click.
                           withBrigade(plant, [](WorkRecordEditor&) {});
                       },
                       [&plant] {
                           Measure m;
                           inJournal(plant, [&](ProductionJournal& journal) {
                               plant.ui.host.once<ProductionOrderLines>([&](ProductionOrderLines& orders) {
                                   orders.orderLines.locate(QStringLiteral("id"), kBracketLine);
                                   plant.ui.prompter.answerYes();
                                   m = measure([&] { orders.clearWorksButton->click(); });
                                   orders.closeModal(platform::ui::mrCancel);
                               });
                               journal.ordersButton->click();
                           });
                           return m;
                       }});
}

} // namespace roundtrips

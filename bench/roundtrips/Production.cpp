// Production: the journal's date change, recording work and changing a record in the record
// editor, the brigade of a new record, clearing a line's works from the production orders the
// journal opens.
#include "RoundTrips.h"
#include "support/DropDown.h"

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "production/Unit11.h"
#include "production/Unit45.h"
#include "production/Unit55.h"
#include "reference/WorkerList.h"

namespace roundtrips {

namespace {

constexpr int kBracket = 13;    // Кронштейн КР-40 окрашенный
constexpr int kBracketLine = 4; // 200 of it in production, nothing recorded
constexpr int kPopov = 5;
constexpr int kLebedev = 6;

// Line 4 as the demo has it: nothing recorded, its steel on stock.
const char* const kFreshLine = R"(delete from accounts_dep.person_temp;
delete from accounts_dep.smena where id_doc_item = 4;
update mnf_app.app_spec set done = 0, state = 2 where id = 4;
update mnf_proc_tech.tp_operation set done = 0 where app_spec_id = 4;
update stk_stocks.stock set count = 740, reserve = 150 where id_stock = 5 and id_ii = 2;)";

// The journal from the main menu, driven by `drive`.
void inJournal(Plant& plant, const std::function<void(TForm45&)>& drive)
{
    plant.ui.host.once<TForm45>([drive](TForm45& journal) { drive(journal); });
    mainWindowScreen->journalCommand->trigger();
}

// The record editor in add mode, filled for 10 brackets cut by Попов in 2 hours (the worker as the
// picker leaves him).
void withNewRecord(Plant& plant, TForm45& journal, const std::function<void(TForm11&)>& drive)
{
    plant.ui.host.once<TForm11>([drive](TForm11& editor) {
        editor.app_spec.locate(QStringLiteral("id_ii"), kBracket);
        testsupport::chooseInDropDownWithKeys(editor.LCB_id_doc, editor.app_spec.recNo() - 1);
        editor.app_doc_by_gds.locate(QStringLiteral("id_app_spec"), kBracketLine);
        testsupport::chooseInDropDownWithKeys(editor.LCB_id_doc_item, editor.app_doc_by_gds.recNo() - 1);
        editor.WorkerId = editor.MemberId = kPopov;
        editor.Edit1->setText(QStringLiteral("Попов Дмитрий Александрович"));
        editor.Edit3->setText(QStringLiteral("10"));
        editor.Edit6->setText(QStringLiteral("2"));
        editor.Edit3Exit();
        drive(editor);
        if (editor.isVisible())
            editor.Button2->click();
    });
    journal.Button1->click();
}

// A new record saved, the editor in its brigade state.
void withBrigade(Plant& plant, const std::function<void(TForm11&)>& drive)
{
    inJournal(plant, [&](TForm45& journal) {
        withNewRecord(plant, journal, [&](TForm11& editor) {
            editor.Button1->click();
            drive(editor);
        });
    });
}

// The worker picker hands back Лебедев.
void scriptMemberPick(Plant& plant)
{
    plant.ui.host.once<WorkerList>([](WorkerList& list) {
        dataModule->workers.locate(QStringLiteral("id"), kLebedev);
        list.workersGrid->doubleClickRow(dataModule->workers.recNo() - 1);
    });
}

} // namespace

void addProductionActions(std::vector<Action>& actions, Plant& plant)
{
    actions.push_back({"journal: another date (four lists)", false, nullptr, [&plant] {
                           Measure m;
                           inJournal(plant, [&](TForm45& journal) {
                               m = measure([&] { journal.DateT->setDate(QDate::currentDate().addDays(-2)); });
                           });
                           return m;
                       }});

    actions.push_back({"record work (TForm11 \"Запись\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           inJournal(plant, [&](TForm45& journal) {
                               withNewRecord(plant, journal, [&](TForm11& editor) {
                                   m = measure([&] { editor.Button1->click(); });
                               });
                           });
                           return m;
                       }});

    actions.push_back({"change a record (TForm11 \"Запись\")", true, nullptr, [&plant] {
                           Measure m;
                           inJournal(plant, [&](TForm45& journal) {
                               journal.RadioButton1->click();
                               journal.DateT->setDate(QDate::currentDate().addDays(-2));
                               plant.ui.host.once<TForm11>([&](TForm11& editor) {
                                   editor.Edit6->setText(editor.Edit6->text() == QLatin1String("8") ? QStringLiteral("7")
                                                                                                 : QStringLiteral("8"));
                                   m = measure([&] { editor.Button1->click(); });
                               });
                               journal.Button2->click();
                           });
                           return m;
                       }});

    actions.push_back({"brigade: add a member (\"Добавить\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](TForm11& editor) {
                               scriptMemberPick(plant);
                               m = measure([&] { editor.Button7->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"brigade: remove a member (\"Удалить\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](TForm11& editor) {
                               scriptMemberPick(plant);
                               editor.Button7->click();
                               m = measure([&] { editor.Button8->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"brigade: divide (\"Сохранить\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](TForm11& editor) {
                               scriptMemberPick(plant);
                               editor.Button7->click();
                               m = measure([&] { editor.Button9->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"brigade: leave without dividing (\"Выход\")", true, [&plant] { plant.sql(kFreshLine); }, [&plant] {
                           Measure m;
                           withBrigade(plant, [&](TForm11& editor) {
                               scriptMemberPick(plant);
                               editor.Button7->click();
                               m = measure([&] { editor.Button2->click(); });
                           });
                           return m;
                       }});

    actions.push_back({"clear a line's works (TForm55, Yes)", true,
                       [&plant] {
                           plant.sql(kFreshLine);
                           withBrigade(plant, [](TForm11&) {});
                       },
                       [&plant] {
                           Measure m;
                           inJournal(plant, [&](TForm45& journal) {
                               plant.ui.host.once<TForm55>([&](TForm55& orders) {
                                   orders.app_spec.locate(QStringLiteral("id"), kBracketLine);
                                   plant.ui.prompter.answerYes();
                                   m = measure([&] { orders.Button1->click(); });
                                   orders.closeModal(platform::ui::mrCancel);
                               });
                               journal.Button7->click();
                           });
                           return m;
                       }});
}

} // namespace roundtrips

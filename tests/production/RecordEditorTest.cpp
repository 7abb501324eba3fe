// The record editor as the shift master drives it from the journal: a new record and its brigade,
// the refusals of "Запись", leaving without dividing, and change mode.
#include "JournalFixture.h"

#include "support/Screenshot.h"

#include <QDir>
#include <QImage>

namespace journaltest {
namespace {

const QDate kToday = QDate::currentDate();

class RecordEditorTest : public JournalTest {
protected:
    QString steel() const { return value("select count || ':' || reserve from stk_stocks.stock where id_stock = 5 and id_ii = 2"); }
    int brigadeRows(WorkRecordEditor& editor) const { return editor.brigade.active() ? editor.brigade.recordCount() : 0; }
};

// 30 brackets cut by Попов in 6 hours: the rate and the amount shown as he leaves the quantity,
// the record saved (18 of steel out of stock and reserve, his time sheet, the line's progress), the
// editor turned into the brigade editor; Лебедев and Новиков join (Попов himself cannot), and
// "Сохранить" divides the record into three of 10, each worker with his 6 hours.
TEST_F(RecordEditorTest, NewRecordThenItsBrigadeDividedOnTheServer)
{
    withJournal([&](ProductionJournal& journal) {
        withNewRecord(journal, [&](WorkRecordEditor& editor) {
            EXPECT_EQ(editor.windowTitle(), "Заведение новой позиции (11)");
            EXPECT_EQ(editor.Tag, WorkRecordEditor::kModeAdd);
            EXPECT_EQ(editor.workDate->date(), kToday);
            EXPECT_EQ(editor.defectsBox->text(), "0");
            EXPECT_EQ(editor.hoursBox->text(), "0");
            EXPECT_EQ(editor.productsInProduction.recordCount(), 2) << "the two products with lines in production";
            EXPECT_FALSE(editor.divideButton->isEnabled());

            chooseLine(editor, kBracket, kBracketLine);
            EXPECT_EQ(editor.quantityBox->text(), "200");
            EXPECT_EQ(editor.operationText->text(), "Резка");
            EXPECT_EQ(editor.workerBox->text(), "") << "the worker is picked after the line";
            scriptWorkerPick(kPopov);
            editor.pickWorkerButton->click();
            EXPECT_EQ(editor.workerBox->text(), "Попов Дмитрий Александрович");
            EXPECT_EQ(editor.workerId, kPopov) << "the picker closing over the editor keeps the worker";
            editor.quantityBox->setText("30");
            editor.hoursBox->setText("6");
            editor.quantityBoxLeft();
            EXPECT_EQ(editor.basePriceBox->text(), "4,5");
            EXPECT_EQ(editor.finalPriceBox->text(), "4,5");
            EXPECT_EQ(editor.amountBox->text(), "135");

            editor.saveButton->click();
            EXPECT_TRUE(prompter.noMessages());
            ASSERT_TRUE(editor.isVisible()) << "the editor stays for the brigade";
            const qint64 id = value("select max(id) from accounts_dep.smena").toLongLong();
            EXPECT_EQ(editor.recordId, id);
            EXPECT_EQ(editor.recordIdLabel->text(), QString::number(id));
            EXPECT_FALSE(editor.recordGroup->isEnabled());
            EXPECT_FALSE(editor.saveButton->isEnabled());
            for (QWidget* w : std::initializer_list<QWidget*>{editor.brigadeGrid, editor.addMemberButton, editor.removeMemberButton, editor.divideButton})
                EXPECT_TRUE(w->isEnabled());
            EXPECT_EQ(brigadeRows(editor), 0);
            EXPECT_EQ(dataModule->shift1Records.field("id").asInt64(), id) << "the journal shows the new record";
            EXPECT_EQ(todays(kBracketLine), "5:30:0:6");
            EXPECT_EQ(steel(), "722:132");
            EXPECT_EQ(value("select done || '/' || state from mnf_app.app_spec where id = 4"), "30/2");
            EXPECT_EQ(sheet(kPopov, 1, kToday), "6");

            for (int person : {kLebedev, kPopov, kNovikov}) {
                scriptWorkerPick(person);
                editor.addMemberButton->click();
            }
            EXPECT_EQ(brigadeRows(editor), 2) << "the record's own worker is not added";
            EXPECT_EQ(editor.workerBox->text(), "Попов Дмитрий Александрович");
            // A member added by mistake goes again.
            scriptWorkerPick(kSemenov);
            editor.addMemberButton->click();
            ASSERT_TRUE(editor.brigade.locate("s_caption", "Семёнов Артём Дмитриевич"));
            editor.removeMemberButton->click();
            EXPECT_EQ(brigadeRows(editor), 2);
            EXPECT_FALSE(editor.brigade.locate("s_caption", "Семёнов Артём Дмитриевич"));

            editor.divideButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        EXPECT_EQ(shown(journal), "Лебедев Сергей Николаевич:10:6 Новиков Алексей Иванович:10:6 Попов Дмитрий Александрович:10:6 "
                                  "Павлов Роман Юрьевич:2:6");
        EXPECT_EQ(testsupport::cell(journal.recordsGrid, 2, 8), "45,00");
    });
    EXPECT_EQ(todays(kBracketLine), "5:10:0:6 6:10:0:6 7:10:0:6");
    for (int worker : {kPopov, kLebedev, kNovikov})
        EXPECT_EQ(sheet(worker, 1, kToday), "6") << "worker " << worker;
    EXPECT_EQ(value("select count(*) from accounts_dep.person_temp"), "0");
    EXPECT_EQ(steel(), "722:132") << "dividing moves no stock";
}

// "Запись" refuses a record without a worker and more than the line still needs, and writes
// nothing; the remainder itself is taken.
TEST_F(RecordEditorTest, SaveRefusesWithoutWorkerOrAboveTheRemainderAndTakesTheRemainder)
{
    struct Case {
        const char* name;
        int worker;
        const char* quantity;
        QString message; // empty: recorded
        const char* defects = "0";
    };
    const Case cases[] = {
        {"no worker picked", 0, "10", kAllFields},
        {"one more than remains", kPopov, "201", kTooMany},
        {"not a number", kPopov, "1,2,3", QStringLiteral("Неверное число в поле «Кол-во»: 1,2,3")},
        {"half a piece", kPopov, "12,5", QStringLiteral("В поле «Кол-во» должно быть целое число: 12,5")},
        {"blanks only", kPopov, "   ", QStringLiteral("Неверное число в поле «Кол-во»: ")},
        {"half a piece of defects", kPopov, "12", QStringLiteral("Неверное число в поле «Брак»: 1,5"), "1,5"},
        {"the remainder itself", kPopov, "200", QString()},
    };
    withJournal([&](ProductionJournal& journal) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            prompter.clear();
            withNewRecord(journal, [&](WorkRecordEditor& editor) {
                fill(editor, kBracket, kBracketLine, c.worker, QString::fromLatin1(c.quantity), "8",
                     QString::fromLatin1(c.defects));
                prompter.clear();
                editor.saveButton->click();
                if (c.message.isEmpty()) {
                    EXPECT_TRUE(prompter.noMessages());
                    EXPECT_FALSE(editor.saveButton->isEnabled()) << "saved: the brigade state";
                } else {
                    EXPECT_TRUE(prompter.lastIsError(c.message));
                    EXPECT_TRUE(editor.saveButton->isEnabled());
                    EXPECT_EQ(todays(kBracketLine), "");
                }
                editor.exitButton->click();
            });
        }
    });
    EXPECT_EQ(todays(kBracketLine), "5:200:0:8");
    EXPECT_EQ(value("select done || '/' || state from mnf_app.app_spec where id = 4"), "0/2")
        << "the line's counter starts again for the next operation";
    EXPECT_EQ(value("select string_agg(done::text, ' ' order by orderby) from mnf_proc_tech.tp_operation where app_spec_id = 4"),
              "200 0 0 0");
}

// Two lines of the bracket in production, in two orders: the master picks one line, then the
// other, with the mouse and with the keys. The editor shows the line picked last (its remainder,
// its first open operation and rate), and "Запись" records on it, never on the one picked before.
TEST_F(RecordEditorTest, TheRecordLandsOnTheLineShownWhicheverWayItWasPicked)
{
    // Order 2's bracket line copied into a new order, 50 pieces with the cutting done: its first
    // open operation is the second of the process.
    const int other = value(R"sql(
        with doc as (insert into mnf_app.app_doc (id_jur_person, id_person, m_id)
                     select id_jur_person, id_person, m_id from mnf_app.app_doc where id = 2 returning id),
        line as (insert into mnf_app.app_spec (id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price, state)
                 select doc.id, id_ii, 50, id_ral, id_gds, price, cost_price, 2 from mnf_app.app_spec, doc where app_spec.id = 4
                 returning id),
        ops as (insert into mnf_proc_tech.tp_operation (app_spec_id, tp_id, operation_id, cnt, done, orderby)
                select line.id, tp_id, operation_id, 50, case when orderby = 1 then 50 else 0 end, orderby
                from mnf_proc_tech.tp_operation, line where app_spec_id = 4)
        select id from line)sql").toInt();
    const QString secondOperation = value(
        "select ot.s_caption || ':' || replace(trim_scale(o.price)::text, '.', ',') from mnf_proc_tech.tp_operation t"
        " join mnf_operation.operation o on o.id = t.operation_id join mnf_operation.operation_type ot on ot.id = o.id_type"
        " where t.app_spec_id = 4 and t.orderby = 2");
    ASSERT_NE(secondOperation, "Резка:4,5");
    const QString otherOrder = value("select id_app_doc from mnf_app.app_spec where id = " + QString::number(other));

    withJournal([&](ProductionJournal& journal) {
        for (const auto picking : {recordediting::Picking::Mouse, recordediting::Picking::Keys}) {
            SCOPED_TRACE(picking == recordediting::Picking::Mouse ? "mouse" : "keys");
            withNewRecord(journal, [&](WorkRecordEditor& editor) {
                recordediting::chooseLine(editor, kBracket, kBracketLine, picking);
                EXPECT_EQ(editor.quantityBox->text(), "200");
                recordediting::chooseLine(editor, kBracket, other, picking);
                EXPECT_TRUE(editor.orderLineBox->currentText().contains("ЗВП №" + otherOrder + " ")) << "the box shows it";
                EXPECT_EQ(editor.quantityBox->text(), value("select 50 - done from mnf_app.app_spec where id = " + QString::number(other)));
                scriptWorkerPick(kPopov);
                editor.pickWorkerButton->click();
                editor.quantityBox->setText("10");
                editor.hoursBox->setText("2");
                editor.quantityBoxLeft();
                EXPECT_EQ(editor.operationText->text() + ":" + editor.basePriceBox->text(), secondOperation);
                editor.saveButton->click();
                EXPECT_TRUE(prompter.noMessages());
                editor.exitButton->click();
            });
        }
    });
    EXPECT_EQ(todays(kBracketLine), "") << "nothing recorded on the line picked first";
    EXPECT_EQ(todays(other), "5:10:0:2 5:10:0:2");
    EXPECT_EQ(value(QString("select string_agg(done::text, ' ' order by orderby) from mnf_proc_tech.tp_operation"
                            " where app_spec_id = %1").arg(other)),
              "50 20 0 0");
    EXPECT_EQ(value(QString("select count(*) from accounts_dep.smena s join mnf_app.app_spec l on l.id = s.id_doc_item"
                            " where s.id_doc_item = %1 and s.id_doc = l.id_app_doc").arg(other)),
              "2")
        << "recorded against the order of the line shown";
}

// "Выход" (or Esc) after a save keeps the record and drops the brigade that was not divided.
TEST_F(RecordEditorTest, LeavingWithoutDividingKeepsTheRecordAndDropsTheBrigade)
{
    withJournal([&](ProductionJournal& journal) {
        for (const bool byEsc : {false, true}) {
            SCOPED_TRACE(byEsc ? "Esc" : "Выход");
            withNewRecord(journal, [&](WorkRecordEditor& editor) {
                fill(editor, kBracket, kBracketLine, kPopov, "20", "4");
                editor.saveButton->click();
                scriptWorkerPick(kLebedev);
                editor.addMemberButton->click();
                ASSERT_EQ(value("select count(*) from accounts_dep.person_temp"), "1");
                if (byEsc)
                    editor.reject();
                else
                    editor.exitButton->click();
                EXPECT_FALSE(editor.isVisible());
            });
            EXPECT_EQ(value("select count(*) from accounts_dep.person_temp"), "0");
        }
    });
    EXPECT_EQ(todays(kBracketLine), "5:20:0:4 5:20:0:4");
    EXPECT_EQ(sheet(kPopov, 1, kToday), "8");
}

// Change mode writes the worker and the hours, not a changed defect count; both workers' cells are
// right afterwards and the journal stays on the record. A worker saved in add mode before does not
// keep the picker from naming the new one.
TEST_F(RecordEditorTest, ChangeModeWritesWorkerAndHoursAndBothTimeSheetCells)
{
    qint64 id = 0;
    withJournal([&](ProductionJournal& journal) {
        withNewRecord(journal, [&](WorkRecordEditor& editor) {
            fill(editor, kBracket, kBracketLine, kPopov, "5", "2");
            editor.saveButton->click();
            editor.exitButton->click();
        });
        ASSERT_TRUE(dataModule->shift1Records.locate("w_id", kPavlov));
        id = dataModule->shift1Records.field("id").asInt64();
        const int row = dataModule->shift1Records.recNo();
        host.once<WorkRecordEditor>([&](WorkRecordEditor& editor) {
            EXPECT_EQ(editor.windowTitle(), "Изменение данных о позиции (11)");
            EXPECT_EQ(editor.Tag, WorkRecordEditor::kModeChange);
            EXPECT_EQ(editor.recordIdLabel->text(), QString::number(id));
            EXPECT_EQ(editor.workerBox->text(), "Павлов Роман Юрьевич");
            EXPECT_EQ(editor.quantityBox->text(), "2");
            EXPECT_FALSE(editor.quantityBox->isEnabled());
            EXPECT_EQ(editor.hoursBox->text(), "6");
            EXPECT_EQ(editor.basePriceBox->text(), "55");
            EXPECT_EQ(editor.amountBox->text(), "110");
            EXPECT_EQ(editor.operationText->text(), "Сварка");
            EXPECT_FALSE(editor.productBox->isEnabled());
            EXPECT_EQ(editor.productBox->currentText(), "Стеллаж СТ-2000 - 2 шт");
            EXPECT_TRUE(editor.orderLineBox->currentText().startsWith("Заявка № 2 от "));
            scriptWorkerPick(kSemenov);
            editor.pickWorkerButton->click();
            EXPECT_EQ(editor.workerBox->text(), "Семёнов Артём Дмитриевич");
            editor.hoursBox->setText("7");
            editor.defectsBox->setText("1");
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        journal.changeButton->click();
        EXPECT_EQ(dataModule->shift1Records.recNo(), row);
        EXPECT_EQ(testsupport::cell(journal.recordsGrid, row - 1, 0), "Семёнов Артём Дмитриевич");
        EXPECT_TRUE(prompter.noMessages());
        // Back in add mode the lists and boxes are the add mode's again.
        withNewRecord(journal, [&](WorkRecordEditor& editor) {
            EXPECT_TRUE(editor.productBox->isEnabled());
            EXPECT_TRUE(editor.quantityBox->isEnabled());
            EXPECT_EQ(editor.productBox->listDataset(), &editor.productsInProduction);
            editor.exitButton->click();
        });
    });
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', w_id, kol_vo, brak, time) from accounts_dep.smena where id = %1").arg(id)),
              "11:2:0:7");
    EXPECT_EQ(sheet(kPavlov, 1, kToday), "0");
    EXPECT_EQ(sheet(kSemenov, 1, kToday), "7");
}

// A record whose line has left production cannot be saved in change mode: its product box stays
// empty and "Запись" asks for every field.
TEST_F(RecordEditorTest, ChangeModeRefusesARecordWhoseLineIsNoLongerInProduction)
{
    sql("update mnf_app.app_spec set state = 3 where id = 3");
    withJournal([&](ProductionJournal& journal) {
        host.once<WorkRecordEditor>([&](WorkRecordEditor& editor) {
            EXPECT_FALSE(editor.productBox->hasValue());
            editor.hoursBox->setText("1");
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError(kAllFields));
            EXPECT_TRUE(editor.isVisible());
            editor.exitButton->click();
        });
        journal.changeButton->click();
    });
    EXPECT_EQ(value("select concat_ws(':', w_id, time) from accounts_dep.smena where id_doc_item = 3 and data = current_date and smena = 1"),
              "10:6");
}

// The journal with the day's records and the editor in its brigade state, rendered for a person to
// look at (in $VELTRO_SCREENSHOT_DIR, or a temporary folder).
TEST_F(RecordEditorTest, ScreenshotsOfTheJournalAndTheBrigadeEditor)
{
    const QDir dir(qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath()));
    withJournal([&](ProductionJournal& journal) {
        withNewRecord(journal, [&](WorkRecordEditor& editor) {
            fill(editor, kBracket, kBracketLine, kPopov, "30", "6", "1");
            editor.saveButton->click();
            for (int person : {kLebedev, kNovikov}) {
                scriptWorkerPick(person);
                editor.addMemberButton->click();
            }
            EXPECT_TRUE(testsupport::saveScreenshot(&editor, dir.filePath("record-editor-brigade.png")));
            editor.divideButton->click();
        });
        journal.recordsGrid->selectRow(1);
        EXPECT_TRUE(testsupport::saveScreenshot(&journal, dir.filePath("production-journal.png")));
    });
    EXPECT_FALSE(QImage(dir.filePath("record-editor-brigade.png")).isNull());
    EXPECT_FALSE(QImage(dir.filePath("production-journal.png")).isNull());
}

} // namespace
} // namespace journaltest

// The production journal as a shift master, a clerk and the economist drive it: today's records on
// opening, each shift's records of another date (overtime included), weekends, an accepted record
// that is not opened, and the rights of the login names.
#include "JournalFixture.h"
#include "ui/Session.h"
#include "production/ProductionOrderLines.h"
#include "platform/ui/StyleManager.h"
#include "support/Screenshot.h"

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <tuple>

namespace journaltest {
namespace {

const QDate kToday = QDate::currentDate();

bool bold(QWidget* w)
{
    return w->font().bold();
}
// The button's background as shown (its left margin holds no text).
bool green(QWidget* w)
{
    const QColor shown = w->grab().toImage().pixelColor(1, w->height() / 2);
    return shown.green() > shown.red() + 40 && shown.green() > shown.blue() + 40;
}

// The largest difference in lightness between the button's background and its caption.
int captionContrast(QWidget* w)
{
    const QImage image = w->grab().toImage();
    const int back = image.pixelColor(1, w->height() / 2).lightness();
    int most = 0;
    for (int x = w->height(); x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            most = std::max(most, std::abs(image.pixelColor(x, y).lightness() - back));
    return most;
}

// In the dark look every shift button reads, the chosen one and those not chosen, also those
// chosen before in a light look.
TEST_F(JournalTest, ShiftButtonsReadInTheDarkLook)
{
    withJournal([&](ProductionJournal& journal) { QTest::mouseClick(journal.shift2Radio, Qt::LeftButton); });
    ASSERT_TRUE(platform::ui::StyleManager::apply(QStringLiteral("Windows10 Dark")));
    withJournal([&](ProductionJournal& journal) {
        QTest::mouseClick(journal.shift2Radio, Qt::LeftButton);
        QTest::mouseClick(journal.shift3Radio, Qt::LeftButton);
        ASSERT_TRUE(journal.shift3Radio->isChecked());
        for (QRadioButton* b : {journal.shift1Radio, journal.shift2Radio, journal.shift3Radio, journal.overtimeRadio})
            EXPECT_GT(captionContrast(b), 120) << b->text().toStdString();
        if (!testsupport::screenshotDir().isEmpty()) {
            EXPECT_TRUE(testsupport::saveScreenshot(&journal, testsupport::screenshotDir() + "/journal-windows10-dark.png"));
        }
    });
    platform::ui::StyleManager::apply(platform::ui::StyleManager::kDefaultStyle);
}

TEST_F(JournalTest, OpensOnTodayAndEachShiftShowsItsRecordsOfTheDateChosen)
{
    withJournal([&](ProductionJournal& journal) {
        EXPECT_EQ(journal.windowTitle(), "Производство (45)");
        EXPECT_EQ(journal.journalDate->date(), kToday);
        EXPECT_EQ(journal.weekendCheck->isChecked(), kToday.dayOfWeek() >= 6);
        const QStringList titles{"Фамилия И.О.", "Марка изделия", "Операция", "Вид", "Цвет", "Часы", "Кол-во", "Брак",
                                 "Итого (р.)", "Премия (%)", "OK", "Заведен", "№ ЗВП"};
        ASSERT_EQ(journal.recordsGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(journal.recordsGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_TRUE(journal.recordsGrid->isColumnHidden(9)) << "the bonus column is there but not shown";

        // Today, shift 1: Павлов welded 2 racks in 6 hours at 55.
        EXPECT_TRUE(journal.shift1Radio->isChecked());
        EXPECT_TRUE(bold(journal.shift1Radio) && green(journal.shift1Radio));
        EXPECT_EQ(shown(journal), "Павлов Роман Юрьевич:2:6");
        const QStringList row{"Павлов Роман Юрьевич", "Стеллаж СТ-2000", "Сварка", "Заготовки", "RAL 3005", "6", "2", "0",
                              "110,00", "0", "no", kToday.toString("dd.MM.yyyy"), "2"};
        for (int c = 0; c < row.size(); ++c)
            EXPECT_EQ(testsupport::cell(journal.recordsGrid, 0, c), row[c]) << "column " << c;

        struct Step {
            QRadioButton* shift;
            int shiftNo;
            QDate date;
            const char* records;
        };
        const Step steps[] = {
            {journal.overtimeRadio, 4, kToday, "Степанов Виктор Павлович:1:2"},
            {journal.overtimeRadio, 4, kToday.addDays(-2), ""},
            {journal.shift1Radio, 1, kToday.addDays(-2), "Лебедев Сергей Николаевич:8:8 Попов Дмитрий Александрович:12:8"},
            {journal.shift2Radio, 2, kToday.addDays(-2), ""},
            {journal.shift2Radio, 2, kToday.addDays(-8), "Павлов Роман Юрьевич:4:6"},
            {journal.shift3Radio, 3, kToday.addDays(-8), ""},
            {journal.shift1Radio, 1, kToday.addDays(-1), "Степанов Виктор Павлович:5:8"},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(QStringLiteral("shift %1, %2").arg(s.shiftNo).arg(s.date.toString("dd.MM.yyyy")).toStdString());
            s.shift->click();
            journal.journalDate->setDate(s.date);
            EXPECT_EQ(ui::session().shift, s.shiftNo);
            EXPECT_EQ(shown(journal), QString::fromUtf8(s.records));
            for (QRadioButton* b : {journal.shift1Radio, journal.shift2Radio, journal.shift3Radio, journal.overtimeRadio}) {
                EXPECT_EQ(bold(b), b == s.shift);
                EXPECT_EQ(green(b), b == s.shift);
            }
        }
        // All four lists follow the date, not only the one shown.
        for (platform::db::Dataset* list : {&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords})
            EXPECT_EQ(list->param("data").toDisplay(), kToday.addDays(-1).toString("dd.MM.yyyy"));

        // Weekends: a Sunday and a Saturday are "Выходной", a Monday is not.
        const QDate sunday = kToday.addDays(7 - kToday.dayOfWeek());
        for (const auto& [date, weekend] : {std::pair{sunday, true}, {sunday.addDays(-1), true}, {sunday.addDays(1), false}}) {
            journal.journalDate->setDate(date);
            EXPECT_EQ(journal.weekendCheck->isChecked(), weekend) << date.toString("dddd").toStdString();
        }

        // "Обновить" reads the lists of the date shown again.
        journal.journalDate->setDate(kToday);
        sql("insert into accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, id_doc, id_doc_item) "
            "values (current_date, 1, 11, 14, 16, 55, 1, 0, 3, 'no', 2, 3)");
        journal.refreshButton->click();
        EXPECT_EQ(shown(journal), "Павлов Роман Юрьевич:2:6 Семёнов Артём Дмитриевич:1:3");
    });
}

// The master enters yesterday's records: the journal keeps the date chosen while its record
// editor comes and goes (each new record starts on it), and starts on today when opened again
// from the menu, with the shift kept.
TEST_F(JournalTest, KeepsTheDateChosenBetweenRecordsAndStartsOnTodayWhenOpenedAgain)
{
    const QDate yesterday = kToday.addDays(-1);
    login("master", "master1", [&](MainWindow& main) {
        host.once<ProductionJournal>([&](ProductionJournal& journal) {
            journal.overtimeRadio->click();
            journal.journalDate->setDate(yesterday);
            for (const char* quantity : {"10", "5"}) {
                withNewRecord(journal, [&](WorkRecordEditor& editor) {
                    EXPECT_EQ(editor.workDate->date(), yesterday);
                    fill(editor, kBracket, kBracketLine, kPopov, quantity, "2");
                    editor.saveButton->click();
                    editor.exitButton->click();
                });
                EXPECT_EQ(journal.journalDate->date(), yesterday);
            }
            EXPECT_EQ(shown(journal), "Попов Дмитрий Александрович:10:2 Попов Дмитрий Александрович:5:2");
            journal.exitButton->click();
        });
        main.journalCommand->trigger();
        host.once<ProductionJournal>([&](ProductionJournal& journal) {
            EXPECT_EQ(journal.journalDate->date(), kToday);
            EXPECT_EQ(ui::session().shift, 4);
            EXPECT_EQ(shown(journal), "Степанов Виктор Павлович:1:2");
            journal.exitButton->click();
        });
        main.journalCommand->trigger();
    });
    EXPECT_EQ(value("select string_agg(kol_vo || '@' || (data = current_date - 1), ' ' order by id) from accounts_dep.smena"
                    " where id_doc_item = 4"),
              "10@true 5@true");
}

// A record is listed whatever its line's paint or its operation: today's welding of the rack
// with the operation's type gone shows no operation, and with the line unpainted no colour.
TEST_F(JournalTest, RecordWithoutOperationTypeOrPaintIsListed)
{
    sql("update mnf_operation.operation set id_type = null where id = 16");
    withJournal([&](ProductionJournal& journal) {
        EXPECT_EQ(shown(journal), "Павлов Роман Юрьевич:2:6");
        EXPECT_EQ(testsupport::cell(journal.recordsGrid, 0, 2), "") << "no operation";
        EXPECT_EQ(testsupport::cell(journal.recordsGrid, 0, 4), "RAL 3005");

        sql("update mnf_app.app_spec set id_ral = 0 where id = 3");
        journal.refreshButton->click(); // "Обновить"
        EXPECT_EQ(shown(journal), "Павлов Роман Юрьевич:2:6");
        EXPECT_EQ(testsupport::cell(journal.recordsGrid, 0, 4), "") << "no colour";
    });
}

// Records taken into finished goods ("ok") are listed but not opened: neither "Изменить" nor a
// double click shows the editor, and nothing changes.
TEST_F(JournalTest, ChangeOnAnAcceptedRecordOpensNothing)
{
    const QString before = value("select string_agg(concat_ws(':', w_id, kol_vo, time, vvod), ' ' order by id) from accounts_dep.smena");
    withJournal([&](ProductionJournal& journal) {
        journal.journalDate->setDate(kToday.addDays(-20));
        ASSERT_EQ(shown(journal), "Попов Дмитрий Александрович:60:8");
        EXPECT_EQ(testsupport::cell(journal.recordsGrid, 0, 10), "ok");
        journal.changeButton->click();
        journal.recordsGrid->doubleClickRow(0);
        EXPECT_EQ(host.shows<WorkRecordEditor>(), 0);
        EXPECT_EQ(shown(journal), "Попов Дмитрий Александрович:60:8");
    });
    EXPECT_EQ(value("select string_agg(concat_ws(':', w_id, kol_vo, time, vvod), ' ' order by id) from accounts_dep.smena"), before);
    EXPECT_TRUE(prompter.noMessages());
}

// A clerk sees the journal of any date and shift but adds and changes nothing; the economist stays
// on the date and shift shown at opening.
TEST_F(JournalTest, ClerkAndEconomistAsTheirRightsSay)
{
    struct Case {
        const char* login;
        const char* password;
        bool choosesDateAndShift;
    };
    for (const Case& c : {Case{"clerk_a", "clerk1", true}, Case{"econom", "econom1", false}}) {
        SCOPED_TRACE(c.login);
        TearDown();
        SetUp();
        withJournal(
            [&](ProductionJournal& journal) {
                EXPECT_FALSE(journal.addButton->isEnabled());
                EXPECT_FALSE(journal.changeButton->isEnabled());
                EXPECT_EQ(journal.journalDate->date(), kToday);
                EXPECT_EQ(shown(journal), "Павлов Роман Юрьевич:2:6");
                for (QWidget* w : std::initializer_list<QWidget*>{journal.shift1Radio, journal.shift2Radio, journal.shift3Radio,
                                                                  journal.overtimeRadio, journal.weekendCheck, journal.refreshButton,
                                                                  journal.recordsGrid, journal.journalDate})
                    EXPECT_EQ(w->isEnabled(), c.choosesDateAndShift) << w->metaObject()->className();
                journal.recordsGrid->doubleClickRow(0);
                EXPECT_EQ(host.shows<WorkRecordEditor>(), 0);
            },
            QString::fromLatin1(c.login), QString::fromLatin1(c.password));
    }
}

// "Заявки" opens the production orders with "Очистить работы". On the rack's line (cutting done:
// 20 x 12 of tube taken; welding 8 of 20) it asks first and does nothing on No; on Yes the line's
// five records are gone, the 240 of tube is back in stock and reserve, every cell they filled is 0,
// the line and its operations start again and the list shows it. A line received into finished
// goods keeps its works without a question.
TEST_F(JournalTest, OrdersFromTheJournalClearALinesWorksAfterAQuestion)
{
    const QString question = QStringLiteral(
        "Очистить работы по строке? Все записи о работах по ней будут удалены, материал вернётся на склад и в резерв.");
    auto rack = [&] {
        return value("select concat_ws(' ', as1.done || ':' || as1.state, "
                     "(select string_agg(done::text, ',' order by orderby) from mnf_proc_tech.tp_operation where app_spec_id = 3), "
                     "(select count(*) from accounts_dep.smena where id_doc_item = 3), "
                     "(select trim_scale(count) || ':' || trim_scale(reserve) from stk_stocks.stock where id_ii = 3)) "
                     "from mnf_app.app_spec as1 where as1.id = 3");
    };
    auto received = [&] {
        return value("select concat_ws(' ', (select count(*) from accounts_dep.smena where id_doc_item = 1), "
                     "(select done || ':' || state from mnf_app.app_spec where id = 1))");
    };
    ASSERT_EQ(rack(), "8:2 20,8,0,0,0 5 60:0");
    const QString receivedBefore = received();
    withJournal([&](ProductionJournal& journal) {
        host.once<ProductionOrderLines>([&](ProductionOrderLines& orders) {
            EXPECT_FALSE(orders.clearWorksButton->isHidden());
            ASSERT_TRUE(orders.orderLines.active());
            ASSERT_TRUE(orders.orderLines.locate("id", 1));
            orders.clearWorksButton->click();
            EXPECT_TRUE(prompter.noMessages());

            ASSERT_TRUE(orders.orderLines.locate("id", 3));
            prompter.answerNo(question);
            orders.clearWorksButton->click();
            EXPECT_EQ(rack(), "8:2 20,8,0,0,0 5 60:0");
            prompter.answerYes(question);
            orders.clearWorksButton->click();
            EXPECT_TRUE(prompter.lastIs(platform::ui::MessageKind::QuestionWarning, "Запрос", question));
            EXPECT_EQ(prompter.count(), 2);
            EXPECT_EQ(orders.orderLines.field("id").asInt(), 3) << "the list is read again on the line";
            EXPECT_EQ(orders.orderLines.field("done").asInt(), 0);
            orders.exitButton->click();
        });
        journal.ordersButton->click();
        EXPECT_TRUE(productionOrderLines->clearWorksButton->isHidden());
        EXPECT_FALSE(productionOrderLines->orderLines.active());
        EXPECT_EQ(shown(journal), "") << "today's record of the rack is gone from the journal";
    });
    EXPECT_EQ(rack(), "0:2 0,0,0,0,0 0 300:240");
    EXPECT_EQ(received(), receivedBefore);
    for (auto [worker, shift, day] : {std::tuple{kPopov, 1, kToday.addDays(-2)}, std::tuple{kLebedev, 1, kToday.addDays(-2)},
                                      std::tuple{kStepanov, 1, kToday.addDays(-1)}, std::tuple{kPavlov, 1, kToday},
                                      std::tuple{kStepanov, 4, kToday}})
        EXPECT_EQ(sheet(worker, shift, day), "0") << worker << " in shift " << shift << " on " << day.toString().toStdString();
}

} // namespace
} // namespace journaltest

// The main window: its menu, "Очистить базу", and errors shown while the window stays open.
#include "support/AppFixture.h"

#include "app/MainWindow.h"
#include "app/LoginWindow.h"

#include "platform/ui/StyleManager.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace testsupport;

namespace {

// Turns a menu's actions into captions that can be compared: a separator becomes "-" and every '&'
// is removed. So "&Справочники" compares as "Справочники", and the expected lists need no
// accelerator marks.
QStringList captions(const QList<QAction*>& actions)
{
    QStringList result;
    for (QAction* a : actions)
        result << (a->isSeparator() ? QStringLiteral("-") : QString(a->text()).remove(u'&'));
    return result;
}

// The underlined letters of a menu's captions ("" for a caption without one).
QStringList accelerators(const QList<QAction*>& actions)
{
    // section(u'&', 1) takes the text after the first '&' up to any next one, and left(1) takes
    // its first character. That character is lowercased, so "С" and "с" count as the same letter.
    // For example, "&Склады" gives "с", and a caption with no '&' gives "". Separators are
    // skipped, so the list lines up with the non-separator captions only.
    QStringList result;
    for (QAction* a : actions)
        if (!a->isSeparator())
            result << a->text().section(u'&', 1).left(1).toLower();
    return result;
}

// The tests use the DemoAppTest fixture's login window, main window, host, prompter and query
// helpers.
class MainWindowTest : public DemoAppTest {
protected:
    // Logs in as the built-in account and runs body while the main window is shown.
    void inMainWindow(std::function<void(MainWindow&)> body)
    {
        // The handler is set up before the click that shows the main window. Closing the window
        // with mrCancel after body lets that click return.
        host.once<MainWindow>([&](MainWindow& f) {
            body(f);
            f.closeModal(platform::ui::mrCancel);
        });
        // Runs the login window's activation work first, as when it is shown, before the built-in
        // account logs in.
        loginWindowScreen->activateForm();
        loginWindowScreen->logInButton->click();
        // Fails when login never reached the main window, since body would then not have run and
        // its checks would pass unnoticed. The ASSERT leaves only inMainWindow, not the calling
        // test.
        ASSERT_EQ(host.shows<MainWindow>(), 1);
    }

    // Rows of every working table, and of a few reference tables that must survive.
    QString workingRows()
    {
        // One sum of thirteen counts, read as text: "0" only when every listed table is empty.
        return value("select (select count(*) from mnf_app.app_doc) + (select count(*) from mnf_app.app_spec)"
                     " + (select count(*) from mnf_proc_tech.tp_operation) + (select count(*) from accounts_dep.smena)"
                     " + (select count(*) from accounts_dep.h_tabel) + (select count(*) from accounts_dep.person_temp)"
                     " + (select count(*) from stk_stocks.stock) + (select count(*) from stk_stocks.stock_in)"
                     " + (select count(*) from stk_stocks.spec_in) + (select count(*) from stk_stocks.spec_out)"
                     " + (select count(*) from stk_purchase.purchase_doc) + (select count(*) from stk_purchase.purchase_spec)"
                     " + (select count(*) from stk_ledger.ledger)");
    }
    QString referenceRows()
    {
        // The four counts are joined with '/' rather than added, so a table losing rows cannot
        // hide behind another gaining them. The result reads like "12/40/3/7".
        return value("select (select count(*) from cmn_contractor.person) || '/' ||"
                     " (select count(*) from cmn_inventory_items.inventory_items) || '/' ||"
                     " (select count(*) from mnf_proc_tech.proc_tech) || '/' || (select count(*) from mnf_operation.operation)");
    }
};

// Checks the menus as built, without logging in: the captions in their order, separators as "-",
// and the window title.
TEST_F(MainWindowTest, MenuAsDesigned)
{
    EXPECT_EQ(captions(mainWindowScreen->menuBar->actions()),
              QStringList({"Справочники", "Снабжение", "Склады", "Производство", "Маркетинг", "База", "Выход"}));
    EXPECT_EQ(captions(mainWindowScreen->referenceMenu->actions()),
              QStringList({"Подразделения", "Персонал", "Должности", "Роли", "Контрагенты", "-", "Вид номенклатуры",
                           "ТМЦ", "Операции", "Техпроцессы", "-", "Администрарование"}));
    EXPECT_EQ(captions(mainWindowScreen->purchasingMenu->actions()), QStringList({"Потребность", "Закупка"}));
    EXPECT_EQ(captions(mainWindowScreen->warehousesMenu->actions()), QStringList({"Склад сырья и заготовок", "Склад ГП и заготовок"}));
    EXPECT_EQ(captions(mainWindowScreen->productionMenu->actions()), QStringList({"Номенклатура", "Заявки", "Табель", "Табель учёта рабочего времени",
                                                         "Сдельная оплата"}));
    EXPECT_EQ(captions(mainWindowScreen->marketingMenu->actions()), QStringList({"Заявки"}));
    EXPECT_EQ(captions(mainWindowScreen->databaseMenu->actions()), QStringList({"Пользователи", "Очистить базу", "Проверка остатков"}));
    EXPECT_EQ(mainWindowScreen->windowTitle(), "VELTRO.ERP");
}

// Every caption underlines a letter, different within its menu (Alt and the letter on the bar).
TEST_F(MainWindowTest, EveryMenuCaptionHasItsOwnAccelerator)
{
    // The bar's own captions form the first menu, then each top action's dropdown. "Выход" has no
    // dropdown and adds none.
    std::vector<QList<QAction*>> menus{mainWindowScreen->menuBar->actions()};
    for (QAction* top : mainWindowScreen->menuBar->actions())
        if (top->menu())
            menus.push_back(top->menu()->actions());
    for (const auto& menu : menus) {
        const QStringList letters = accelerators(menu);
        for (int i = 0; i < letters.size(); ++i) {
            // An empty letter is a caption with no '&'; the message lists the menu's captions
            // joined by '|'.
            EXPECT_FALSE(letters[i].isEmpty()) << captions(menu).join('|').toStdString();
            // A letter found more than once in the same menu would make Alt plus that letter
            // ambiguous.
            EXPECT_EQ(letters.count(letters[i]), 1) << letters.join(',').toStdString();
        }
    }
    // captions() strips '&', so the raw text is read here to check that the first menu's
    // accelerator is its first letter.
    EXPECT_EQ(mainWindowScreen->referenceMenu->menuAction()->text(), "&Справочники");
}

// Alt pressed and let go alone highlights the menu bar's first menu, in the dark look as in any other.
TEST_F(MainWindowTest, AltAloneHighlightsTheMenuBar)
{
    // The dark style is set before the window opens and the default is put back at the end.
    // EXPECTs do not abort, so the reset runs even when they fail.
    platform::ui::StyleManager::apply(QStringLiteral("Windows10 Dark"));
    inMainWindow([](MainWindow& f) {
        EXPECT_EQ(f.menuBar->activeAction(), nullptr);
        // The keys go where a real keystroke would: to the focused widget, or to the window when
        // nothing has focus.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &f;
        // The press reports Alt as held and the release reports no modifier, as a real Alt key
        // does.
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
        EXPECT_EQ(f.menuBar->activeAction(), f.referenceMenu->menuAction());
    });
    platform::ui::StyleManager::apply(platform::ui::StyleManager::kDefaultStyle);
}

// Every command of every menu has its screen: none is greyed out for the built-in account.
TEST_F(MainWindowTest, EveryCommandIsEnabled)
{
    // A top action without a menu, such as "Выход", is checked for being enabled and then skipped.
    // Separators inside menus are not commands.
    inMainWindow([](MainWindow& main) {
        for (QAction* top : main.menuBar->actions()) {
            EXPECT_TRUE(top->isEnabled()) << top->text().toStdString();
            if (!top->menu())
                continue;
            for (QAction* command : top->menu()->actions()) {
                if (!command->isSeparator()) {
                    EXPECT_TRUE(command->isEnabled()) << top->text().toStdString() << " / " << command->text().toStdString();
                }
            }
        }
    });
}

TEST_F(MainWindowTest, ClearBaseEmptiesTheWorkingTablesOnlyOnYes)
{
    // Adds a brigade row built from the first work record, so person_temp is not empty. With no
    // smena row nothing is inserted, and the per-table check below fails.
    sql("insert into accounts_dep.person_temp (id_smena, id_person) select id, w_id from accounts_dep.smena limit 1");
    const QString working = workingRows();
    const QString reference = referenceRows();
    // Starting from a non-zero total makes the clearing observable.
    ASSERT_NE(working, "0");
    // Each of these tables must hold rows of its own, so the final "0" shows that every one of
    // them was emptied, not just that the sum fell.
    for (const char* table : {"mnf_app.app_spec", "accounts_dep.smena", "accounts_dep.h_tabel", "stk_stocks.stock",
                                 "stk_purchase.purchase_spec", "mnf_proc_tech.tp_operation", "accounts_dep.person_temp",
                                 "stk_ledger.ledger"})
        ASSERT_NE(value(QString("select count(*) from ") + table), "0") << table;

    inMainWindow([&](MainWindow& f) {
        prompter.answerEnter(); // "Нет" is the default button: Enter empties nothing
        f.clearDatabaseCommand->trigger();
        EXPECT_EQ(workingRows(), working);
        EXPECT_EQ(prompter.lastDefault(), platform::ui::Answer::No);

        prompter.answerNo();
        f.clearDatabaseCommand->trigger();
        EXPECT_EQ(workingRows(), working);
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::QuestionWarning);
        EXPECT_EQ(prompter.last().title, "Запрос");

        prompter.answerYes();
        f.clearDatabaseCommand->trigger();
        // Yes empties every working table, while the reference tables keep their counts.
        EXPECT_EQ(workingRows(), "0");
        EXPECT_EQ(referenceRows(), reference);
        EXPECT_EQ(prompter.count(), 3); // the question each time, nothing else
    });
}

TEST_F(MainWindowTest, ServerErrorInAHandlerIsShownAndTheWindowStaysOpen)
{
    // Without this server function the clearing fails on the server, so the handler's error path
    // runs.
    sql("drop function truncate_tables(text)");
    inMainWindow([&](MainWindow& f) {
        prompter.answerYes();
        f.clearDatabaseCommand->trigger();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        EXPECT_EQ(prompter.last().title, "Ошибка");
        // The message carries the server's text, which names the missing function.
        EXPECT_TRUE(prompter.last().text.contains("truncate_tables")) << prompter.last().text.toStdString();
        EXPECT_TRUE(f.isVisible());
    });
    // The failed clearing left rows in the working tables.
    EXPECT_NE(workingRows(), "0");
}

TEST_F(MainWindowTest, ExitClosesTheWindowAndEndsTheProgram)
{
    inMainWindow([&](MainWindow& f) {
        f.exitCommand->trigger();
        EXPECT_FALSE(f.isVisible());
    });
    // Exit asks the program to end exactly once.
    EXPECT_EQ(terminations(), 1);
}

} // namespace

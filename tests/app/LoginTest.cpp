// Start-up and login: command-line forms, the service code, trimming, rights by login name,
// connection failure, and Esc on the main window.
#include "ui/Session.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "platform/db/Command.h"
#include "production/ProductionJournal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace testsupport;

namespace {

class LoginTest : public DemoAppTest {
protected:
    // Logs in with the texts typed into the login window; returns the main window's caption as
    // it was while the main window was shown ("" when it was not shown).
    QString login(const QString& name, const QString& password, std::function<void(MainWindow&)> inMain = {})
    {
        QString caption;
        host.on<MainWindow>([&](MainWindow& f) {
            caption = f.windowTitle();
            if (inMain)
                inMain(f);
            f.closeModal(platform::ui::mrCancel);
        });
        loginWindowScreen->deactivateForm(); // the user comes back to the login window
        loginWindowScreen->activateForm();
        loginWindowScreen->loginBox->setText(name);
        loginWindowScreen->passwordBox->setText(password);
        loginWindowScreen->logInButton->click();
        return caption;
    }
    QString currentUser() { return platform::db::scalar(dataModule->connection, "select current_user").toString(); }
};

TEST_F(LoginTest, CommandLineDecidesTheConnectionAndTheCaption)
{
    const QString socket = clusterSocketDir();
    struct Case {
        QStringList args;
        QString service; // the data source the test sets up, if any
        QString caption;
        QString label3;
    };
    const std::vector<Case> cases = {
        {{}, "veltro_erp_dev", "VELTRO.ERP (Data Source: veltro_erp_dev)", ""},
        {{"svc_one"}, "svc_one", "VELTRO.ERP (Data Source: svc_one)", ""},
        {{socket, db->name()}, "", QString("VELTRO.ERP (сервер: %1, БД: %2)").arg(socket, db->name()),
         QString("Сервер: %1, БД: %2").arg(socket, db->name())},
        {{socket, db->name(), "ignored"}, "", QString("VELTRO.ERP (сервер: %1, БД: %2)").arg(socket, db->name()),
         QString("Сервер: %1, БД: %2").arg(socket, db->name())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        LoginWindow::arguments = c.args;
        if (!c.service.isEmpty())
            db->installService(c.service);
        loginWindowScreen->placeLabel->clear();
        EXPECT_EQ(login("", "4682"), c.caption);
        EXPECT_EQ(loginWindowScreen->placeLabel->text(), c.label3);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(currentUser(), "sys");
    }
    // The driver form's text as the login builds it.
    EXPECT_TRUE(dataModule->connection.settings().render().startsWith(
        QString("DRIVER={PostgreSQL UNICODE};DATABASE=%1;SERVER=%2;PORT=5432;UID=sys;PWD=brumvex;SSLmode=allow;")
            .arg(db->name(), socket)));
}

TEST_F(LoginTest, TwoArgumentsWithOneEmptyFallBackToAnEmptyDataSource)
{
    LoginWindow::arguments = {QString(), db->name()};
    EXPECT_EQ(login("", "4682"), ""); // the main window is not shown
    EXPECT_TRUE(prompter.lastIsError("Подключение к БД отсутсвует (Data Source: )"));
    EXPECT_GE(terminations(), 1);
}

TEST_F(LoginTest, EnterInTheUntouchedWindowLogsInAsTheBuiltInAccount)
{
    bool shown = false;
    host.once<MainWindow>([&](MainWindow& f) {
        shown = true;
        f.closeModal(platform::ui::mrCancel);
    });
    loginWindowScreen->show(); // visible from its creation, as at start-up
    loginWindowScreen->activateForm();
    EXPECT_TRUE(loginWindowScreen->logInButton->isDefault());
    pressKey(loginWindowScreen, Qt::Key_Return);
    EXPECT_TRUE(shown);
    EXPECT_EQ(ui::session().login, "sys");
    EXPECT_EQ(ui::session().password, "brumvex");
    EXPECT_EQ(ui::session().shift, 1);
    EXPECT_EQ(currentUser(), "sys");
    EXPECT_EQ(terminations(), 1); // closing the main window ends the program
}

TEST_F(LoginTest, ServiceCodeAndTrimming)
{
    // The service code with blanks still counts; the login name is trimmed before lookup and connection.
    login("  whoever  ", "  4682  ");
    EXPECT_EQ(ui::session().login, "sys");
    EXPECT_EQ(currentUser(), "sys");

    login("  master ", " master1 ");
    EXPECT_EQ(ui::session().login, "master");
    EXPECT_EQ(ui::session().password, "master1");
    EXPECT_EQ(currentUser(), "master");
    EXPECT_EQ(QString::number(ui::session().userId), value("select id from adm_user.users where s_name = 'master'"));
    EXPECT_EQ(QString::number(ui::session().personId), value("select id_person from adm_user.users where s_name = 'master'"));
    EXPECT_EQ(mainWindowScreen->windowTitle(), "VELTRO.ERP (Data Source: veltro_erp_dev)");
}

// A password the server refuses (the service code followed by more is an ordinary password) and
// a name it does not know: told in Russian, and the login window stays for another try.
TEST_F(LoginTest, WrongNameOrPasswordLeavesTheWindowOpen)
{
    LoginWindow::arguments = {clusterSocketDir(), db->name()};
    struct Case {
        QString login, password;
    };
    for (const Case& c : std::vector<Case>{{"master", "4682x"}, {"nobody", "secret"}}) {
        SCOPED_TRACE(c.login.toStdString());
        EXPECT_EQ(login(c.login, c.password), "");
        EXPECT_TRUE(prompter.lastIsError("Неверное имя пользователя или пароль."));
        EXPECT_EQ(ui::session().login, c.login);
        EXPECT_EQ(ui::session().password, c.password);
        EXPECT_EQ(host.shows<MainWindow>(), 0);
        EXPECT_EQ(terminations(), 0);
        EXPECT_EQ(loginWindowScreen->passwordBox->text(), "") << "the password is typed again";
    }
    EXPECT_EQ(ui::session().userId, 0);
    EXPECT_EQ(ui::session().personId, 0);
}

// Only a server that cannot be reached ends the program.
TEST_F(LoginTest, UnreachableServerEndsTheProgram)
{
    LoginWindow::arguments = {clusterSocketDir() + "/none", db->name()};
    EXPECT_EQ(login("master", "master1"), "");
    EXPECT_TRUE(prompter.lastIsError(
        QString("Подключение к БД отсутсвует (сервер: %1/none, БД: %2)").arg(clusterSocketDir(), db->name())));
    EXPECT_EQ(terminations(), 1);
}

// At the keyboard: typing the name clears the service code, a wrong password is told, the right
// one logs in; the main window's status bar says who and where.
TEST_F(LoginTest, WrongPasswordThenTheRightOneLogsIn)
{
    LoginWindow::arguments = {clusterSocketDir(), db->name()};
    QString status;
    host.once<MainWindow>([&](MainWindow& f) {
        status = f.sessionLabel->text();
        f.closeModal(platform::ui::mrCancel);
    });
    loginWindowScreen->show();
    loginWindowScreen->activateForm();
    QTest::keyClicks(loginWindowScreen->loginBox, "master");
    EXPECT_EQ(loginWindowScreen->passwordBox->text(), "") << "the service code goes once a name is typed";
    QTest::keyClicks(loginWindowScreen->passwordBox, "master2");
    QTest::keyClick(loginWindowScreen->passwordBox, Qt::Key_Return);
    EXPECT_TRUE(prompter.lastIsError("Неверное имя пользователя или пароль."));
    EXPECT_TRUE(loginWindowScreen->isVisible());
    EXPECT_EQ(terminations(), 0);

    QTest::keyClicks(loginWindowScreen->passwordBox, "master1");
    QTest::keyClick(loginWindowScreen->passwordBox, Qt::Key_Return);
    EXPECT_EQ(host.shows<MainWindow>(), 1);
    EXPECT_EQ(currentUser(), "master");
    EXPECT_EQ(prompter.count(), 1);
    EXPECT_EQ(status, QString("Пользователь: master (Кузнецов И.П.); сервер: %1, БД: %2").arg(clusterSocketDir(), db->name()));
}

TEST_F(LoginTest, RightsByLoginName)
{
    sql("DO $$ BEGIN IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = 'Clerk_a') THEN "
        "CREATE ROLE \"Clerk_a\" LOGIN PASSWORD 'clerk1' IN ROLE veltro_users; END IF; END $$");
    struct Case {
        QString login, password;
        bool full, journal;
    };
    const std::vector<Case> cases = {
        {"master", "master1", true, true},
        {"clerk_a", "clerk1", false, true},
        {"Clerk_a", "clerk1", true, true},
        {"econom", "econom1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login.toStdString());
        // Rights are applied once per run: every case starts from a freshly created program.
        TearDown();
        SetUp();
        bool menuEnabled = false;
        login(c.login, c.password, [&](MainWindow& f) {
            menuEnabled = f.referenceMenu->isEnabled() && f.referenceMenu->menuAction()->isEnabled();
            host.once<ProductionJournal>([&](ProductionJournal& journal) {
                EXPECT_EQ(journal.addButton->isEnabled(), c.full);
                EXPECT_EQ(journal.changeButton->isEnabled(), c.full);
                for (QWidget* w : std::initializer_list<QWidget*>{journal.shift1Radio, journal.overtimeRadio, journal.weekendCheck,
                                                                  journal.refreshButton, journal.recordsGrid, journal.journalDate})
                    EXPECT_EQ(w->isEnabled(), c.journal);
                journal.exitButton->click();
            });
            f.journalCommand->trigger();
        });
        EXPECT_EQ(currentUser(), c.login);
        EXPECT_EQ(menuEnabled, c.full);
    }
}

TEST_F(LoginTest, SmenaListsHideNothingAfterLogin)
{
    login("", "4682");
    for (auto* smena : {&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords})
        EXPECT_EQ(smena->param("OK").toDisplay(), "ta");
}

TEST_F(LoginTest, EscOnTheMainWindowEndsTheProgram)
{
    host.once<MainWindow>([&](MainWindow& f) { pressKey(&f, Qt::Key_Escape); });
    loginWindowScreen->activateForm();
    loginWindowScreen->logInButton->click();
    EXPECT_EQ(host.shows<MainWindow>(), 1);
    EXPECT_FALSE(mainWindowScreen->isVisible());
    EXPECT_FALSE(loginWindowScreen->isVisible());
    EXPECT_EQ(terminations(), 1);
}

TEST_F(LoginTest, CancelEndsTheProgram)
{
    loginWindowScreen->cancelButton->click();
    EXPECT_EQ(terminations(), 1);
    EXPECT_EQ(host.totalShows(), 0);
}

} // namespace

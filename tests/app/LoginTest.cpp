// Start-up and login: command-line forms, the service code, trimming, rights by login name,
// connection failure, and Esc on the main window.
#include "ui/Session.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include "app/Unit1.h"
#include "app/Unit23.h"
#include "data/Unit6.h"
#include "platform/db/Command.h"
#include "production/Unit45.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

using namespace testsupport;

namespace {

class LoginTest : public DemoAppTest {
protected:
    // Logs in with the texts typed into the login window; returns the main window's caption as
    // it was while the main window was shown ("" when it was not shown).
    QString login(const QString& name, const QString& password, std::function<void(TForm1&)> inMain = {})
    {
        QString caption;
        host.on<TForm1>([&](TForm1& f) {
            caption = f.windowTitle();
            if (inMain)
                inMain(f);
            f.closeModal(platform::ui::mrCancel);
        });
        Form23->deactivateForm(); // the user comes back to the login window
        Form23->activateForm();
        Form23->Edit1->setText(name);
        Form23->Edit2->setText(password);
        Form23->Button1->click();
        return caption;
    }
    QString currentUser() { return platform::db::scalar(DataModule6->ADO_DB, "select current_user").toString(); }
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
        TForm23::Arguments = c.args;
        if (!c.service.isEmpty())
            db->installService(c.service);
        Form23->Label3->clear();
        EXPECT_EQ(login("", "4682"), c.caption);
        EXPECT_EQ(Form23->Label3->text(), c.label3);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(currentUser(), "sys");
    }
    // The driver form's text as the login builds it.
    EXPECT_TRUE(DataModule6->ADO_DB.settings().render().startsWith(
        QString("DRIVER={PostgreSQL UNICODE};DATABASE=%1;SERVER=%2;PORT=5432;UID=sys;PWD=brumvex;SSLmode=allow;")
            .arg(db->name(), socket)));
}

TEST_F(LoginTest, TwoArgumentsWithOneEmptyFallBackToAnEmptyDataSource)
{
    TForm23::Arguments = {QString(), db->name()};
    EXPECT_EQ(login("", "4682"), ""); // the main window is not shown
    EXPECT_TRUE(prompter.lastIsError("Подключение к БД отсутсвует (Data Source: )"));
    EXPECT_GE(terminations(), 1);
}

TEST_F(LoginTest, EnterInTheUntouchedWindowLogsInAsTheBuiltInAccount)
{
    bool shown = false;
    host.once<TForm1>([&](TForm1& f) {
        shown = true;
        f.closeModal(platform::ui::mrCancel);
    });
    Form23->show(); // visible from its creation, as at start-up
    Form23->activateForm();
    EXPECT_TRUE(Form23->Button1->isDefault());
    pressKey(Form23, Qt::Key_Return);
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
    EXPECT_EQ(Form1->windowTitle(), "VELTRO.ERP (Data Source: veltro_erp_dev)");
}

// A password the server refuses (the service code followed by more is an ordinary password) and
// a name it does not know: told in Russian, and the login window stays for another try.
TEST_F(LoginTest, WrongNameOrPasswordLeavesTheWindowOpen)
{
    TForm23::Arguments = {clusterSocketDir(), db->name()};
    struct Case {
        QString login, password;
    };
    for (const Case& c : std::vector<Case>{{"master", "4682x"}, {"nobody", "secret"}}) {
        SCOPED_TRACE(c.login.toStdString());
        EXPECT_EQ(login(c.login, c.password), "");
        EXPECT_TRUE(prompter.lastIsError("Неверное имя пользователя или пароль."));
        EXPECT_EQ(ui::session().login, c.login);
        EXPECT_EQ(ui::session().password, c.password);
        EXPECT_EQ(host.shows<TForm1>(), 0);
        EXPECT_EQ(terminations(), 0);
        EXPECT_EQ(Form23->Edit2->text(), "") << "the password is typed again";
    }
    EXPECT_EQ(ui::session().userId, 0);
    EXPECT_EQ(ui::session().personId, 0);
}

// Only a server that cannot be reached ends the program.
TEST_F(LoginTest, UnreachableServerEndsTheProgram)
{
    TForm23::Arguments = {clusterSocketDir() + "/none", db->name()};
    EXPECT_EQ(login("master", "master1"), "");
    EXPECT_TRUE(prompter.lastIsError(
        QString("Подключение к БД отсутсвует (сервер: %1/none, БД: %2)").arg(clusterSocketDir(), db->name())));
    EXPECT_EQ(terminations(), 1);
}

// At the keyboard: typing the name clears the service code, a wrong password is told, the right
// one logs in; the main window's status bar says who and where.
TEST_F(LoginTest, WrongPasswordThenTheRightOneLogsIn)
{
    TForm23::Arguments = {clusterSocketDir(), db->name()};
    QString status;
    host.once<TForm1>([&](TForm1& f) {
        status = f.SessionLabel->text();
        f.closeModal(platform::ui::mrCancel);
    });
    Form23->show();
    Form23->activateForm();
    QTest::keyClicks(Form23->Edit1, "master");
    EXPECT_EQ(Form23->Edit2->text(), "") << "the service code goes once a name is typed";
    QTest::keyClicks(Form23->Edit2, "master2");
    QTest::keyClick(Form23->Edit2, Qt::Key_Return);
    EXPECT_TRUE(prompter.lastIsError("Неверное имя пользователя или пароль."));
    EXPECT_TRUE(Form23->isVisible());
    EXPECT_EQ(terminations(), 0);

    QTest::keyClicks(Form23->Edit2, "master1");
    QTest::keyClick(Form23->Edit2, Qt::Key_Return);
    EXPECT_EQ(host.shows<TForm1>(), 1);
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
        login(c.login, c.password, [&](TForm1& f) {
            menuEnabled = f.N2->isEnabled() && f.N2->menuAction()->isEnabled();
            host.once<TForm45>([&](TForm45& journal) {
                EXPECT_EQ(journal.Button1->isEnabled(), c.full);
                EXPECT_EQ(journal.Button2->isEnabled(), c.full);
                for (QWidget* w : std::initializer_list<QWidget*>{journal.RadioButton1, journal.RadioButton4, journal.CBox1,
                                                                  journal.Button8, journal.DBGrid2, journal.DateT})
                    EXPECT_EQ(w->isEnabled(), c.journal);
                journal.Button4->click();
            });
            f.N27->trigger();
        });
        EXPECT_EQ(currentUser(), c.login);
        EXPECT_EQ(menuEnabled, c.full);
    }
}

TEST_F(LoginTest, SmenaListsHideNothingAfterLogin)
{
    login("", "4682");
    for (auto* smena : {&DataModule6->Smena1, &DataModule6->Smena2, &DataModule6->Smena3, &DataModule6->Smena4})
        EXPECT_EQ(smena->param("OK").toDisplay(), "ta");
}

TEST_F(LoginTest, EscOnTheMainWindowEndsTheProgram)
{
    host.once<TForm1>([&](TForm1& f) { pressKey(&f, Qt::Key_Escape); });
    Form23->activateForm();
    Form23->Button1->click();
    EXPECT_EQ(host.shows<TForm1>(), 1);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(Form23->isVisible());
    EXPECT_EQ(terminations(), 1);
}

TEST_F(LoginTest, CancelEndsTheProgram)
{
    Form23->Button2->click();
    EXPECT_EQ(terminations(), 1);
    EXPECT_EQ(host.totalShows(), 0);
}

} // namespace

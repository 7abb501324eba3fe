// "Пользователи": an administrator adds a login, moves it to another group, gives it a new
// password and disables it, each written on the server (the role, its group, its user row);
// other groups find the command disabled and the server functions refused.
#include "support/AppFixture.h"
#include "support/DropDown.h"
#include "support/UserActions.h"

#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "platform/db/Error.h"
#include "reference/UsersScreen.h"

#include <QCoreApplication>
#include <QTest>

using namespace testsupport;

namespace {

class UsersScreenTest : public DemoAppTest {
protected:
    // The tag joins the process id with a per-process counter, for example pid 4242 and the second
    // test give "vu4242_2" and the admin "vu4242_2_boss". Parallel test processes and successive
    // tests therefore never share a role name.
    void SetUp() override
    {
        DemoAppTest::SetUp();
        static int made = 0;
        tag = QStringLiteral("vu%1_%2").arg(QCoreApplication::applicationPid()).arg(++made);
        admin = tag + QStringLiteral("_boss");
        clerk = tag + QStringLiteral("_new");
        // The admin is a member of veltro_administrator, which the screen's command and the server
        // functions require.
        sql(QStringLiteral("create role %1 login password 'boss pw' in role veltro_administrator").arg(admin));
    }
    // Roles are the cluster's: dropped again (a role with live sessions may be dropped).
    void TearDown() override
    {
        // "if exists" covers tests that never create the clerk; nothing is dropped when there is
        // no database handle.
        if (db)
            sql(QStringLiteral("drop role if exists %1; drop role if exists %2").arg(clerk, admin));
        DemoAppTest::TearDown();
    }

    // The login's groups among the program's, and whether the server lets it in.
    QString serverRole(const QString& name) const
    {
        // Gives rolcanlogin as text, a space, then the role's groups comma-joined in name order,
        // for example "true veltro_clerk". coalesce turns a role with no groups into a trailing
        // empty list instead of null.
        return value(QStringLiteral("select r.rolcanlogin::text || ' ' || coalesce((select string_agg(g.rolname, ',' order by g.rolname) "
                                    "from pg_auth_members m join pg_roles g on g.oid = m.roleid where m.member = r.oid), '') "
                                    "from pg_roles r where r.rolname = '%1'").arg(name));
    }
    QString userRow(const QString& name) const
    {
        // Caption, person id or "-" when it is null, and the active flag, for example "Лебедев
        // Сергей Николаевич 6 true".
        return value(QStringLiteral("select s_caption || ' ' || coalesce(id_person::text, '-') || ' ' || b_active::text "
                                    "from adm_user.users where s_name = '%1'").arg(name));
    }
    bool logsIn(const QString& name, const QString& password) const
    {
        // Tries a fresh connection under the given name and password; any std::exception counts as
        // the server refusing the login.
        try {
            platform::db::Connection connection;
            connection.open(db->settings(name, password));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    // Clicks the centre of the login's first-column cell, so the selection changes through the
    // view as it does for a user. A missing login is a non-fatal failure.
    static void selectRow(platform::ui::Grid* grid, const QString& login)
    {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (cell(grid, row, 0) == login) {
                QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(row, 0)).center());
                return;
            }
        }
        ADD_FAILURE() << "no row of " << login.toStdString();
    }
    static QString rowOf(platform::ui::Grid* grid, const QString& login)
    {
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            if (cell(grid, row, 0) == login)
                return QStringList{cell(grid, row, 1), cell(grid, row, 2), cell(grid, row, 3)}.join(QStringLiteral(" | "));
        }
        return QStringLiteral("<none>");
    }

    QString tag, admin, clerk;
};

TEST_F(UsersScreenTest, AnAdministratorAddsMovesResetsAndDisablesALogin)
{
    // The quote and semicolon must reach the server unchanged; the later logsIn with this password
    // confirms it.
    const QString password = QStringLiteral("pa's w0rd;");
    login(admin, QStringLiteral("boss pw"), [&](MainWindow& main) {
        ASSERT_TRUE(main.usersCommand->isEnabled());
        // Handlers are registered before the trigger at the end of the login callback. Each one
        // runs when its modal screen or card shows, inside the click that opens it.
        host.once<UsersScreen>([&](UsersScreen& screen) {
            EXPECT_EQ(rowOf(screen.usersGrid, "master"), "Мастер | Кузнецов Игорь Петрович | разрешён");
            EXPECT_EQ(rowOf(screen.usersGrid, "econom"), "Экономист | Волкова Наталья Андреевна | разрешён");

            // A new clerk for a person: the passwords typed differ first, and nothing is written.
            host.once<UserCard>([&](UserCard& card) {
                QTest::keyClicks(card.loginBox, clerk);
                QTest::keyClicks(card.passwordBox, password);
                // The confirmation differs by a trailing "x", which must bring the mismatch
                // message and write nothing.
                QTest::keyClicks(card.passwordAgainBox, password + "x");
                clickInDropDown(card.groupBox, dropDownRow(card.groupBox, QStringLiteral("Клерк")));
                clickInDropDown(card.personBox, dropDownRow(card.personBox, QStringLiteral("Лебедев Сергей Николаевич")));
                QTest::mouseClick(card.saveButton, Qt::LeftButton);
                EXPECT_TRUE(prompter.lastIsError(QStringLiteral("Пароли не совпадают.")));
                // No role was created, so the rejected save wrote nothing to the server.
                EXPECT_EQ(value(QStringLiteral("select count(*) from pg_roles where rolname = '%1'").arg(clerk)), "0");
                QTest::keyClicks(card.passwordAgainBox, password);
                QTest::mouseClick(card.saveButton, Qt::LeftButton);
            });
            QTest::mouseClick(screen.addButton, Qt::LeftButton);
            EXPECT_EQ(serverRole(clerk), "true veltro_clerk");
            EXPECT_EQ(userRow(clerk), "Лебедев Сергей Николаевич 6 true");
            EXPECT_TRUE(logsIn(clerk, password));
            EXPECT_EQ(rowOf(screen.usersGrid, clerk), "Клерк | Лебедев Сергей Николаевич | разрешён");
            // After adding, the dataset's current row is the new login.
            EXPECT_EQ(screen.users.field("s_name").asString(), clerk) << "the new login is the current row";

            // Moved to the economists, chosen with the keys.
            selectRow(screen.usersGrid, QStringLiteral("master"));
            selectRow(screen.usersGrid, clerk);
            host.once<UserCard>([&](UserCard& card) {
                EXPECT_EQ(card.loginBox->text(), clerk);
                EXPECT_EQ(card.groupBox->currentText(), "Клерк");
                // When a login's group is changed, the card hides the password box; when a
                // password is reset, it hides the group box.
                EXPECT_FALSE(card.passwordBox->isVisible());
                chooseInDropDownWithKeys(card.groupBox, dropDownRow(card.groupBox, QStringLiteral("Экономист")));
                QTest::mouseClick(card.saveButton, Qt::LeftButton);
            });
            QTest::mouseClick(screen.groupButton, Qt::LeftButton);
            EXPECT_EQ(serverRole(clerk), "true veltro_economist");

            // A new password: the old one no longer logs in.
            host.once<UserCard>([&](UserCard& card) {
                EXPECT_FALSE(card.groupBox->isVisible());
                QTest::keyClicks(card.passwordBox, "fresh 2");
                QTest::keyClicks(card.passwordAgainBox, "fresh 2");
                // Return in the confirmation box saves the card without the save button.
                QTest::keyClick(card.passwordAgainBox, Qt::Key_Return);
            });
            QTest::mouseClick(screen.passwordButton, Qt::LeftButton);
            EXPECT_TRUE(logsIn(clerk, "fresh 2"));
            EXPECT_FALSE(logsIn(clerk, password));

            // Disabled: the server refuses its login; the user row stays, closed.
            prompter.answerYes(QStringLiteral("Отключить логин «%1»? Он больше не сможет войти в программу; новый "
                                              "пароль включит его снова.").arg(clerk));
            QTest::mouseClick(screen.disableButton, Qt::LeftButton);
            // Disabling clears rolcanlogin but keeps the group membership.
            EXPECT_EQ(serverRole(clerk), "false veltro_economist");
            EXPECT_EQ(userRow(clerk), "Лебедев Сергей Николаевич 6 false");
            EXPECT_FALSE(logsIn(clerk, "fresh 2"));
            EXPECT_EQ(rowOf(screen.usersGrid, clerk), "Экономист | Лебедев Сергей Николаевич | отключён");
            QTest::mouseClick(screen.exitButton, Qt::LeftButton);
        });
        main.usersCommand->trigger();
    });
}

// A login of another group finds "Пользователи" disabled, and the server refuses the functions
// to it (and the service code's functions to everybody but administrators), writing nothing.
TEST_F(UsersScreenTest, OtherGroupsCannotManageLogins)
{
    // master is not an administrator, so the command is disabled in its main window.
    login("master", "master1", [&](MainWindow& main) { EXPECT_FALSE(main.usersCommand->isEnabled()); });
    const char* statements[] = {
        "select adm_user.add_login($$%1$$, 'x', 'veltro_administrator', null)",
        "select adm_user.move_login('econom', 'veltro_administrator')",
        "select adm_user.reset_password('master', 'x')",
        "select adm_user.disable_login('master')",
        "select adm_user.set_login_group('econom', 'veltro_administrator')",
        "select adm_user.program_login('econom')",
        "select adm_user.login_group('veltro_master')",
        "insert into adm_user.users (s_name) values ($$%1$$)",
    };
    // A snapshot taken before the attempts, to show afterwards that no role or group changed.
    const QString before = serverRole("master") + serverRole("econom");
    // Each non-administrator login runs every statement on its own connection.
    for (const auto& [name, password] : {std::pair{"master", "master1"}, {"clerk_a", "clerk1"}, {"econom", "econom1"}}) {
        platform::db::Connection connection;
        connection.open(db->settings(name, password));
        for (const char* statement : statements) {
            SCOPED_TRACE(std::string(name) + ": " + statement);
            try {
                // %1 becomes the clerk's tag inside $$ quotes; the statements without %1 run
                // unchanged.
                connection.exec(QString::fromLatin1(statement).arg(clerk).toStdString());
                ADD_FAILURE() << "allowed";
            } catch (const platform::db::DbError& e) {
                // 42501 is PostgreSQL's insufficient_privilege, so any other error, such as a
                // syntax or missing-object error, fails this expectation.
                EXPECT_EQ(e.sqlState(), "42501") << e.message().toStdString();
            }
        }
    }
    EXPECT_EQ(serverRole("master") + serverRole("econom"), before);
    EXPECT_EQ(value(QStringLiteral("select count(*) from pg_roles where rolname = '%1'").arg(clerk)), "0");
}

// The functions touch only the program's logins: not a superuser, not a group, not the service account.
TEST_F(UsersScreenTest, TheFunctionsChangeOnlyTheProgramsLogins)
{
    platform::db::Connection connection;
    // An administrator is connected, so only the functions' own limits on targets can refuse these
    // calls.
    connection.open(db->settings(admin, "boss pw"));
    for (const char* statement : {"select adm_user.reset_password('postgres', 'x')", "select adm_user.disable_login('sys')",
                                  "select adm_user.move_login('veltro_master', 'veltro_administrator')",
                                  "select adm_user.add_login('master', 'x', 'veltro_clerk', null)",
                                  "select adm_user.add_login('pg_x', 'x', 'veltro_clerk', null)",
                                  "select adm_user.move_login('econom', 'veltro_login')"}) {
        SCOPED_TRACE(statement);
        // Any DbError is accepted here, as the refusal may come from any check inside the
        // function.
        EXPECT_THROW(connection.exec(statement), platform::db::DbError);
    }
    EXPECT_EQ(serverRole("sys"), "true veltro_administrator");
    EXPECT_EQ(serverRole("econom"), "true veltro_economist");
}

} // namespace

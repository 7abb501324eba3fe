// Hostile input into the two boxes of the login window: a name or password with a quote, SQL,
// Cyrillic, 300 characters or only blanks is a failed login with the program's Russian message,
// never an SQL error, and nothing in the database changes. A failed login ends the program, so
// each case starts afresh.
#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "support/AppFixture.h"

#include <ostream>

namespace {

struct Case {
    const char* name;
    QString login;
    QString password;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const QString kLong(300, QChar(u'Ж'));

const Case kCases[] = {
    {"QuoteInTheName", QStringLiteral("O'Brien"), QStringLiteral("x")},
    {"SqlInTheName", QStringLiteral("'; drop table adm_user.users; --"), QStringLiteral("x")},
    {"CyrillicInTheName", QStringLiteral("Ёлка «Звезда» №5"), QStringLiteral("x")},
    {"LongName", kLong, QStringLiteral("x")},
    {"QuoteInThePassword", QStringLiteral("master"), QStringLiteral("O'Brien")},
    {"SqlInThePassword", QStringLiteral("master"), QStringLiteral("' or '1'='1")},
    {"CyrillicInThePassword", QStringLiteral("master"), QStringLiteral("Ёлка «Звезда» №5")},
    {"LongPassword", QStringLiteral("master"), kLong},
    {"BlanksForThePassword", QStringLiteral("master"), QStringLiteral("   ")},
};

class HostileLoginTest : public testsupport::DemoAppTest, public ::testing::WithParamInterface<Case> {};

TEST_P(HostileLoginTest, IsAFailedLoginThatChangesNothing)
{
    const Case& c = GetParam();
    const QString tables = QStringLiteral(
        "select md5(string_agg(t, '|' order by t)) from (select u::text as t from adm_user.users u "
        "union all select p::text from cmn_contractor.person p union all select r::text from adm_role.roles r) rows");
    const QString before = value(tables);
    host.on<MainWindow>([](MainWindow& main) {
        ADD_FAILURE() << "the main window was shown";
        main.closeModal(platform::ui::mrCancel);
    });
    loginWindowScreen->deactivateForm();
    loginWindowScreen->activateForm();
    loginWindowScreen->loginBox->setText(c.login);
    loginWindowScreen->passwordBox->setText(c.password);
    loginWindowScreen->logInButton->click();
    ASSERT_EQ(prompter.count(), 1) << testsupport::describeMessage(prompter.messages().front());
    // The server refuses the name or the password: the login window stays for another try.
    EXPECT_TRUE(prompter.lastIsError("Неверное имя пользователя или пароль."));
    EXPECT_EQ(terminations(), 0);
    EXPECT_EQ(value(tables), before);
}

INSTANTIATE_TEST_SUITE_P(Boxes, HostileLoginTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

/*
 * Sets up and tears down each screen test. SetUp points the configuration folder at a private
 * temporary directory, builds the database with the content the subclass asks for, resets the
 * session to the built-in administrator and creates the screens. TearDown destroys the screens
 * before it drops the database. login types into the login window and relies on a one-shot handler
 * for the main window to run the test's body.
 */
#include "support/AppFixture.h"

#include "app/Startup.h"
#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "ui/Session.h"

#include <QTest>

namespace testsupport {

void AppTest::SetUp()
{
    ASSERT_TRUE(config_.isValid());
    // Configuration read through this variable then lands in config_, so no test sees another
    // test's files.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    db = std::make_unique<TestDatabase>(content());
    db->installService();
    LoginWindow::arguments.clear();
    // The screens work as for the built-in account logged in (an administrator); a test that
    // logs in replaces it.
    ui::session() = {};
    ui::session().login = QStringLiteral("sys");
    ui::session().groups = QStringList{QStringLiteral("veltro_administrator")};
    if (createScreensInSetUp()) {
        ASSERT_TRUE(createScreens()) << "the design-time connection did not open";
    }
}

void AppTest::TearDown()
{
    // The screens are destroyed while the database they were built against still exists.
    destroyScreens();
    db.reset();
}

void AppTest::login(const QString& name, const QString& password, const std::function<void(MainWindow&)>& inMain)
{
    bool shown = false;
    host.once<MainWindow>([&](MainWindow& main) {
        shown = true;
        inMain(main);
        main.closeModal(platform::ui::mrCancel);
    });
    loginWindowScreen->deactivateForm();
    loginWindowScreen->activateForm();
    loginWindowScreen->loginBox->clear();
    QTest::keyClicks(loginWindowScreen->loginBox, name);
    loginWindowScreen->passwordBox->clear();
    QTest::keyClicks(loginWindowScreen->passwordBox, password);
    QTest::mouseClick(loginWindowScreen->logInButton, Qt::LeftButton);
    // Only the handler sets shown, so a wrong name or password, which never opens the main window,
    // fails here.
    ASSERT_TRUE(shown) << "logged in";
}

} // namespace testsupport

#include "support/AppFixture.h"

#include "app/Startup.h"
#include "app/Unit1.h"
#include "app/Unit23.h"
#include "ui/Session.h"

#include <QTest>

namespace testsupport {

void AppTest::SetUp()
{
    ASSERT_TRUE(config_.isValid());
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    db = std::make_unique<TestDatabase>(content());
    db->installService();
    TForm23::Arguments.clear();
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
    destroyScreens();
    db.reset();
}

void AppTest::login(const QString& name, const QString& password, const std::function<void(TForm1&)>& inMain)
{
    bool shown = false;
    host.once<TForm1>([&](TForm1& main) {
        shown = true;
        inMain(main);
        main.closeModal(platform::ui::mrCancel);
    });
    Form23->deactivateForm();
    Form23->activateForm();
    Form23->Edit1->clear();
    QTest::keyClicks(Form23->Edit1, name);
    Form23->Edit2->clear();
    QTest::keyClicks(Form23->Edit2, password);
    QTest::mouseClick(Form23->Button1, Qt::LeftButton);
    ASSERT_TRUE(shown) << "logged in";
}

} // namespace testsupport

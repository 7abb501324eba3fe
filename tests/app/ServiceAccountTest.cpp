// The service code's account with only what the program needs before login (as a plant's
// install creates it): the login window still passes the version gate and finds the user, and
// the user's own login then works with the user's rights.
#include "ui/Session.h"
#include "support/AppFixture.h"

#include "app/BuildStamp.h"
#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "platform/db/Error.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"

#include <QTest>

using namespace testsupport;

namespace {

class ServiceAccountTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        DemoAppTest::SetUp();
        // The group roles are the cluster's, and there the service account is an administrator: in
        // this database the administrators get what the login group gets, so the service account
        // has exactly the login group's rights here. The stamp is old: the gate raises it.
        sql("update public.grants set administrator = login; select public.apply_grants(); update public.ver set d = 20000101, t = 0");
    }
};

TEST_F(ServiceAccountTest, TheLoginWindowWorksWithTheServiceAccountInTheLoginGroupOnly)
{
    {
        platform::db::Connection service;
        service.open(db->settings());
        EXPECT_THROW(service.exec("select count(*) from cmn_contractor.person"), platform::db::DbError)
            << "the service account reads no plant data here";
    }
    bool shown = false;
    host.once<MainWindow>([&](MainWindow& main) {
        shown = true;
        EXPECT_EQ(ui::session().userId, 1);
        EXPECT_EQ(ui::session().personId, 2);
        EXPECT_EQ(ui::session().groups, QStringList{"veltro_master"});
        EXPECT_TRUE(main.referenceMenu->menuAction()->isEnabled());
        // The journal and its production orders open over the user's own connection.
        host.once<ProductionJournal>([&](ProductionJournal& journal) {
            host.once<ProductionOrderLines>([&](ProductionOrderLines& orders) {
                EXPECT_GT(orders.orderLines.recordCount(), 0);
                QTest::mouseClick(orders.exitButton, Qt::LeftButton);
            });
            QTest::mouseClick(journal.ordersButton, Qt::LeftButton);
        });
        main.journalCommand->trigger();
        main.closeModal(platform::ui::mrCancel);
    });
    loginWindowScreen->deactivateForm();
    loginWindowScreen->activateForm(); // the version gate, over the service account's connection
    EXPECT_EQ(value("select d::text || ' ' || t::text from public.ver"),
              QStringLiteral("%1 %2").arg(currentBuildStamp().date).arg(currentBuildStamp().time));
    EXPECT_TRUE(prompter.noMessages());
    loginWindowScreen->loginBox->clear();
    QTest::keyClicks(loginWindowScreen->loginBox, "master");
    loginWindowScreen->passwordBox->clear();
    QTest::keyClicks(loginWindowScreen->passwordBox, "master1");
    QTest::mouseClick(loginWindowScreen->logInButton, Qt::LeftButton);
    EXPECT_TRUE(shown) << "logged in";
    EXPECT_EQ(terminations(), 1) << "the program ends with the main window, as always";
}

} // namespace

// The version gate: the build stamp, raising the stamp in ver, refusing an older client.
#include "support/AppFixture.h"
#include "support/Workstation.h"

#include "app/BuildStamp.h"
#include "app/VersionGate.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "platform/ui/Application.h"

#include <QTest>

using namespace testsupport;

namespace {

// The date becomes yyyymmdd and the time becomes seconds since midnight, so 16:33:58 gives
// 16*3600+33*60+58 = 59638. An empty or unreadable date falls back to 19000101, and an empty time
// falls back to 0.
TEST(BuildStampTest, ComputedFromTheCompilersTexts)
{
    struct Case {
        const char* date;
        const char* time;
        int expectedDate;
        int expectedTime;
    };
    const Case cases[] = {
        {"Oct 18 2023", "16:33:58", 20231018, 59638},
        {"Jan  5 2024", "00:00:00", 20240105, 0},
        {"Dec 31 2026", "23:59:59", 20261231, 86399},
        {"", "", 19000101, 0},
        {"??? ?? ????", "12:00:00", 19000101, 43200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        const BuildStamp stamp = computeBuildStamp(c.date, c.time);
        EXPECT_EQ(stamp.date, c.expectedDate);
        EXPECT_EQ(stamp.time, c.expectedTime);
    }
}

class VersionGateTest : public AppTest {
protected:
    // The override is cleared before the base teardown, so later tests see the real build stamp.
    void TearDown() override
    {
        clearBuildStampOverride();
        AppTest::TearDown();
    }
    // Updates every row of ver.
    void setVer(int d, int t) { sql(QString("update ver set d = %1, t = %2").arg(d).arg(t)); }
    // Returns "d/t/delim", for example "20231018/59638/.".
    QString ver() { return value("select d || '/' || t || '/' || delim from ver"); }
};

TEST_F(VersionGateTest, NewerClientRaisesTheStampAndShowsItInTheCaption)
{
    overrideBuildStamp({20231018, 59638});
    // The database's time, 59000, is below the client's 59638 on the same date, so the client
    // counts as newer.
    setVer(20231018, 59000);
    loginWindowScreen->activateForm();
    EXPECT_EQ(ver(), "20231018/59638/.");
    EXPECT_EQ(loginWindowScreen->windowTitle(), "Авторизация (build: 20231018.59638)");
    EXPECT_EQ(dataModule->decimalSeparator, ".");
    EXPECT_TRUE(prompter.noMessages());
    EXPECT_EQ(terminations(), 0);
}

TEST_F(VersionGateTest, EqualStampChangesNothingButReadsTheSeparator)
{
    overrideBuildStamp({20231018, 59638});
    setVer(20231018, 59638);
    sql("update ver set delim = ','");
    app::checkVersion();
    EXPECT_EQ(ver(), "20231018/59638/,");
    EXPECT_EQ(dataModule->decimalSeparator, ",");
    // With "," read from ver, "12.5" goes to the database as "12,5".
    EXPECT_EQ(dataModule->toDbDecimal("12.5"), "12,5");
    EXPECT_TRUE(prompter.noMessages());
    EXPECT_EQ(terminations(), 0);
}

TEST_F(VersionGateTest, OlderClientIsRefusedAndEndsEvenWhileTheMessageIsOpen)
{
    overrideBuildStamp({20231018, 59638});
    struct Case {
        int d, t;
    };
    // One case is a day newer with time 0, the other is the same day one second newer; both must
    // count as newer than the client.
    for (const Case c : {Case{20231019, 0}, Case{20231018, 59639}}) {
        SCOPED_TRACE(c.t);
        setVer(c.d, c.t);
        // Stopping the timer first means that being active inside the message callback shows it
        // was started before the message.
        loginWindowScreen->endTimer->stop();
        int ended = 0;
        // A local handler counts terminations; it is replaced at the end of the loop because it
        // captures ended.
        platform::ui::Application::setTerminateHandler([&] { ++ended; });
        bool timerRunningUnderMessage = false;
        prompter.onMessage([&](const platform::ui::Message&) {
            timerRunningUnderMessage = loginWindowScreen->endTimer->isActive() && loginWindowScreen->endTimer->interval() == 5500;
        });
        app::checkVersion();
        // The callback captures locals, so it is cleared before they go out of scope.
        prompter.onMessage(nullptr);
        EXPECT_TRUE(prompter.lastIsError("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
        EXPECT_TRUE(timerRunningUnderMessage);
        EXPECT_EQ(ended, 1);
        EXPECT_EQ(ver(), QString("%1/%2/.").arg(c.d).arg(c.t)); // the stamp never goes down

        // The termination timer ends the program by itself, whether or not the message was answered.
        platform::ui::Application::setTerminateHandler([&] { ++ended; });
        // endProgram is the timer's action, called directly to show it terminates without the
        // message being answered.
        loginWindowScreen->endProgram();
        EXPECT_EQ(ended, 2);
        // Puts back a handler that counts into the fixture, which the other tests read through
        // terminations().
        platform::ui::Application::setTerminateHandler([this] { ++ui.terminateCalls; });
    }
}

TEST_F(VersionGateTest, MainWindowRunsTheGateEveryThirtySeconds)
{
    EXPECT_TRUE(app::versionTimer().isActive());
    EXPECT_EQ(app::versionTimer().interval(), 30000);
    overrideBuildStamp({20300101, 1});
    // start(1) fires the next round almost at once; the 2030 stamp is newer than ver, so the gate
    // raises it.
    app::versionTimer().start(1); // its next round at once
    EXPECT_TRUE(QTest::qWaitFor([&] { return ver() == "20300101/1/."; }, 5000));
    // Restores the 30-second round for later tests.
    app::versionTimer().start(30000);
}

// A newer client started at another workstation writes its stamp: this one hears of it at once
// and is refused, without waiting for its 30-second round.
TEST_F(VersionGateTest, NewerStampWrittenElsewhereRefusesThisClientAtOnce)
{
    overrideBuildStamp({20231018, 59638});
    setVer(20231018, 59638);
    loginWindowScreen->activateForm();
    ASSERT_TRUE(prompter.noMessages());
    testsupport::OtherWorkstation other(*db);
    other.connection().exec("update ver set d = 20231019, t = 1");
    // One second is far less than the 30-second round, so the refusal must come from hearing of
    // the other workstation's write.
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminations() == 1; }, 1000));
    EXPECT_TRUE(prompter.lastIsError("Версия программы не соответсвует БД! Запустите программу через 5 мин."));
    EXPECT_EQ(ver(), "20231019/1/.") << "the newer stamp stays";
}

} // namespace

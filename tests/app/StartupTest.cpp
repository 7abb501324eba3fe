// Program start: the style file, the style applied before any window, each screen created once.
#include "support/AppFixture.h"

#include "app/Startup.h"
#include "app/StyleFile.h"
#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "platform/ui/Application.h"
#include "platform/ui/StyleManager.h"
#include "orders/OrderList.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <QTemporaryDir>
#include <map>

using namespace testsupport;

namespace {

// A missing or unreadable file yields the marker "<missing>" instead of empty bytes, so an absent
// file never matches an expected empty content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Truncate drops any longer content left from an earlier case; the ASSERT ends only this helper,
// and the calling test still records the failure.
void writeAll(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// readStyleFile returns the file's first line, but when the file is missing or that line is empty
// it returns "Windows" and rewrites the whole file as "Windows\r\n". For example, "\r\nSky\r\n"
// loses its "Sky" line, while "Sky\r\nignored\r\n" and "Glow" with no line end are left byte for
// byte.
TEST(StyleFileTest, MissingOrEmptyFirstLineIsRewrittenWithWindows)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t_style.txt");
    struct Case {
        const char* name;
        // nullopt stands for no file at all, as distinct from an empty one.
        std::optional<QByteArray> content;
        QString style;
        QByteArray after;
    };
    const Case cases[] = {
        {"missing", std::nullopt, "Windows", "Windows\r\n"},
        {"empty", QByteArray(""), "Windows", "Windows\r\n"},
        {"empty first line", QByteArray("\r\nSky\r\n"), "Windows", "Windows\r\n"},
        {"a style", QByteArray("Sky\r\nignored\r\n"), "Sky", "Sky\r\nignored\r\n"},
        {"no line end", QByteArray("Glow"), "Glow", "Glow"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case may have left a rewritten file behind, so each case starts with none.
        QFile::remove(path);
        if (c.content)
            writeAll(path, *c.content);
        EXPECT_EQ(readStyleFile(path), c.style);
        EXPECT_EQ(readAll(path), c.after);
    }
}

// Screens are not made in SetUp, so each test calls startProgram itself and can watch which
// windows start-up creates.
class StartupTest : public AppTest {
protected:
    bool createScreensInSetUp() const override { return false; }
};

// Notes the active style and the window colour when the first top-level window is shown.
class FirstWindowWatch : public QObject {
public:
    QString window;
    QString style;
    QColor colour;

protected:
    // Only the first Show of a top-level widget is recorded, because the isEmpty guard stops later
    // windows from overwriting it. Returning false lets every event go on to its normal handler.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && window.isEmpty() && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow()) {
            window = QString::fromLatin1(watched->metaObject()->className());
            style = platform::ui::StyleManager::activeStyle();
            colour = QApplication::palette().color(QPalette::Window);
        }
        return false;
    }
};

// How many windows of each screen class there are (a screen's objectName is its number, "Form45").
std::map<QString, int> screenCounts()
{
    // Static, so it is compiled once; the anchors keep a name like "Form45x" or a plain child
    // widget from counting.
    static const QRegularExpression screenNumber(QStringLiteral("^Form\\d+$"));
    std::map<QString, int> counts;
    // allWidgets also includes hidden widgets, so the counts show which screens were created, not
    // which were shown.
    for (QWidget* widget : QApplication::allWidgets()) {
        const QString name = QString::fromLatin1(widget->metaObject()->className());
        if (screenNumber.match(widget->objectName()).hasMatch())
            ++counts[name];
    }
    return counts;
}

TEST_F(StartupTest, StyleFromTheFileIsAppliedBeforeAnyWindowAndTheScreensAreMadeOnceWhenFirstNeeded)
{
    // Written before startProgram, so start-up reads "Sky" from the file.
    writeAll(platform::ui::Application::styleFilePath(), "Sky\r\n");
    FirstWindowWatch watch;
    // Installed on the application object, the filter sees the Show events of every widget created
    // during start-up.
    qApp->installEventFilter(&watch);
    startProgram();
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.window, "LoginWindow") << "the login window comes first";
    EXPECT_EQ(watch.style, "Sky") << "the style is applied before the first window shows";
    EXPECT_EQ(watch.colour, platform::ui::StyleManager::paletteOf("Sky").color(QPalette::Window));
    // Checking that the Sky colour differs from the Windows colour keeps the previous expectation
    // from passing when the two palettes agree.
    EXPECT_NE(watch.colour, platform::ui::StyleManager::paletteOf("Windows").color(QPalette::Window));
    EXPECT_EQ(platform::ui::StyleManager::activeStyle(), "Sky");
    // Only the login window and what it needs are made at start-up.
    const std::map<QString, int> atStartUp{{"LoginWindow", 1}};
    EXPECT_EQ(screenCounts(), atStartUp);
    ASSERT_NE(dataModule, nullptr);
    // At start-up the login window is the application's main window.
    EXPECT_EQ(platform::ui::Application::mainWindow(), loginWindowScreen.get());
    EXPECT_TRUE(loginWindowScreen->isVisible());
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_TRUE(window == loginWindowScreen || !window->isVisible()) << window->metaObject()->className() << " is shown";
    // The login window lists every style, sorted, and selects the active one when activated.
    EXPECT_EQ(loginWindowScreen->styleBox->count(), 40);
    // activateForm is what makes the style box select the active style.
    loginWindowScreen->activateForm();
    EXPECT_EQ(loginWindowScreen->styleBox->currentText(), "Sky");
    // The window may be up before the design-time connection: its version gate runs once the
    // connection is open (the gate reads the database's decimal separator).
    EXPECT_TRUE(QTest::qWaitFor([] { return !dataModule->decimalSeparator.isEmpty(); }, 10000));
    EXPECT_TRUE(dataModule->connection.isOpen());

    // Logging in twice and opening the order list twice each time: every screen is one object,
    // the same at each opening.
    std::vector<QWidget*> mains, lists;
    for (int login = 0; login < 2; ++login) {
        // The handler runs when MainWindow is shown, while it is modal. It registers an OrderList
        // handler before each trigger, so every opening pushes the list it received.
        host.once<MainWindow>([&](MainWindow& main) {
            mains.push_back(&main);
            for (int opening = 0; opening < 2; ++opening) {
                host.once<OrderList>([&](OrderList& list) { lists.push_back(&list); });
                main.ordersCommand->trigger();
            }
            // Closing with mrCancel returns control to the login window for the next round.
            main.closeModal(platform::ui::mrCancel);
        });
        loginWindowScreen->activateForm();
        loginWindowScreen->logInButton->click();
    }
    // These are ASSERTs so that mains[1] and lists[0] are never read from short vectors.
    ASSERT_EQ(mains.size(), 2u);
    ASSERT_EQ(lists.size(), 4u);
    EXPECT_EQ(mains[1], mains[0]);
    EXPECT_EQ(mains[0], mainWindowScreen.get());
    for (QWidget* list : lists)
        EXPECT_EQ(list, lists[0]);
    const std::map<QString, int> afterLogins{{"MainWindow", 1}, {"LoginWindow", 1}, {"OrderList", 1}};
    EXPECT_EQ(screenCounts(), afterLogins) << "the order list made once, at its first opening";
    // Restores the default style so tests that run later do not start in Sky.
    platform::ui::StyleManager::apply("Windows", false);
}

TEST_F(StartupTest, ChoosingAStyleWritesTheFileAtOnce)
{
    startProgram();
    // findText gives -1 when the style is absent; the ASSERT stops the test before
    // setCurrentIndex(-1).
    const int glow = loginWindowScreen->styleBox->findText("Glow");
    ASSERT_GE(glow, 0);
    loginWindowScreen->styleBox->setCurrentIndex(glow);
    // styleChosen is called directly, and the file is expected to hold "Glow\r\n" on return with
    // no event loop run.
    loginWindowScreen->styleChosen();
    EXPECT_EQ(readAll(platform::ui::Application::styleFilePath()), "Glow\r\n");
    EXPECT_EQ(platform::ui::StyleManager::activeStyle(), "Glow");
    platform::ui::StyleManager::apply("Windows", false);
}

TEST_F(StartupTest, LoggingInAtOnceWaitsForTheConnectionAndItsVersionGate)
{
    startProgram();
    loginWindowScreen->activateForm();
    bool gateRanFirst = false;
    host.once<MainWindow>([&](MainWindow& main) {
        // The click comes straight after activateForm without waiting, so a non-empty separator
        // here shows the login waited for the gate before showing the main window.
        gateRanFirst = !dataModule->decimalSeparator.isEmpty();
        main.closeModal(platform::ui::mrCancel);
    });
    QTest::mouseClick(loginWindowScreen->logInButton, Qt::LeftButton);
    EXPECT_TRUE(gateRanFirst);
    EXPECT_EQ(host.shows<MainWindow>(), 1);
}

TEST_F(StartupTest, NoDesignTimeConnectionEndsTheProgramWithAMessage)
{
    // libpq reads service definitions from the file named by PGSERVICEFILE, so a path that does
    // not exist makes the design-time connection fail.
    qputenv("PGSERVICEFILE", "/nonexistent/pg_service.conf");
    startProgram(); // the login window shows while the connection opens
    EXPECT_TRUE(QTest::qWaitFor([&] { return terminations() > 0; }, 10000));
    EXPECT_TRUE(prompter.lastIsError("Подключение к БД отсутсвует (Data Source: veltro_erp_dev)"));
    // Exactly one termination, so the failure ends the program once and is not repeated.
    EXPECT_EQ(terminations(), 1);
    EXPECT_TRUE(designTimeConnectionFailed());
}

} // namespace

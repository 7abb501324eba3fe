// Visual styles by name, and the application services (termination, style file location).
#include "platform/ui/Application.h"
#include "platform/ui/StyleManager.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QTemporaryDir>
#include <cstdlib>
#include <map>

using namespace platform::ui;
using testsupport::ScreenTest;

namespace {

using ApplicationServicesTest = ScreenTest;

// After each test this fixture puts back the default style, so one test's palette never leaks into
// the next.
class StyleManagerTest : public ScreenTest {
protected:
    void TearDown() override { StyleManager::apply(StyleManager::kDefaultStyle); }
    // This reads the Window colour of the application palette, the one the style checks measure.
    static QColor window() { return QApplication::palette().color(QPalette::Window); }
};

// Every one of the forty styles the login window offers applies without a word: the application
// takes its name and a look of its own (no two alike), text reads on its colours, names that say
// dark are dark and names that say light are light, and all but "Windows" draw with Fusion.
TEST_F(StyleManagerTest, EveryOfferedStyleAppliesWithAReadableLookOfItsOwn)
{
    const QStringList names = StyleManager::styleNames();
    EXPECT_EQ(names.size(), 40);
    // Each look is keyed by its Window and Highlight colours. A second emplace with the same pair
    // fails, and same then names the style that took it first.
    std::map<std::pair<QRgb, QRgb>, QString> looks;
    // The contrast is the gap in HSL lightness on the 0 to 255 scale; for example, 30 against 220
    // gives 190.
    const auto contrast = [](const QColor& a, const QColor& b) { return std::abs(a.lightness() - b.lightness()); };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(StyleManager::apply(name));
        EXPECT_EQ(StyleManager::activeStyle(), name);
        const QPalette p = QApplication::palette();
        const auto [same, fresh] =
            looks.emplace(std::make_pair(p.color(QPalette::Window).rgb(), p.color(QPalette::Highlight).rgb()), name);
        EXPECT_TRUE(fresh) << "looks like " << same->second.toStdString();
        EXPECT_GT(contrast(p.color(QPalette::WindowText), p.color(QPalette::Window)), 100);
        EXPECT_GT(contrast(p.color(QPalette::Text), p.color(QPalette::Base)), 100);
        // Highlighted text needs a gap of only 60, below the 100 that window and base text need.
        EXPECT_GT(contrast(p.color(QPalette::HighlightedText), p.color(QPalette::Highlight)), 60);
        if (name.contains("Dark") || name.contains("Night") || name.contains("Black"))
            EXPECT_LT(p.color(QPalette::Window).lightness(), 80);
        if (name.contains("Light"))
            EXPECT_GT(p.color(QPalette::Window).lightness(), 180);
        if (name != StyleManager::kDefaultStyle)
            EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    }
    // Applying all forty styles must show no message box.
    EXPECT_EQ(ui.prompter.count(), 0);
}

TEST_F(StyleManagerTest, AppliesKnownNamesAndKeepsTheStyleOnAnUnknownOne)
{
    // The starting style and Window colour are kept so that "Windows" can be checked later to
    // restore them.
    const QString originalStyle = QApplication::style()->name();
    const QColor originalWindow = window();

    EXPECT_TRUE(StyleManager::apply("Carbon"));
    EXPECT_EQ(StyleManager::activeStyle(), "Carbon");
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");
    EXPECT_LT(window().lightness(), 80) << "dark names are dark";
    EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 180);

    EXPECT_TRUE(StyleManager::apply("Windows10 Green"));
    // Green must beat both red and blue by more than 30.
    EXPECT_GT(window().green(), window().red() + 30) << "colour names in their colour";
    EXPECT_GT(window().green(), window().blue() + 30);

    EXPECT_TRUE(StyleManager::apply("Tablet Light"));
    EXPECT_GT(window().lightness(), 200);

    // An unknown name returns false and reports an error, while "Tablet Light" stays applied with
    // its light window.
    EXPECT_FALSE(StyleManager::apply("Windows 95"));
    EXPECT_TRUE(ui.prompter.lastIsError("Стиль «Windows 95» не найден"));
    EXPECT_EQ(StyleManager::activeStyle(), "Tablet Light");
    EXPECT_GT(window().lightness(), 200);

    // The false argument suppresses the dialog, so the count stays at the single error shown
    // above.
    EXPECT_FALSE(StyleManager::apply("", false));
    EXPECT_EQ(ui.prompter.count(), 1) << "no dialog when errors are off";

    EXPECT_TRUE(StyleManager::apply("Windows"));
    EXPECT_EQ(QApplication::style()->name(), originalStyle);
    EXPECT_EQ(window(), originalWindow);
}

TEST_F(ApplicationServicesTest, TerminateIsRecordedOnceInTests)
{
    // terminate is called twice, and the test double counts it only once.
    EXPECT_FALSE(Application::terminated());
    Application::terminate();
    Application::terminate();
    EXPECT_TRUE(Application::terminated());
    EXPECT_EQ(ui.terminateCalls, 1);
}

TEST_F(ApplicationServicesTest, StyleFileLivesInTheUsersConfigFolder)
{
    QTemporaryDir home;
    // The previous value is kept and put back below so that other tests see the same environment;
    // an empty previous value is unset instead.
    const QByteArray previous = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // The style file sits directly inside the folder that XDG_CONFIG_HOME names.
    EXPECT_EQ(Application::styleFilePath(), home.path() + "/t_style.txt");
    if (previous.isEmpty())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", previous);
}

} // namespace

// Users name a screen by the number in its title: every window keeps that number as its objectName
// ("Form44"), and docs/screens.md lists every screen with its number, class and the title it is
// made with, so that a screen can be found by its number in the program and in the sources.
#include "support/AppFixture.h"
#include "support/EveryScreen.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QFile>
#include <QRegularExpression>

#include <map>

using namespace testsupport;

namespace {

class ScreenTableTest : public DemoAppTest {};

struct TableRow {
    QString className;
    QString title; // the first text in quotes of the title column: the title the screen is made with
};

// The numbered rows of the table in docs/screens.md, by number.
std::map<int, TableRow> screenTable()
{
    QFile file(QStringLiteral(VELTRO_SOURCE_DIR "/docs/screens.md"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "docs/screens.md";
    static const QRegularExpression row(QStringLiteral(R"re(^\| (\d+) \| `(\w+)` \| `[^`]+` \| (?:"([^"]*)")?)re"));
    std::map<int, TableRow> rows;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const auto match = row.match(line);
        if (match.hasMatch())
            rows[match.captured(1).toInt()] = {match.captured(2), match.captured(3)};
    }
    return rows;
}

TEST_F(ScreenTableTest, EveryScreenIsFoundByItsNumberAndListedWithItsClassAndTitle)
{
    makeEveryScreen();
    static const QRegularExpression screenNumber(QStringLiteral(R"(^Form(\d+)$)"));
    std::map<int, const QWidget*> screens;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        const auto number = screenNumber.match(window->objectName());
        if (!qobject_cast<const platform::ui::Form*>(window) || !number.hasMatch())
            continue;
        const int n = number.captured(1).toInt();
        EXPECT_FALSE(screens.count(n)) << "two windows are screen " << n;
        screens[n] = window;
    }

    const std::map<int, TableRow> table = screenTable();
    for (const auto& [n, window] : screens) {
        ASSERT_TRUE(table.count(n)) << "screen " << n << " is missing from docs/screens.md";
        const TableRow& row = table.at(n);
        EXPECT_EQ(row.className, window->metaObject()->className()) << "screen " << n;
        EXPECT_TRUE(window->windowTitle().startsWith(row.title))
            << "screen " << n << ": " << window->windowTitle().toStdString() << " / " << row.title.toStdString();
    }
    for (const auto& [n, row] : table)
        EXPECT_TRUE(screens.count(n) || row.className == "DataModule") << "docs/screens.md lists " << n << " that no window is";
    EXPECT_GE(screens.size(), 50u);
}

} // namespace

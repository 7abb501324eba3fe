// Renders screens to PNG files in $VELTRO_SCREENSHOT_DIR (skipped when it is not set), for a person
// to look at: the login window, the main window with each menu open, the order lines in a light and
// a dark style, a date picker with its calendar open. Each picture is checked to be of the size of
// what it shows and drawn.
#include "support/AppFixture.h"
#include "support/Screenshot.h"

#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "orders/OrderList.h"
#include "orders/OrderLines.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/StyleManager.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>

using namespace testsupport;

namespace {

class ScreenshotTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        if (screenshotDir().isEmpty())
            GTEST_SKIP() << "VELTRO_SCREENSHOT_DIR not set";
        DemoAppTest::SetUp();
    }
    void TearDown() override
    {
        if (IsSkipped())
            return;
        platform::ui::StyleManager::apply(platform::ui::StyleManager::kDefaultStyle);
        DemoAppTest::TearDown();
    }
    static QString path(const QString& name) { return QDir(screenshotDir()).filePath(name); }
};

TEST_F(ScreenshotTest, LoginAndMainWindowWithItsMenuOpen)
{
    loginWindowScreen->show();
    loginWindowScreen->activateForm();
    ASSERT_TRUE(saveScreenshot(loginWindowScreen, path("login.png")));
    EXPECT_TRUE(isDrawnPicture(path("login.png"), loginWindowScreen->size()));

    // The main window with each of its menus open under its title: main-menu.png (the reference
    // data), main-menu-2.png ... for the others.
    QStringList pictures;
    QSize windowSize;
    host.once<MainWindow>([&](MainWindow& f) {
        QApplication::processEvents();
        for (QAction* top : f.menuBar->actions()) {
            QMenu* menu = top->menu();
            if (!menu)
                continue;
            QPixmap window = f.grab();
            windowSize = window.size();
            const QPoint under(f.menuBar->actionGeometry(top).left(), f.menuBar->height());
            menu->popup(f.mapToGlobal(under));
            QApplication::processEvents();
            QPainter painter(&window);
            painter.drawPixmap(under + QPoint(2, 0), menu->grab());
            painter.end();
            menu->hide();
            pictures << (pictures.isEmpty() ? QStringLiteral("main-menu.png")
                                            : QStringLiteral("main-menu-%1.png").arg(pictures.size() + 1));
            EXPECT_TRUE(window.save(path(pictures.last())));
        }
        f.closeModal(platform::ui::mrCancel);
    });
    loginWindowScreen->logInButton->click();
    ASSERT_EQ(pictures.size(), 6);
    for (const QString& picture : pictures)
        EXPECT_TRUE(isDrawnPicture(path(picture), windowSize)) << picture.toStdString();
}

// Order 4 with its first line current (selected), a new line (pale red) and an accepted one.
TEST_F(ScreenshotTest, OrderLinesInALightAndADarkStyle)
{
    sql("update mnf_app.app_spec set state = 1, accept = true where id = 10");
    for (const QString style : {"Windows", "Windows10 Dark"}) {
        ASSERT_TRUE(platform::ui::StyleManager::apply(style));
        const QString file = path("order-lines-" + style.toLower().replace(' ', '-') + ".png");
        QSize size;
        host.once<OrderList>([&](OrderList& list) {
            ASSERT_TRUE(dataModule->orders.locate("id", 4));
            host.once<OrderLines>([&](OrderLines& lines) {
                ASSERT_EQ(lines.lines.recordCount(), 3);
                EXPECT_EQ(lines.linesGrid->currentRow(), 0);
                EXPECT_TRUE(saveScreenshot(&lines, file));
                size = lines.size();
            });
            list.ordersGrid->doubleClickRow(dataModule->orders.recNo() - 1);
        });
        mainWindowScreen->ordersCommand->trigger();
        EXPECT_TRUE(isDrawnPicture(file, size)) << style.toStdString();
    }
}

// A date box with its calendar dropped down (a click on its arrow), drawn under it as on screen.
TEST_F(ScreenshotTest, DatePickerWithItsCalendarOpen)
{
    QWidget form;
    auto* row = new QHBoxLayout(&form);
    row->addWidget(new QLabel("Дата пр-ва:", &form));
    auto* picker = new platform::ui::DatePicker(&form);
    picker->setDate(QDate(2023, 10, 18));
    row->addWidget(picker);
    form.show();
    QApplication::processEvents();
    const QPointF arrow(picker->width() - 6, picker->height() / 2);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, picker->mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(picker, &press);
    QApplication::processEvents();
    QWidget* popup = picker->calendarWidget()->window();
    ASSERT_TRUE(popup->isVisible()) << "the calendar did not open";

    QPixmap image(std::max(form.width(), picker->x() + popup->width()), form.height() + popup->height() + 2);
    image.fill(form.palette().color(QPalette::Window));
    QPainter painter(&image);
    painter.drawPixmap(0, 0, form.grab());
    painter.drawPixmap(picker->x(), form.height() + 2, popup->grab());
    painter.end();
    popup->hide();
    EXPECT_TRUE(image.save(path("calendar.png")));
    EXPECT_TRUE(isDrawnPicture(path("calendar.png"), image.size()));
}

} // namespace

// Renders the office views to PNG files (in $VELTRO_SCREENSHOT_DIR, or a temporary folder), for a
// person to look at: the time sheet of the fixture month (checked against the work records, and
// with one cell that disagrees), the piece-rate pay, and a worker's records with the context menu
// of their list open.
#include "office/OfficeFixture.h"
#include "support/Screenshot.h"

#include "app/MainWindow.h"
#include "production/Unit67.h"
#include "production/Unit68.h"
#include "production/Unit69.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QMenu>
#include <QPainter>

using namespace testsupport;

namespace {

class OfficeScreenshotTest : public OfficeTest {
protected:
    QString path(const QString& name)
    {
        const QString dir = qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath());
        return QDir(dir).filePath(name);
    }
};

TEST_F(OfficeScreenshotTest, TimeSheetOfAMonthCheckedAgainstTheWorkRecords)
{
    host.once<TForm67>([&](TForm67& f) {
        f.Period->setPeriod(2024, 3, 0);
        f.CBox1->click();
        EXPECT_TRUE(saveScreenshot(&f, path("time-sheet.png")));
        sql("update accounts_dep.h_tabel set d4 = 7 where w_id = 6 and year = 2024 and month = 3");
        f.Reload();
        EXPECT_TRUE(saveScreenshot(&f, path("time-sheet-recount.png")));
        f.closeModal(platform::ui::mrCancel);
    });
    mainWindowScreen->timeSheetCommand->trigger();
    EXPECT_FALSE(QImage(path("time-sheet.png")).isNull());
    EXPECT_FALSE(QImage(path("time-sheet-recount.png")).isNull());
}

TEST_F(OfficeScreenshotTest, PieceRatePayAndAWorkersRecordsWithTheListsContextMenu)
{
    host.once<TForm68>([&](TForm68& f) {
        f.Period->setPeriod(2024, 3, 0);
        f.DBGrid1->setCurrentIndex(f.DBGrid1->model()->index(2, 0));
        EXPECT_TRUE(saveScreenshot(&f, path("piece-rate-pay.png")));
        host.once<TForm69>([&](TForm69& records) {
            QApplication::processEvents();
            QPixmap window = records.grab();
            QMenu menu;
            menu.addActions(records.DBGrid1->actions());
            const QPoint at = records.DBGrid1->mapTo(&records, records.DBGrid1->visualRect(records.DBGrid1->model()->index(1, 2)).center());
            menu.popup(records.mapToGlobal(at));
            QApplication::processEvents();
            QPainter painter(&window);
            painter.drawPixmap(at, menu.grab());
            painter.end();
            menu.hide();
            EXPECT_TRUE(window.save(path("worker-records-menu.png")));
            records.closeModal(platform::ui::mrCancel);
        });
        f.DBGrid1->doubleClickRow(2);
        f.closeModal(platform::ui::mrCancel);
    });
    mainWindowScreen->piecePayCommand->trigger();
    EXPECT_FALSE(QImage(path("piece-rate-pay.png")).isNull());
    EXPECT_FALSE(QImage(path("worker-records-menu.png")).isNull());
}

} // namespace

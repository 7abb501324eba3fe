// Renders the office views to PNG files (in $VELTRO_SCREENSHOT_DIR, or a temporary folder), for a
// person to look at: the time sheet of the fixture month (checked against the work records, and
// with one cell that disagrees), the piece-rate pay, and a worker's records with the context menu
// of their list open.
#include "office/OfficeFixture.h"
#include "support/Screenshot.h"

#include "app/MainWindow.h"
#include "production/TimeSheet.h"
#include "production/PieceRatePay.h"
#include "production/WorkerMonthRecords.h"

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
    host.once<TimeSheet>([&](TimeSheet& f) {
        f.periodBar->setPeriod(2024, 3, 0);
        f.recountCheck->click();
        EXPECT_TRUE(saveScreenshot(&f, path("time-sheet.png")));
        sql("update accounts_dep.h_tabel set d4 = 7 where w_id = 6 and year = 2024 and month = 3");
        f.reload();
        EXPECT_TRUE(saveScreenshot(&f, path("time-sheet-recount.png")));
        f.closeModal(platform::ui::mrCancel);
    });
    mainWindowScreen->timeSheetCommand->trigger();
    EXPECT_FALSE(QImage(path("time-sheet.png")).isNull());
    EXPECT_FALSE(QImage(path("time-sheet-recount.png")).isNull());
}

TEST_F(OfficeScreenshotTest, PieceRatePayAndAWorkersRecordsWithTheListsContextMenu)
{
    host.once<PieceRatePay>([&](PieceRatePay& f) {
        f.periodBar->setPeriod(2024, 3, 0);
        f.payGrid->setCurrentIndex(f.payGrid->model()->index(2, 0));
        EXPECT_TRUE(saveScreenshot(&f, path("piece-rate-pay.png")));
        host.once<WorkerMonthRecords>([&](WorkerMonthRecords& records) {
            QApplication::processEvents();
            QPixmap window = records.grab();
            QMenu menu;
            menu.addActions(records.recordsGrid->actions());
            const QPoint at = records.recordsGrid->mapTo(&records, records.recordsGrid->visualRect(records.recordsGrid->model()->index(1, 2)).center());
            menu.popup(records.mapToGlobal(at));
            QApplication::processEvents();
            QPainter painter(&window);
            painter.drawPixmap(at, menu.grab());
            painter.end();
            menu.hide();
            EXPECT_TRUE(window.save(path("worker-records-menu.png")));
            records.closeModal(platform::ui::mrCancel);
        });
        f.payGrid->doubleClickRow(2);
        f.closeModal(platform::ui::mrCancel);
    });
    mainWindowScreen->piecePayCommand->trigger();
    EXPECT_FALSE(QImage(path("piece-rate-pay.png")).isNull());
    EXPECT_FALSE(QImage(path("worker-records-menu.png")).isNull());
}

} // namespace

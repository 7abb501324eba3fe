// The time sheet of a month ("Табель учёта рабочего времени"): the hours the work records give
// for each worker and day, the totals, the days of the month, shaded weekends, the check against
// the work records, and the sheet on paper.
#include "office/OfficeFixture.h"
#include "support/Documents.h"
#include "support/UserActions.h"

#include "app/MainWindow.h"
#include "production/TimeSheet.h"

#include <QBrush>
#include <QImage>
#include <QDir>
#include <QTemporaryDir>
#include <map>

using namespace testsupport;

namespace {

// A row of the sheet as the grid shows it.
struct SheetRow {
    // The full name in column 0.
    QString fio;
    std::map<int, QString> hours; // day -> hours; every other day of the month is empty
    QString total;
    QString days;
    // The defaulted comparison includes the map, so one unexpected non-empty day makes two rows
    // unequal.
    bool operator==(const SheetRow&) const = default;
    // gtest finds this friend through argument-dependent lookup and uses it in failure messages,
    // e.g. "Попов Дмитрий Александрович {1:8 2:4 } 12 h, 2 d".
    friend void PrintTo(const SheetRow& r, std::ostream* os)
    {
        *os << r.fio.toStdString() << " {";
        for (const auto& [day, hours] : r.hours)
            *os << day << ":" << hours.toStdString() << " ";
        *os << "} " << r.total.toStdString() << " h, " << r.days.toStdString() << " d";
    }
};

class TimeSheetTest : public OfficeTest {
protected:
    // Opens the time sheet from the main menu, chooses the month and shift, runs body on it.
    void inTimeSheet(int year, int month, int shift, const std::function<void(TimeSheet&)>& body)
    {
        // As in the pay test, the arguments are captured by reference and the body runs inside the
        // trigger, with the period already set.
        host.once<TimeSheet>([&](TimeSheet& f) {
            f.periodBar->setPeriod(year, month, shift);
            body(f);
            f.closeModal(platform::ui::mrCancel);
        });
        mainWindowScreen->timeSheetCommand->trigger();
        // The sheet's dataset must be closed once its screen has closed.
        EXPECT_FALSE(timeSheet->sheetRows.active()) << "the sheet is closed with its screen";
    }

    // The sheet's rows as the grid shows them, for the days the month has.
    static std::vector<SheetRow> shown(TimeSheet& f)
    {
        std::vector<SheetRow> rows;
        for (int row = 0; row < f.sheetGrid->model()->rowCount(); ++row) {
            // The total and day count are read from the two columns after the column of day 31.
            // That column exists for every month, hidden in shorter ones, so the offsets do not
            // depend on the month's length.
            SheetRow r{cell(f.sheetGrid, row, 0), {}, cell(f.sheetGrid, row, f.dayColumn(31) + 1),
                       cell(f.sheetGrid, row, f.dayColumn(31) + 2)};
            for (int day = 1; day <= f.periodBar->daysInMonth(); ++day)
                if (const QString text = cell(f.sheetGrid, row, f.dayColumn(day)); !text.isEmpty())
                    r.hours[day] = text;
            rows.push_back(r);
        }
        return rows;
    }
    QBrush background(TimeSheet& f, int row, int day)
    {
        // A cell with no background data gives a default QBrush, whose style is Qt::NoBrush; the
        // shading tests rely on this.
        return f.sheetGrid->model()->index(row, f.dayColumn(day)).data(Qt::BackgroundRole).value<QBrush>();
    }
};

TEST_F(TimeSheetTest, ShowsForEachWorkerAndDayTheHoursOfHisWorkRecordsAndTheTotals)
{
    inTimeSheet(2024, 3, 0, [&](TimeSheet& f) {
        EXPECT_EQ(f.windowTitle(), "Табель учёта рабочего времени");
        // Попов's 1st is 6 + 2 = 8 hours. The total row sums each day across the workers, and the
        // 31 hours are 11 + 12 + 8. Its day count is the 5 days with any hours (1, 2, 4, 5, 31).
        const std::vector<SheetRow> expected = {
            {"Лебедев Сергей Николаевич", {{4, "6"}, {5, "5"}}, "11", "2"},
            {"Попов Дмитрий Александрович", {{1, "8"}, {2, "4"}}, "12", "2"}, // two records on the 1st, overtime on the 2nd
            {"Степанов Виктор Павлович", {{31, "8"}}, "8", "1"},
            {"Итого", {{1, "8"}, {2, "4"}, {4, "6"}, {5, "5"}, {31, "8"}}, "31", "5"},
        };
        EXPECT_EQ(shown(f), expected);

        // Every cell is the sum of the hours of the worker's records of that day.
        for (int row = 0; row + 1 < f.sheetRows.recordCount(); ++row) {
            const QString worker = f.sheetRows.fieldAt(row, "w_id").asString();
            for (int day = 1; day <= 31; ++day) {
                const QString records = value(QString("select coalesce(sum(time), 0) from accounts_dep.smena"
                                                      " where w_id = %1 and data = date '2024-03-01' + %2")
                                                  .arg(worker)
                                                  .arg(day - 1));
                EXPECT_EQ(cell(f.sheetGrid, row, f.dayColumn(day)), records == "0" ? "" : records)
                    << "worker " << worker.toStdString() << ", day " << day;
            }
        }
    });
}

TEST_F(TimeSheetTest, ShiftChoiceShowsThatShiftOnly)
{
    // Each shift keeps only its own records: Попов's two shift-1 records of the 1st make 8, and
    // his Saturday record is shift 4 alone.
    const struct {
        int shift;
        std::vector<SheetRow> rows;
    } cases[] = {
        {1,
         {{"Попов Дмитрий Александрович", {{1, "8"}}, "8", "1"},
          {"Степанов Виктор Павлович", {{31, "8"}}, "8", "1"},
          {"Итого", {{1, "8"}, {31, "8"}}, "16", "2"}}},
        {2, {{"Лебедев Сергей Николаевич", {{4, "6"}, {5, "5"}}, "11", "2"}, {"Итого", {{4, "6"}, {5, "5"}}, "11", "2"}}},
        {3, {}}, // nobody worked: no total row either
        {4, {{"Попов Дмитрий Александрович", {{2, "4"}}, "4", "1"}, {"Итого", {{2, "4"}}, "4", "1"}}},
    };
    // Each case opens and closes the screen again through inTimeSheet.
    for (const auto& c : cases)
        inTimeSheet(2024, 3, c.shift, [&](TimeSheet& f) { EXPECT_EQ(shown(f), c.rows) << "shift " << c.shift; });
}

TEST_F(TimeSheetTest, ShowsTheDaysTheMonthHas)
{
    const struct {
        int year, month, days;
    } cases[] = {{2023, 2, 28}, {2024, 2, 29}, {2024, 4, 30}, {2024, 3, 31}};
    for (const auto& c : cases) {
        inTimeSheet(c.year, c.month, 0, [&](TimeSheet& f) {
            int dayColumns = 0;
            // Day columns past the month's end must be hidden, so the count of visible ones among
            // the 31 equals the month's length.
            for (int day = 1; day <= 31; ++day)
                if (!f.sheetGrid->isColumnHidden(f.dayColumn(day)))
                    ++dayColumns;
            EXPECT_EQ(dayColumns, c.days) << c.year << "-" << c.month;
            // The last visible day column must also be titled with its day number.
            EXPECT_EQ(f.sheetGrid->model()->headerData(f.dayColumn(c.days), Qt::Horizontal).toString(),
                      QString::number(c.days));
        });
    }
    inTimeSheet(2024, 2, 0, [&](TimeSheet& f) {
        // The fixture's record of 29 February lands on day 29 of its own month, and Лебедев is the
        // only worker that month.
        EXPECT_EQ(shown(f).front(), (SheetRow{"Лебедев Сергей Николаевич", {{29, "7"}}, "7", "1"}));
    });
}

TEST_F(TimeSheetTest, SaturdaysAndSundaysAreShaded)
{
    inTimeSheet(2024, 3, 0, [&](TimeSheet& f) {
        // 1 March 2024 is a Friday.
        for (const int weekend : {2, 3, 9, 10, 30, 31})
            EXPECT_NE(background(f, 0, weekend).style(), Qt::NoBrush) << "day " << weekend;
        for (const int weekday : {1, 4, 8, 11, 29})
            EXPECT_EQ(background(f, 0, weekday).style(), Qt::NoBrush) << "day " << weekday;
        // Row 1's day 2 has the same colour as row 0's, so the whole column is shaded.
        EXPECT_EQ(background(f, 1, 2).color(), background(f, 0, 2).color()) << "the whole column";
    });
}

TEST_F(TimeSheetTest, RecountMarksEveryCellThatDiffersFromTheWorkRecords)
{
    inTimeSheet(2024, 3, 0, [&](TimeSheet& f) {
        // The fixture built the sheet from the same work records with apply_time_sheet, so turning
        // the check on finds no differences at first.
        f.recountCheck->click();
        EXPECT_EQ(f.differencesLabel->text(), "Расхождений с записями работ нет");
        EXPECT_EQ(f.differences(), 0);

        // The sheet no longer agrees: a cell of Лебедев changed, Степанов's row of the month gone.
        sql("update accounts_dep.h_tabel set d4 = 7 where w_id = 6 and smena = 2 and year = 2024 and month = 3");
        sql("delete from accounts_dep.h_tabel where w_id = 9 and year = 2024 and month = 3");
        // The grid keeps the old data until it is reloaded after the direct database changes.
        f.reload();
        // Two differences are counted, yet only one cell is expected to have the marked colour
        // below; Степанов's row, deleted from the sheet, has no cell shown.
        EXPECT_EQ(f.differences(), 2);
        EXPECT_EQ(f.differencesLabel->text(), "Расхождений с записями работ: 2 (выделены красным)");
        ASSERT_EQ(cell(f.sheetGrid, 0, 0), "Лебедев Сергей Николаевич");
        EXPECT_EQ(cell(f.sheetGrid, 0, f.dayColumn(4)), "7");
        EXPECT_TRUE(f.differs(0, 4));
        // The colour is taken from the marked cell itself, then no other cell of the grid may have
        // it.
        const QColor marked = background(f, 0, 4).color();
        for (int row = 0; row < f.sheetGrid->model()->rowCount(); ++row)
            for (int day = 1; day <= 31; ++day)
                EXPECT_EQ(background(f, row, day).color() == marked, row == 0 && day == 4) << row << "/" << day;

        // The marked cell keeps its colour in the selected row (the first row is the current one).
        ASSERT_EQ(f.sheetGrid->currentRow(), 0);
        // The resize brings the columns of days 4 and 6 into the viewport, so their visualRect
        // lies inside the grabbed picture. Sampling at (3, 3) inside the cell keeps off the grid
        // lines.
        f.sheetGrid->resize(1200, 300);
        const QImage picture = f.sheetGrid->viewport()->grab().toImage();
        const QRect marked4 = f.sheetGrid->visualRect(f.sheetGrid->model()->index(0, f.dayColumn(4)));
        const QRect plain6 = f.sheetGrid->visualRect(f.sheetGrid->model()->index(0, f.dayColumn(6)));
        EXPECT_EQ(picture.pixelColor(marked4.topLeft() + QPoint(3, 3)), marked);
        EXPECT_NE(picture.pixelColor(plain6.topLeft() + QPoint(3, 3)), QColor(Qt::white)) << "the selection is painted";

        // Turning the check off clears both the marks and the label.
        f.recountCheck->click(); // off: nothing marked
        EXPECT_FALSE(f.differs(0, 4));
        EXPECT_EQ(f.differencesLabel->text(), "");
    });
}

TEST_F(TimeSheetTest, PrintedAndSavedAsALandscapePaperFormWithNamesAndTotals)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("sheet.pdf");
    const QString printed = dir.filePath("printed.pdf");
    // One file is saved and one printed; both go through the same checks below.
    inTimeSheet(2024, 3, 0, [&](TimeSheet& f) {
        ui.dialogs.saveTo(pdf);
        f.pdfButton->click();
        ui.dialogs.printToPdf(printed);
        f.printButton->click();
    });
    EXPECT_TRUE(prompter.noMessages());
    ASSERT_EQ(ui.dialogs.saveRequests().size(), 1u);
    // Shift 0 appears in the suggested name as "все смены".
    EXPECT_EQ(ui.dialogs.saveRequests()[0].suggestedName, "Табель учёта рабочего времени, март 2024 г., все смены.pdf");

    for (const QString& file : {pdf, printed}) {
        ASSERT_EQ(pdfPageCount(file), 1);
        EXPECT_GT(pdfPageSize(file).width(), pdfPageSize(file).height()) << "landscape";
        const QString text = pdfText(file);
        EXPECT_TRUE(text.contains("Табель учёта рабочего времени"));
        EXPECT_TRUE(text.contains("за март 2024 г., все смены"));
        for (const char* name : {"Лебедев Сергей Николаевич", "Попов Дмитрий Александрович", "Степанов Виктор Павлович"})
            EXPECT_TRUE(text.contains(name)) << name;
        EXPECT_TRUE(text.contains("Страница 1 из 1"));
        // The total row: the day totals, then 31 hours over 5 days.
        const QStringList lines = text.split('\n');
        const auto total = std::find_if(lines.begin(), lines.end(), [](const QString& l) { return l.contains("Итого"); });
        ASSERT_NE(total, lines.end()) << text.toStdString();
        // Only days with hours print a value, so the day totals 8 4 6 5 8 come in day order, then
        // the sum and the day count.
        EXPECT_EQ(total->simplified(), "Итого 8 4 6 5 8 31 5");
    }
    const QString shots = qEnvironmentVariable("VELTRO_SCREENSHOT_DIR");
    // Only when the environment variable is set. The old PDF is removed first because QFile::copy
    // does not overwrite an existing file.
    if (!shots.isEmpty()) {
        EXPECT_TRUE(pdfPageToPng(pdf, 1, QDir(shots).filePath("time-sheet-pdf.png"), 110));
        QFile::remove(QDir(shots).filePath("time-sheet.pdf"));
        QFile::copy(pdf, QDir(shots).filePath("time-sheet.pdf"));
    }
}

} // namespace

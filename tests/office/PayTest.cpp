// The piece-rate pay of a month ("Сдельная оплата"): each worker's records grouped by product,
// operation and rate with quantity, defects and pay as the journal shows it, his total and the
// month's; a double click opens his records of the month.
#include "office/OfficeFixture.h"
#include "support/Documents.h"
#include "support/UserActions.h"

#include "app/MainWindow.h"
#include "production/PieceRatePay.h"
#include "production/WorkerMonthRecords.h"

#include <QTemporaryDir>

using namespace testsupport;

namespace {

class PayTest : public OfficeTest {
protected:
    // Opens the pay from the main menu, chooses the month and shift, runs body on it.
    void inPay(int year, int month, int shift, const std::function<void(PieceRatePay&)>& body)
    {
        // The parameters are captured by reference; this holds because the trigger below runs the
        // screen modally and returns only after closeModal. The body therefore always sees the
        // period already set.
        host.once<PieceRatePay>([&](PieceRatePay& f) {
            f.periodBar->setPeriod(year, month, shift);
            body(f);
            f.closeModal(platform::ui::mrCancel);
        });
        mainWindowScreen->piecePayCommand->trigger();
        // Checked after the screen is gone: the pay dataset must not stay open once its screen
        // closes.
        EXPECT_FALSE(pieceRatePay->pay.active()) << "the list is closed with its screen";
    }
    // Every row as the grid shows it, its cells joined by " | ".
    static QStringList shown(platform::ui::Grid* grid)
    {
        // Empty cells stay as empty fields between the separators, as in the "Итого по работнику |
        // |  |  |  | 9,87" rows.
        QStringList rows;
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < grid->model()->columnCount(); ++column)
                cells.append(cell(grid, row, column));
            rows.append(cells.join(" | "));
        }
        return rows;
    }
};

TEST_F(PayTest, GroupsEachWorkersRecordsWithHisTotalAndTheMonthsTotal)
{
    inPay(2024, 3, 0, [&](PieceRatePay& f) {
        EXPECT_EQ(f.windowTitle(), "Сдельная оплата");
        // Shift 0 takes every shift, so Попов's Гибка row adds the Saturday shift-4 record: 40 + 8
        // = 48. The February and April records are left out. The month total is 9.87 + 725.00 +
        // 68.25 = 803.12. The grid shows a decimal comma.
        EXPECT_EQ(shown(f.payGrid),
                  QStringList({
                      // 7 x 1.2345 = 8.6415 -> 8.64 and 1 x 1.2345 -> 1.23: the pays of the records, 9.87
                      // (not 8 x 1.2345 = 9.876 -> 9.88)
                      "Лебедев Сергей Николаевич | Кронштейн КР-40 окрашенный | Резка | 8 | 0 | 1,2345 | 9,87",
                      "Лебедев Сергей Николаевич | Итого по работнику |  |  |  |  | 9,87",
                      // (40 - 2) x 12.5 = 475.00 and, in overtime, 8 x 12.5 = 100.00
                      "Попов Дмитрий Александрович | Заготовка корпуса ШР-1 | Гибка | 48 | 2 | 12,50 | 575,00",
                      "Попов Дмитрий Александрович | Заготовка корпуса ШР-1 | Резка | 10 | 0 | 15,00 | 150,00",
                      "Попов Дмитрий Александрович | Итого по работнику |  |  |  |  | 725,00",
                      // (20.5 - 1) x 3.5 = 68.25
                      "Степанов Виктор Павлович | Кронштейн КР-40 окрашенный | Гибка | 20,5 | 1 | 3,50 | 68,25",
                      "Степанов Виктор Павлович | Итого по работнику |  |  |  |  | 68,25",
                      "Итого за месяц |  |  |  |  |  | 803,12",
                  }));
        // The last record is the month total, and its field holds the value with a decimal point,
        // unlike the grid's text.
        EXPECT_EQ(f.pay.fieldAt(f.pay.recordCount() - 1, "summa").asString(), "803.12");
    });
}

TEST_F(PayTest, OneShiftShowsTheJournalsPayOfItsRecords)
{
    // Shift 1 leaves out the Saturday record of shift 4, so Попов's Гибка is 40 units, 475.00, and
    // his total is 625.00. The month is 625.00 + 68.25 = 693.25.
    inPay(2024, 3, 1, [&](PieceRatePay& f) {
        EXPECT_EQ(shown(f.payGrid),
                  QStringList({
                      "Попов Дмитрий Александрович | Заготовка корпуса ШР-1 | Гибка | 40 | 2 | 12,50 | 475,00",
                      "Попов Дмитрий Александрович | Заготовка корпуса ШР-1 | Резка | 10 | 0 | 15,00 | 150,00",
                      "Попов Дмитрий Александрович | Итого по работнику |  |  |  |  | 625,00",
                      "Степанов Виктор Павлович | Кронштейн КР-40 окрашенный | Гибка | 20,5 | 1 | 3,50 | 68,25",
                      "Степанов Виктор Павлович | Итого по работнику |  |  |  |  | 68,25",
                      "Итого за месяц |  |  |  |  |  | 693,25",
                  }));
        EXPECT_EQ(f.pay.fieldAt(0, "summa").asString(), "475.00") << "exactly, as the journal's round(..., 2)";
    });
    // The fixture has no shift-3 records, so the dataset is empty, with no month total row.
    inPay(2024, 3, 3, [&](PieceRatePay& f) { EXPECT_EQ(f.pay.recordCount(), 0) << "no records: not even a total"; });
}

TEST_F(PayTest, DoubleClickOnAWorkerOpensHisRecordsOfTheMonth)
{
    inPay(2024, 3, 0, [&](PieceRatePay& f) {
        // Two openings are expected, so the handler is registered with on rather than once, and
        // shows counts its runs.
        int shows = 0;
        host.on<WorkerMonthRecords>([&](WorkerMonthRecords& records) {
            ++shows;
            EXPECT_EQ(records.workerMonthLabel->text(), "Попов Дмитрий Александрович: март 2024 г., все смены");
            EXPECT_EQ(shown(records.recordsGrid),
                      QStringList({
                          "01.03.2024 | 1 | Заготовка корпуса ШР-1 | Гибка | 6 | 40 | 2 | 12,50 | 475,00 | ok | 1",
                          "01.03.2024 | 1 | Заготовка корпуса ШР-1 | Резка | 2 | 10 | 0 | 15,00 | 150,00 | ok | 1",
                          "02.03.2024 | 4 | Заготовка корпуса ШР-1 | Гибка | 4 | 8 | 0 | 12,50 | 100,00 | ok | 1",
                      }));
            // Closing the records screen lets doubleClickRow return, so the next double click can
            // run.
            records.exitButton->click();
        });
        // Rows 0–1 are Лебедев's group and total, rows 2–3 Попов's groups and row 4 his total; a
        // total row and a group row must both open the same worker.
        f.payGrid->doubleClickRow(4); // Попов's total row
        f.payGrid->doubleClickRow(2); // one of his groups
        EXPECT_EQ(shows, 2);
        EXPECT_FALSE(workerMonthRecords->works.active());

        // The month total row belongs to no worker, so no records screen opens and the count stays
        // at 2.
        f.payGrid->doubleClickRow(f.pay.recordCount() - 1); // the month's total: nobody's records
        EXPECT_EQ(shows, 2);
    });
}

TEST_F(PayTest, SavedAsAPaperFormWithTheMonthsTotalOnTheLastPage)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("pay.pdf");
    inPay(2024, 3, 1, [&](PieceRatePay& f) {
        ui.dialogs.saveTo(pdf);
        f.pdfButton->click();
    });
    // The export reported nothing to the user, errors included.
    EXPECT_TRUE(prompter.noMessages());
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Сдельная оплата"));
    EXPECT_TRUE(text.contains("за март 2024 г., смена №1"));
    EXPECT_TRUE(text.contains("475,00"));
    EXPECT_LT(pdfPageSize(pdf).width(), pdfPageSize(pdf).height()) << "portrait";
    const QStringList lines = text.split('\n');
    // Searching from the end finds the month total, since the "Итого по работнику" lines come
    // earlier; simplified() collapses the spacing between the columns.
    EXPECT_EQ(std::find_if(lines.rbegin(), lines.rend(), [](const QString& l) { return l.contains("Итого"); })->simplified(),
              "Итого за месяц 693,25");
}

} // namespace

// A list on paper: pages with the title and column titles on each, the totals on the last page
// only, "Страница N из M" at every foot; through the print dialog or straight into a PDF file.
// Read back with pdftotext and pdfinfo.
#include "platform/db/Error.h"
#include "platform/ui/PaperReport.h"
#include "support/Documents.h"
#include "support/Screenshot.h"
#include "support/ScreenTest.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace platform::ui;

namespace {

// Every test writes its PDFs into dir, a temporary folder that QTemporaryDir deletes together with
// the fixture, so files from one test never reach another.
class PaperReportTest : public testsupport::ScreenTest {
protected:
    // A statement of many lines: more than one page holds.
    static PaperReport statement(int lines, QPageLayout::Orientation orientation)
    {
        PaperReport report;
        report.title = "Ведомость выдачи";
        report.subtitles = {"за март 2024 г., все смены"};
        report.orientation = orientation;
        // The number and amount columns align right, and the name column's title is the column
        // title the first test looks for on every page.
        report.columns = {{"№", 1, Qt::AlignRight}, {"Фамилия И.О.", 6}, {"Сумма (р.)", 2, Qt::AlignRight}};
        for (int n = 1; n <= lines; ++n)
            report.rows.push_back({{QString::number(n), QString("Работник номер %1").arg(n), QString("%1,00").arg(n * 10)}});
        // The totals line carries a fixed amount rather than the sum of the rows, and the tests
        // look only for its caption.
        report.totals.push_back({{"", "ИТОГО ПО ВЕДОМОСТИ", "12 345,00"}});
        return report;
    }
    QTemporaryDir dir;
};

TEST_F(PaperReportTest, PagesRepeatTheTitlesNumberThemselvesAndEndWithTheTotals)
{
    const QString pdf = dir.filePath("statement.pdf");
    writePdf(statement(150, QPageLayout::Portrait), pdf);

    // This is an ASSERT so that the page loop below never runs over a PDF of zero or one page.
    const int pages = testsupport::pdfPageCount(pdf);
    ASSERT_GE(pages, 2) << "150 lines do not fit on one page";
    const QSizeF size = testsupport::pdfPageSize(pdf);
    // The expected sizes are A4 in PDF points, 595 by 842, allowing 2 points either way.
    EXPECT_NEAR(size.width(), 595, 2) << "A4 portrait";
    EXPECT_NEAR(size.height(), 842, 2);
    for (int page = 1; page <= pages; ++page) {
        const QString text = testsupport::pdfText(pdf, page);
        EXPECT_TRUE(text.contains("Ведомость выдачи")) << "page " << page;
        EXPECT_TRUE(text.contains("за март 2024 г., все смены")) << "page " << page;
        EXPECT_TRUE(text.contains("Фамилия И.О.")) << "page " << page;
        EXPECT_TRUE(text.contains(QString("Страница %1 из %2").arg(page).arg(pages))) << "page " << page;
        // Comparing the two booleans catches both failures: totals missing from the last page, and
        // totals leaking onto an earlier one.
        EXPECT_EQ(text.contains("ИТОГО ПО ВЕДОМОСТИ"), page == pages) << "page " << page;
    }
    // The trailing space keeps "Работник номер 1" from matching row 10, 15 or 100 on page one.
    EXPECT_TRUE(testsupport::pdfText(pdf, 1).contains("Работник номер 1 "));
    EXPECT_TRUE(testsupport::pdfText(pdf, pages).contains("Работник номер 150"));
    const QString all = testsupport::pdfText(pdf);
    // Each row number must be followed by a line break or a space. Without that, row 1 would pass
    // on the text of row 150 alone.
    for (int n = 1; n <= 150; ++n)
        ASSERT_TRUE(all.contains(QString("Работник номер %1\n").arg(n)) || all.contains(QString("Работник номер %1 ").arg(n)))
            << "line " << n << " is missing";
}

// A name longer than its column wraps onto a second line of its row: nothing is cut, and the
// rows after it follow below.
TEST_F(PaperReportTest, LongNamesWrapInTheirCellsAndAreNeverCut)
{
    PaperReport report;
    report.title = "Табель";
    report.columns = {{"№", 1, Qt::AlignRight}, {"Фамилия И.О.", 2}, {"Должность", 2}, {"Часы", 1, Qt::AlignRight}};
    report.rows.push_back({{"1", "Виноградов Евгений Михайлович Константинопольский", "Электрогазосварщик-монтажник-арматурщик", "8"}});
    report.rows.push_back({{"2", "Попов Д.А.", "Слесарь", "6"}});
    const QString pdf = dir.filePath("long.pdf");
    writePdf(report, pdf);
    const QString text = testsupport::pdfText(pdf);
    EXPECT_FALSE(text.contains(QChar(0x2026))) << "no text ends in an ellipsis";
    for (const char* word : {"Виноградов", "Михайлович", "Константинопольский", "Попов Д.А."})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
    // The job title is one hyphenated word wider than its cell. Finding both its start and its
    // last letters shows the cell broke the word and did not clip it.
    EXPECT_TRUE(text.contains("Электрогазосварщик") && text.contains("рщик")) << "a word longer than its cell goes on";
    // The page is rendered to an image only when a screenshot folder is set.
    if (!testsupport::screenshotDir().isEmpty()) {
        EXPECT_TRUE(testsupport::pdfPageToPng(pdf, 1, testsupport::screenshotDir() + "/paper-long-name.png"));
    }
}

TEST_F(PaperReportTest, LandscapeIsWiderThanHigh)
{
    const QString pdf = dir.filePath("wide.pdf");
    writePdf(statement(3, QPageLayout::Landscape), pdf);
    // Three lines fit on one landscape page, whose width and height are A4 swapped.
    EXPECT_EQ(testsupport::pdfPageCount(pdf), 1);
    const QSizeF size = testsupport::pdfPageSize(pdf);
    EXPECT_NEAR(size.width(), 842, 2);
    EXPECT_NEAR(size.height(), 595, 2);
}

TEST_F(PaperReportTest, PrintsThroughThePrintDialogAndSavesThroughTheSaveDialog)
{
    const PaperReport report = statement(5, QPageLayout::Landscape);

    const QString printed = dir.filePath("printed.pdf");
    // The next print dialog is scripted to print into a PDF at printed, so printReport can succeed
    // without a printer.
    ui.dialogs.printToPdf(printed);
    EXPECT_TRUE(printReport(report));
    EXPECT_TRUE(testsupport::pdfText(printed).contains("Работник номер 5"));
    // A width of 842 shows that the landscape orientation reached the printer and was not left to
    // the dialog's default.
    EXPECT_NEAR(testsupport::pdfPageSize(printed).width(), 842, 2) << "the printer gets the report's orientation";

    // The next dialog is cancelled, and printReport must then report false.
    ui.dialogs.cancelNext();
    EXPECT_FALSE(printReport(report));

    const QString saved = dir.filePath("saved.pdf");
    ui.dialogs.saveTo(saved);
    EXPECT_TRUE(saveReportAsPdf(report, "Ведомость.pdf"));
    // Exactly one save request is recorded at this point. Its suggested name and title must come
    // from the call and from the dialog text.
    ASSERT_EQ(ui.dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(ui.dialogs.saveRequests()[0].suggestedName, "Ведомость.pdf");
    EXPECT_EQ(ui.dialogs.saveRequests()[0].title, "Сохранить в PDF");
    EXPECT_TRUE(testsupport::pdfText(saved).contains("ИТОГО ПО ВЕДОМОСТИ"));

    ui.dialogs.cancelNext();
    EXPECT_FALSE(saveReportAsPdf(report, "Ведомость.pdf"));
    // After the cancelled save, the folder still holds only the two earlier files, so a cancel
    // writes nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"printed.pdf", "saved.pdf"}));

    // Writing into a folder that does not exist throws platform::Error and does not fail silently.
    EXPECT_THROW(writePdf(report, dir.filePath("no such folder/x.pdf")), platform::Error);
}

} // namespace

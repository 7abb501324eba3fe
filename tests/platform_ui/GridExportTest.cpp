// Lists out of the program: a grid exported to an .xlsx workbook (read back with openpyxl), its
// selected rows copied as tab-separated text, long exports under a progress dialog that cancels.
#include "platform/db/Dataset.h"
#include "platform/db/Error.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridExport.h"
#include "support/Documents.h"
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::Dataset;
using testsupport::XlsxCell;

namespace {

// Five rows that between them hold every kind of value: text, numeric, boolean, date, timestamp,
// numeric(15,4) and integer. Row 4 is mostly null. Row 5's count has 24 significant digits. The
// state column exists only so that the filter set in SetUp has something to drop.
const char* kWorkers = R"(
    select * from (values
        (1, 'Иванов Иван Иванович', 12.500000::numeric(28,6), true, date '2023-10-18',
         timestamp '2023-10-18 14:05:30', 1500.5000::numeric(15,4), 1500, 0),
        (2, 'Петрова Анна Сергеевна', 3.000000::numeric(28,6), false, null, null, 0.1234::numeric(15,4), 2, 1),
        (3, 'Сидоров Пётр', 0.125000::numeric(28,6), true, date '2024-01-05', timestamp '2024-01-05 08:00:00',
         (-1234567.89)::numeric(15,4), 12000, 0),
        (4, 'Ёлкин Фёдор', null, null, null, null, null::numeric(15,4), null, 2),
        (5, 'Длинное число', 123456789012345678.250000::numeric(28,6), false, date '2024-02-29', null,
         0.1000::numeric(15,4), 7, 1)
    ) as t(id, s_caption, cnt, b_ok, d_date, d_at, price, n_doc, state) order by id)";

// The fixture builds a window titled "Работники: список" holding a grid over the workers. The grid
// has a hidden id column, seven field columns and a "..." column with no field. Sort and filter
// are set only after the window is shown. Every test therefore starts from the grid's view of the
// data: four rows, with Ёлкин (state 2) filtered out, in descending name order: Сидоров, Петрова,
// Иванов, Длинное число.
class GridExportTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        dataset = std::make_unique<Dataset>(*conn);
        dataset->setSql(kWorkers);
        dataset->open();
        window.setWindowTitle("Работники: список");
        grid = new Grid(dataset.get());
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(grid);
        // Hidden, so neither the workbook nor the clipboard may show it, although it is the first
        // column added.
        GridColumn id;
        id.field = "id";
        id.title = "Код";
        id.visible = false;
        grid->addColumn(id);
        grid->addColumn("s_caption", "ФИО", 200);
        grid->addColumn("cnt", "Кол-во", 80);
        // True shows as "+" and false as empty text. False therefore leaves no cell in the
        // workbook (nullopt for Петрова and Длинное число) and an empty field on the clipboard.
        GridColumn ok;
        ok.field = "b_ok";
        ok.title = "OK";
        ok.trueText = "+";
        ok.falseText = "";
        grid->addColumn(ok);
        grid->addColumn("d_date", "Дата", 85);
        grid->addColumn("d_at", "Заведен", 130);
        grid->addColumn("price", "Цена", 90);
        grid->addColumn("n_doc", "№ док.", 60);
        // Has no field; the tests expect it in neither the workbook nor the copied text.
        grid->addEllipsisColumn();
        window.resize(800, 300);
        window.show();
        // The user sorted by name, newest letters first, and filtered a state out.
        dataset->setSort("s_caption DESC");
        dataset->setFilter("state <> 2");
        dataset->setFiltered(true);
    }
    void TearDown() override
    {
        // The grid is deleted before the dataset it was built over is reset, so the grid never
        // outlives its dataset. Deleting it also takes it out of the window, which is destroyed
        // later with the fixture.
        window.hide();
        delete grid;
        dataset.reset();
        DbTest::TearDown();
    }
    // Finds one of the grid's context-menu actions by its visible text. When none matches, it
    // records a test failure.
    QAction* action(const QString& text)
    {
        for (QAction* a : grid->actions())
            if (a->text() == text)
                return a;
        ADD_FAILURE() << "no action " << text.toStdString();
        return nullptr;
    }
    // Expected workbook cells as {type, value, number format}: "n" number, "s" text, "d" date.
    // "General" is the format used when a test names none.
    static XlsxCell number(const QString& value, const QString& format = "General") { return {"n", value, format}; }
    static XlsxCell text(const QString& value) { return {"s", value, "General"}; }
    static XlsxCell date(const QString& value, const QString& format = "dd.mm.yyyy") { return {"d", value, format}; }

    QTemporaryDir dir;
    testsupport::ScriptedUi ui;
    std::unique_ptr<Dataset> dataset;
    QWidget window;
    Grid* grid = nullptr;
};

TEST_F(GridExportTest, WorkbookHoldsTheShownColumnsAndTheRowsInTheGridsOrderWithNumbersAndDatesAsSuch)
{
    const QString path = dir.filePath("workers.xlsx");
    ASSERT_TRUE(exportToXlsx(*grid, path));
    const testsupport::XlsxSheet sheet = testsupport::readXlsx(path);

    // The colon of "Работники: список" is dropped and the words are kept, giving "Работники
    // список".
    EXPECT_EQ(sheet.name, "Работники список") << "the window's title, without the characters a sheet name refuses";
    EXPECT_EQ(sheet.frozen, "A2") << "the titles stay in view";
    ASSERT_EQ(sheet.rows.size(), 5u) << "the titles and the four rows the filter lets through";
    std::vector<QString> titles;
    for (const auto& c : sheet.rows[0])
        titles.push_back(c ? c->value : QString());
    // Six columns are added visibly after the hidden one, plus "OK", giving seven titles. The
    // "..." column adds no title.
    EXPECT_EQ(titles, std::vector<QString>({"ФИО", "Кол-во", "OK", "Дата", "Заведен", "Цена", "№ док."}))
        << "neither the hidden column nor the \"...\" column";

    using Row = std::vector<std::optional<XlsxCell>>;
    // Price values keep at least two decimals and up to four, with thousands grouped. For example,
    // 0.1234 keeps all four and -1234567.89 keeps two.
    const QString money = "#,##0.00##";
    // Rows follow the grid's sort, not the query's order by id. Nulls and empty texts leave no
    // cell. Dates are written as date-time values with a date format, and whole counts get the "0"
    // format.
    const std::vector<Row> expected = {
        {text("Сидоров Пётр"), number("0.125"), text("+"), date("2024-01-05T00:00:00"),
         date("2024-01-05T08:00:00", "dd.mm.yyyy hh:mm:ss"), number("-1234567.89", money), number("12000", "0")},
        {text("Петрова Анна Сергеевна"), number("3"), std::nullopt, std::nullopt, std::nullopt,
         number("0.1234", money), number("2", "0")},
        {text("Иванов Иван Иванович"), number("12.5"), text("+"), date("2023-10-18T00:00:00"),
         date("2023-10-18T14:05:30", "dd.mm.yyyy hh:mm:ss"), number("1500.5", money), number("1500", "0")},
        // 24 significant digits would not survive a workbook's number: kept as the grid shows it.
        {text("Длинное число"), text("123\u00A0456\u00A0789\u00A0012\u00A0345\u00A0678,25"), std::nullopt, date("2024-02-29T00:00:00"),
         std::nullopt, number("0.1", money), number("7", "0")},
    };
    for (std::size_t r = 0; r < expected.size(); ++r) {
        // Padded with empty cells up to the expected length, so trailing columns that were never
        // written compare as nullopt.
        Row actual = sheet.rows[r + 1];
        actual.resize(expected[r].size());
        EXPECT_EQ(actual, expected[r]) << "row " << r + 1;
    }
}

// A floating column may hold what a workbook's number cannot: those go in as the grid's text.
TEST_F(GridExportTest, FloatingNumbersAreNumbersButNotANumberAndInfinityAreText)
{
    // The dataset is closed before its SQL is replaced. Filtering is switched off because the new
    // query has no state column for the SetUp filter.
    dataset->close();
    dataset->setFiltered(false);
    // The columns are named id, s_caption and cnt so the grid's existing columns bind to them. cnt
    // is float8, which can hold NaN and infinities.
    dataset->setSql("select 1 as id, v as s_caption, v::float8 as cnt from unnest(array['1.5e-05', 'NaN', '-Infinity']) v");
    dataset->open();
    const QString path = dir.filePath("floats.xlsx");
    ASSERT_TRUE(exportToXlsx(*grid, path));
    const testsupport::XlsxSheet sheet = testsupport::readXlsx(path);
    ASSERT_EQ(sheet.rows.size(), 4u);
    // Index 1 is the cnt column, because the hidden id column takes no place in the sheet.
    EXPECT_EQ(sheet.rows[1][1], number("1.5e-05"));
    EXPECT_EQ(sheet.rows[2][1], text("NaN"));
    EXPECT_EQ(sheet.rows[3][1], text("-Infinity"));
}

TEST_F(GridExportTest, StoppedExportLeavesTheFileThatWasThere)
{
    const QString path = dir.filePath("workers.xlsx");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the workbook of yesterday");
    }
    std::vector<std::pair<int, int>> reports;
    // The progress callback gets (done, total) and returns false to stop the export.
    EXPECT_FALSE(exportToXlsx(*grid, path, [&](int done, int total) {
        reports.emplace_back(done, total);
        return false;
    }));
    // A single report, {0, 4}: the callback is asked before any row is written, with the four
    // filtered rows as the total. Returning false ends the export there.
    EXPECT_EQ(reports, (std::vector<std::pair<int, int>>{{0, 4}}));
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "the workbook of yesterday");
    // Only the old file is in the folder, so the export left no temporary file behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"workers.xlsx"})) << "no partial file left";
}

TEST_F(GridExportTest, ContextMenuExportsThroughTheSaveDialogAndTellsWhenTheFileCannotBeWritten)
{
    EXPECT_EQ(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
    const QString path = dir.filePath("list.xlsx");
    // The scripted dialogs answer the next save request with this path.
    ui.dialogs.saveTo(path);
    action("Экспорт в Excel")->trigger();
    ASSERT_EQ(ui.dialogs.saveRequests().size(), 1u);
    EXPECT_EQ(ui.dialogs.saveRequests()[0].title, "Экспорт в Excel");
    // The suggested file name is the sheet name with ".xlsx" added.
    EXPECT_EQ(ui.dialogs.saveRequests()[0].suggestedName, "Работники список.xlsx");
    EXPECT_EQ(testsupport::readXlsx(path).rows.size(), 5u);

    // The next save request is answered as cancelled.
    ui.dialogs.cancelNext();
    action("Экспорт в Excel")->trigger();
    EXPECT_TRUE(ui.prompter.noMessages()) << "a cancelled dialog writes and says nothing";

    // A path inside a folder that does not exist. The write must fail, and the error message names
    // the path.
    const QString nowhere = dir.filePath("no such folder/list.xlsx");
    ui.dialogs.saveTo(nowhere);
    action("Экспорт в Excel")->trigger();
    ASSERT_EQ(ui.prompter.count(), 1);
    EXPECT_EQ(ui.prompter.last().kind, MessageKind::Error);
    EXPECT_TRUE(ui.prompter.last().text.contains(nowhere)) << ui.prompter.last().text.toStdString();
    // No ".part" file is left even for a failed write.
    EXPECT_FALSE(QFile::exists(nowhere + ".part"));
}

TEST_F(GridExportTest, CopyPutsTheTitlesAndTheSelectedRowsOnTheClipboardAsTabSeparatedText)
{
    const QString titles = "ФИО\tКол-во\tOK\tДата\tЗаведен\tЦена\t№ док.\n";
    const QString sidorov = "Сидоров Пётр\t0,125\t+\t05.01.2024\t05.01.2024 8:00:00\t-1234567,89\t12000\n";
    const QString ivanov = "Иванов Иван Иванович\t12,5\t+\t18.10.2023\t18.10.2023 14:05:30\t1500,5\t1500\n";
    // A single-selection list: the current row.
    dataset->setRecNo(3);
    action("Копировать")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), titles + ivanov);

    // Rows marked with Ctrl+click, in the list's order.
    grid->setMultiSelect(true);
    grid->clearMarks();
    // Rows 2 and 0 (zero-based: Иванов, then Сидоров) are marked out of order. The clipboard still
    // lists Сидоров first, as the list does.
    grid->setRowMarked(2, true);
    grid->setRowMarked(0, true);
    action("Копировать")->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), titles + sidorov + ivanov);
}

// A list of 3,000 rows: the export shows its progress dialog and ends it; cancelling it while it
// runs writes nothing.
TEST_F(GridExportTest, LongExportShowsAProgressDialogThatCancels)
{
    dataset->close();
    dataset->setFiltered(false);
    // 3,000 rows, enough to reach kProgressFromRows, which the next assertion checks.
    dataset->setSql("select g as id, 'Строка ' || g as s_caption, g * 0.5 as cnt from generate_series(1, 3000) g");
    dataset->open();
    ASSERT_GE(dataset->recordCount(), kProgressFromRows);

    // An application-wide event filter. It sees each progress dialog's Show event, records the
    // dialog's title and the text of its button, and cancels the dialog at once when asked. It
    // returns false so the dialog still gets every event.
    struct Watch : QObject {
        bool cancel = false;
        int shown = 0;
        QString title, cancelText;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* dialog = qobject_cast<QProgressDialog*>(watched);
            if (dialog && event->type() == QEvent::Show) {
                ++shown;
                title = dialog->windowTitle();
                if (auto* button = dialog->findChild<QPushButton*>())
                    cancelText = button->text();
                if (cancel)
                    dialog->cancel();
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);

    const QString path = dir.filePath("rows.xlsx");
    ui.dialogs.saveTo(path);
    action("Экспорт в Excel")->trigger();
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.title, "Экспорт в Excel");
    EXPECT_EQ(watch.cancelText, "Отмена");
    EXPECT_TRUE(window.findChildren<QProgressDialog*>().isEmpty()) << "the dialog is gone when the export ends";
    const testsupport::XlsxSheet sheet = testsupport::readXlsx(path);
    ASSERT_EQ(sheet.rows.size(), 3001u);
    ASSERT_TRUE(sheet.rows[3000][0]);
    EXPECT_EQ(sheet.rows[3000][0]->value, "Строка 3000");
    // cnt for row 3000 is 3000 × 0.5 = 1500.0, written as the number "1500".
    EXPECT_EQ(sheet.rows[3000][1]->value, "1500");

    // This time the dialog is cancelled as soon as it shows. No file, no ".part" and no message
    // may follow.
    watch.cancel = true;
    const QString cancelled = dir.filePath("cancelled.xlsx");
    ui.dialogs.saveTo(cancelled);
    action("Экспорт в Excel")->trigger();
    // Removed before the filter object goes out of scope at the end of the test.
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shown, 2);
    EXPECT_FALSE(QFile::exists(cancelled));
    EXPECT_FALSE(QFile::exists(cancelled + ".part"));
    EXPECT_TRUE(ui.prompter.noMessages());
}

} // namespace

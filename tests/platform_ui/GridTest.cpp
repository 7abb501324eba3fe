// Data-bound controls over datasets opened on a real database: grid, lookup combo, data text.
#include "platform/db/Dataset.h"
#include "platform/ui/Contrast.h"
#include "platform/ui/DataText.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "platform/ui/StyleManager.h"
#include "support/DropDown.h"
#include "support/ScreenTest.h"
#include "support/Screenshot.h"
#include "support/TestDatabase.h"

#include <QApplication>
#include <QBrush>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <functional>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace platform::ui;
using platform::db::Dataset;

namespace {

// Sends a left click (press and release) at a point of a widget.
void click(QWidget* widget, QPoint pos)
{
    // Press and release go through sendEvent, so both are handled before the function returns. The
    // global position is mapped from the widget's own position.
    const QPointF local(pos);
    const QPointF global(widget->mapToGlobal(pos));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Four workers. Row 4 holds nulls in every value column. The state values 0, 1, 0, 2 drive the
// filter and the row colouring, and price uses the t_money type.
const char* kWorkers = R"(
    select * from (values
        (1, 'Иванов Иван Иванович', 12.500000::numeric(28,6), true, date '2023-10-18', 0, 1500.5000::t_money, 1500),
        (2, 'Петрова Анна Сергеевна', 3.000000::numeric(28,6), false, null, 1, 0.1234::t_money, 2),
        (3, 'Сидоров Пётр', 0.125000::numeric(28,6), true, date '2024-01-05', 0, -1234567.8900::t_money, 12000),
        (4, 'Ёлкин Фёдор', null, null, null, 2, null, null)
    ) as t(id, s_caption, cnt, b_ok, d_date, state, price, n_doc) order by id)";

// Each test gets the workers' dataset opened on a test connection. The default locale is C, so
// numbers read with a point. Tests that need Russian notation switch the default themselves, and
// TearDown sets Russian as the default again.
class DataControlsTest : public testsupport::DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        QLocale::setDefault(QLocale::c());
        dataset = std::make_unique<Dataset>(*conn);
        dataset->setSql(kWorkers);
        dataset->open();
    }
    void TearDown() override
    {
        QLocale::setDefault(russian_);
        dataset.reset();
        DbTest::TearDown();
    }
    // A grid over the workers with the usual columns, laid out on screen (offscreen).
    std::unique_ptr<Grid> makeGrid()
    {
        // The grid is not parented: the returned unique_ptr owns it. Columns 0–3 are bound to
        // fields, and column 4 is the "..." column with no field.
        auto grid = std::make_unique<Grid>(dataset.get());
        grid->addColumn("s_caption", "ФИО", 220);
        grid->addColumn("cnt", "Кол-во", 80);
        grid->addColumn("b_ok", "OK", 40);
        grid->addColumn("d_date", "Дата", 90);
        grid->addEllipsisColumn();
        grid->resize(520, 200);
        grid->show();
        return grid;
    }
    QString cell(Grid& grid, int row, int column, int role = Qt::DisplayRole)
    {
        // Reads what the grid's model gives for a cell in the given role, as a string.
        return grid.model()->index(row, column).data(role).toString();
    }

    testsupport::ScriptedUi ui;
    std::unique_ptr<Dataset> dataset;
    const QLocale russian_{QLocale::Russian, QLocale::Russia};
};

TEST_F(DataControlsTest, GridShowsTheDatasetRowsWithFormattedValues)
{
    auto grid = makeGrid();
    GridColumn fixed;
    fixed.field = "cnt";
    fixed.title = "Кол-во";
    // The same cnt field again, but with fixed decimals.
    fixed.decimals = 2;
    const int fixedColumn = grid->addColumn(fixed);

    ASSERT_EQ(grid->model()->rowCount(), 4);
    EXPECT_EQ(cell(*grid, 1, 0), "Петрова Анна Сергеевна");
    EXPECT_EQ(cell(*grid, 0, 1), "12.5");
    EXPECT_EQ(cell(*grid, 1, 1), "3");
    // 0.125 with two fixed decimals rounds to "0.13". The auto column shows trailing zeros
    // dropped: "12.5", "3".
    EXPECT_EQ(cell(*grid, 2, fixedColumn), "0.13");
    // Booleans in a column with no true or false text show as "1" and "0".
    EXPECT_EQ(cell(*grid, 0, 2), "1");
    EXPECT_EQ(cell(*grid, 1, 2), "0");
    EXPECT_EQ(cell(*grid, 0, 3), "18.10.2023");
    EXPECT_EQ(cell(*grid, 3, 1), "");
    EXPECT_EQ(cell(*grid, 3, 4), "") << "a column without a field shows nothing";

    const auto alignment = [&](int column) {
        return grid->model()->index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment(1), Qt::AlignRight) << "numbers";
    EXPECT_EQ(alignment(0), Qt::AlignLeft) << "text";

    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), "ФИО");
    EXPECT_TRUE(grid->model()->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(), Qt::AlignCenter);
    EXPECT_EQ(grid->columnWidth(0), 220);

    // Changing the default locale after the grid is built changes the very next read. The grid
    // formats each time a cell is asked for, not once.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    EXPECT_EQ(cell(*grid, 0, 1), "12,5") << "the workstation's decimal mark";

    // Reopening with fewer rows (a filter) resets the grid.
    dataset->setFilter("state = 0");
    dataset->setFiltered(true);
    // state = 0 leaves Иванов and Сидоров, so Сидоров is the second row.
    EXPECT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(cell(*grid, 1, 0), "Сидоров Пётр");
    dataset->close();
    // Closing the dataset empties the model rather than leaving stale rows.
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

TEST_F(DataControlsTest, GridCurrentRowFollowsTheRecordNumberBothWays)
{
    auto grid = makeGrid();
    EXPECT_EQ(grid->currentRow(), 0);

    dataset->setRecNo(3);
    // The record number is one-based and the grid row zero-based: record 3 is row 2. In single
    // selection the marked rows are just the current one.
    EXPECT_EQ(grid->currentRow(), 2);
    EXPECT_EQ(grid->markedRows(), QList<int>({2}));

    // The user clicks a row.
    click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(dataset->recNo(), 2);
    EXPECT_EQ(dataset->field("s_caption").asString(), "Петрова Анна Сергеевна");

    // The user moves with the keyboard.
    grid->setFocus();
    // Key Down from record 2 moves the dataset to record 3.
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(grid.get(), &down);
    EXPECT_EQ(dataset->recNo(), 3);

    // Reopening goes back to the first row; a refresh returning to a row moves the grid with it.
    dataset->close();
    dataset->open();
    // After close and open the grid follows the dataset back to its first row.
    EXPECT_EQ(grid->currentRow(), 0);
    dataset->setRecNo(4);
    EXPECT_EQ(grid->currentRow(), 3);
}

TEST_F(DataControlsTest, GridSignalsTitleClicksDoubleClicksAndEllipsisButtons)
{
    auto grid = makeGrid();
    std::vector<std::pair<int, QString>> titles;
    std::vector<std::pair<int, int>> buttons;
    std::vector<int> doubles;
    QObject::connect(grid.get(), &Grid::titleClicked, [&](int c, const QString& f) { titles.emplace_back(c, f); });
    QObject::connect(grid.get(), &Grid::ellipsisClicked, [&](int r, int c) {
        EXPECT_EQ(dataset->recNo(), r + 1) << "the row is current when the handler runs";
        buttons.emplace_back(r, c);
    });
    QObject::connect(grid.get(), &Grid::rowDoubleClicked, [&](int r) { doubles.push_back(r); });

    QHeaderView* header = grid->horizontalHeader();
    // A click 10 px inside the second header section reports column 1 with its field, "cnt".
    click(header->viewport(), QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], std::make_pair(1, QString("cnt")));

    // Row 2, column 4: the "..." column's button on the third row. It must have a non-empty
    // rectangle for the click to land.
    const QRect button = grid->ellipsisRect(2, 4);
    ASSERT_FALSE(button.isEmpty());
    click(grid->viewport(), button.center());
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0], std::make_pair(2, 4));
    // The button made record 3 current (row 2 + 1) before the handler ran, as the handler's own
    // check shows.
    EXPECT_EQ(dataset->recNo(), 3);
    // A click in the same cell beside a field column's button is an ordinary click.
    click(grid->viewport(), grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_EQ(buttons.size(), 1u);

    // doubleClickRow takes a zero-based row and makes record row + 1 current before signalling.
    grid->doubleClickRow(3);
    EXPECT_EQ(doubles, std::vector<int>({3}));
    EXPECT_EQ(dataset->recNo(), 4);
}

TEST_F(DataControlsTest, GridColoursRowsThroughTheHookAndKeepsMarks)
{
    auto grid = makeGrid();
    // The hook is asked per zero-based row and returns a colour, or nullopt for the style's own
    // background. Here rows with state 0 (rows 0 and 2) are pale red.
    grid->setRowBackground([this](int row) -> std::optional<QColor> {
        if (dataset->fieldAt(row, "state").asInt() == 0)
            return kPaleRed;
        return std::nullopt;
    });
    const auto background = [&](int row) { return grid->model()->index(row, 1).data(Qt::BackgroundRole); };
    EXPECT_EQ(background(0).value<QBrush>().color(), kPaleRed);
    // A row the hook leaves alone has no background value at all, not a default brush.
    EXPECT_FALSE(background(1).isValid());
    EXPECT_EQ(background(2).value<QBrush>().color(), kPaleRed);

    grid->setMultiSelect(true);
    grid->clearMarks();
    grid->setRowMarked(0, true);
    // Rows 0 and 3 are marked. Then records 2 and 4 are made current, which passes over an
    // unmarked row and ends on a marked one.
    grid->setRowMarked(3, true);
    dataset->setRecNo(2); // walking the marked rows must not lose the marks
    dataset->setRecNo(4);
    EXPECT_EQ(grid->markedRows(), QList<int>({0, 3}));
    EXPECT_EQ(grid->currentRow(), 3);
}

TEST_F(DataControlsTest, GridOverAHundredThousandRowsJumpsToTheLastRow)
{
    Dataset big(*conn);
    big.setSql("select g as id, 'Позиция № ' || g as s_caption from generate_series(1, 100000) g");
    big.open();
    Grid grid(&big);
    grid.addColumn("id", "№", 80);
    grid.addColumn("s_caption", "Наименование", 200);
    grid.resize(320, 240);
    grid.show();

    ASSERT_EQ(grid.model()->rowCount(), 100000);
    // last() moves the dataset. The grid follows to row 99,999 and must scroll that row into the
    // viewport.
    big.last();
    EXPECT_EQ(grid.currentRow(), 99999);
    EXPECT_TRUE(grid.viewport()->rect().intersects(grid.visualRect(grid.model()->index(99999, 0))))
        << "scrolled to the current row";
    // The last row's text is read on demand. "100000" confirms that the final record is shown, not
    // an earlier one.
    EXPECT_EQ(grid.model()->index(99999, 1).data().toString(), "Позиция № 100000");
}

TEST_F(DataControlsTest, LookupComboKeyAndSelectionFollowEachOther)
{
    Dataset paints(*conn);
    paints.setSql("select * from (values (0, 'Без окраски'), (5, 'RAL 1015 Слоновая кость'), (7, 'RAL 3020 Красный'),"
                  " (9, 'RAL 5005 Синий')) as t(id, s_code) order by id");
    paints.open();
    LookupCombo combo;
    // The combo takes its keys from id and its texts from s_code of the given dataset.
    combo.setList(&paints, "id", "s_code");
    EXPECT_FALSE(combo.hasValue()) << "nothing is chosen at first";

    struct Case {
        qint64 key;
        int index;
        QString text;
        qint64 keyValue;
    };
    // Each case sets a key and expects an index, a text and the key read back. A key of -1, or one
    // absent from the list such as 42, gives index -1, empty text and key -1. A key of 0 is found
    // like any other.
    const Case cases[] = {
        {7, 2, "RAL 3020 Красный", 7},
        {-1, -1, "", -1},
        {9, 3, "RAL 5005 Синий", 9},
        {0, 0, "Без окраски", 0}, // 0 is a key like any other (item type 0, result 0)
        {42, -1, "", -1},
    };
    for (const Case& c : cases) {
        combo.setKeyValue(c.key);
        EXPECT_EQ(combo.currentIndex(), c.index) << "key " << c.key;
        EXPECT_EQ(combo.currentText(), c.text) << "key " << c.key;
        EXPECT_EQ(combo.keyValue(), c.keyValue) << "key " << c.key;
        EXPECT_EQ(combo.hasValue(), c.index >= 0) << "key " << c.key;
    }

    combo.setKeyValue(5);
    // Key 5 is the second row, so it becomes record 2 of the list.
    EXPECT_EQ(paints.recNo(), 2) << "choosing a row makes it the list's current record";

    std::vector<qint64> chosen;
    QObject::connect(&combo, &LookupCombo::keyChosen, [&](qint64 key) { chosen.push_back(key); });
    combo.show();
    // A click on the fourth item (index 3) emits keyChosen once, with key 9.
    testsupport::clickInDropDown(&combo, 3);
    EXPECT_EQ(chosen, std::vector<qint64>({9}));
    EXPECT_EQ(combo.keyValue(), 9);
    EXPECT_EQ(paints.field("s_code").asString(), "RAL 5005 Синий");

    // The list closes and reopens: the kept key is shown again.
    paints.close();
    // A closed list leaves no value to show, and the key reads -1.
    EXPECT_FALSE(combo.hasValue());
    EXPECT_EQ(combo.keyValue(), -1);
    paints.open();
    // The kept key 9 is found again when the list reopens.
    EXPECT_EQ(combo.currentText(), "RAL 5005 Синий");
    EXPECT_EQ(combo.keyValue(), 9);
}

// "Closed up" means the drop-down list that was open has closed: Qt hides the popup of a box on its
// own (the box hidden, disabled, its window deactivated), and that is no closing by the user.
// A lookup box builds no drop-down until it opens, yet measures as QComboBox does for twelve
// characters and an icon, in every style of the program.
TEST_F(DataControlsTest, LookupComboIsAsWideAsTwelveCharactersInEveryStyle)
{
    for (const QString& name : StyleManager::styleNames()) {
        ASSERT_TRUE(StyleManager::apply(name, false)) << name.toStdString();
        LookupCombo lookup;
        QComboBox plain;
        // The plain combo holds an item far longer than twelve characters. Equal hints therefore
        // show that the lookup box's width comes from the twelve-character minimum, not from its
        // content.
        plain.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        plain.setMinimumContentsLength(12);
        plain.addItem(QStringLiteral("Название много длиннее двенадцати знаков"));
        EXPECT_EQ(lookup.sizeHint(), plain.sizeHint()) << name.toStdString();
        EXPECT_EQ(lookup.minimumSizeHint(), plain.minimumSizeHint()) << name.toStdString();
    }
    // The default style is applied again, so later tests do not run under the last style of the
    // loop.
    StyleManager::apply(StyleManager::kDefaultStyle);
}

TEST_F(DataControlsTest, LookupComboClosesUpOnlyWhenItsListWasOpen)
{
    Dataset paints(*conn);
    paints.setSql("select * from (values (5, 'RAL 1015'), (7, 'RAL 3020')) as t(id, s_code) order by id");
    paints.open();
    QWidget window;
    auto* combo = new LookupCombo(&window);
    combo->setList(&paints, "id", "s_code");
    window.show();
    int closedUp = 0;
    QObject::connect(combo, &LookupCombo::closedUp, [&] { ++closedUp; });

    // Closing a popup that was never open, disabling and enabling, and hiding and showing the
    // window must each emit nothing, also after pending events run.
    combo->hidePopup();
    combo->setEnabled(false);
    combo->setEnabled(true);
    window.hide();
    window.show();
    QApplication::processEvents();
    EXPECT_EQ(closedUp, 0);

    // Opened and closed with Esc: closed up once, with nothing chosen.
    combo->setFocus();
    // F4 opens the drop-down and Escape closes it: closedUp fires once and no value is chosen.
    QTest::keyClick(combo, Qt::Key_F4);
    ASSERT_TRUE(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(closedUp, 1);
    EXPECT_FALSE(combo->hasValue());
    // A second hidePopup after the list has already closed must not emit again.
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_EQ(closedUp, 1);
}

// A handler of the closing reads the row the user chose, whichever way it was chosen: Qt hides
// the drop-down before it applies the row clicked or taken with Enter there.
TEST_F(DataControlsTest, LookupComboClosesUpOnTheRowChosenWithTheMouseOrTheKeys)
{
    Dataset lines(*conn);
    lines.setSql("select * from (values (2, 'Заявка 2'), (5, 'Заявка 5'), (8, 'Заявка 8'), (9, 'Брак')) as t(id, s_caption)"
                 " order by id");
    lines.open();
    QWidget window;
    auto* combo = new LookupCombo(&window);
    combo->setList(&lines, "id", "s_caption");
    window.show();
    struct Seen {
        qint64 key;
        QString shown;
        QString current;
    };
    std::vector<Seen> seen;
    // The handler reads the key, the shown text and the list's current caption at the moment
    // closedUp fires. So each case checks that the chosen row is already applied when the signal
    // comes.
    QObject::connect(combo, &LookupCombo::closedUp, [&] {
        seen.push_back({combo->keyValue(), combo->currentText(), lines.field("s_caption").asString()});
    });

    struct Case {
        const char* way;
        std::function<void()> choose;
        qint64 key;
        QString caption;
    };
    // The cases run in order and each starts from the previous choice. The last one presses Up on
    // the closed box while Брак (index 3) is current, which moves to index 2: key 8, "Заявка 8".
    const Case cases[] = {
        {"a click on the row", [&] { testsupport::clickInDropDown(combo, 2); }, 8, "Заявка 8"},
        {"another click", [&] { testsupport::clickInDropDown(combo, 0); }, 2, "Заявка 2"},
        {"arrows and Enter", [&] { testsupport::chooseInDropDownWithKeys(combo, 1); }, 5, "Заявка 5"},
        {"first letters and Enter", [&] { testsupport::typeInDropDown(combo, "Бр"); }, 9, "Брак"},
        {"the Up arrow on the closed box",
         [&] {
             combo->setFocus();
             QTest::keyClick(combo, Qt::Key_Up);
             QApplication::processEvents();
         },
         8, "Заявка 8"},
    };
    for (const Case& c : cases) {
        seen.clear();
        c.choose();
        // Exactly one closedUp per way of choosing, none more.
        ASSERT_EQ(seen.size(), 1u) << c.way;
        EXPECT_EQ(seen[0].key, c.key) << c.way;
        EXPECT_EQ(seen[0].shown, c.caption) << c.way;
        EXPECT_EQ(seen[0].current, c.caption) << c.way << ": the list's current record";
    }
}

TEST_F(DataControlsTest, DataTextShowsTheCurrentRowsField)
{
    DataText text;
    // Shows the field cnt of the dataset's current record, and follows the record as it changes.
    text.setSource(dataset.get(), "cnt");
    EXPECT_EQ(text.text(), "12.5");
    dataset->next();
    EXPECT_EQ(text.text(), "3");
    GridColumn money;
    money.decimals = 4;
    // Only decimals is set here; four fixed decimals turn 3 into "3.0000".
    text.setFormat(money);
    EXPECT_EQ(text.text(), "3.0000");
    dataset->close();
    // Closing the dataset leaves empty text.
    EXPECT_EQ(text.text(), "");
    dataset->open();
    // Reopening returns to record 1, and the format set earlier still applies: "12.5000".
    EXPECT_EQ(text.text(), "12.5000");
}

TEST_F(DataControlsTest, GridAndDataTextShowNumbersInRussianNotationByColumnFormat)
{
    QLocale::setDefault(russian_);
    auto grid = makeGrid();
    // Adds a column for a field with a given number format and returns the new column's index.
    const auto column = [&](const char* field, NumberFormat format) {
        GridColumn definition;
        definition.field = field;
        definition.numberFormat = format;
        return grid->addColumn(definition);
    };
    const int money = column("price", NumberFormat::Money);
    const int moneyAsQuantity = column("price", NumberFormat::Quantity);
    const int quantity = column("cnt", NumberFormat::Auto);
    const int count = column("n_doc", NumberFormat::Auto);
    const int countAsMoney = column("n_doc", NumberFormat::Money);

    struct Case {
        int column;
        QStringList rows; // "_" stands for the group separator
    };
    // Read by row, zero-based. Money keeps two to four decimals and groups thousands. Quantity
    // drops trailing zeros but groups. Auto on a numeric trims zeros, auto on an integer is not
    // grouped, and money on an integer adds ",00". Null is empty in every column.
    const Case cases[] = {
        {money, {"1_500,50", "0,1234", "-1_234_567,89", ""}},
        {moneyAsQuantity, {"1_500,5", "0,1234", "-1_234_567,89", ""}},
        {quantity, {"12,5", "3", "0,125", ""}},
        {count, {"1500", "2", "12000", ""}}, // whole numbers are not grouped
        {countAsMoney, {"1_500,00", "2,00", "12_000,00", ""}},
    };
    for (const Case& c : cases) {
        for (int row = 0; row < 4; ++row) {
            QString expected = c.rows[row];
            // "_" in the cases is replaced by the Russian locale's own group separator before
            // comparing.
            expected.replace(u'_', russian_.groupSeparator());
            EXPECT_EQ(cell(*grid, row, c.column), expected) << "column " << c.column << ", row " << row;
        }
    }

    DataText text;
    text.setSource(dataset.get(), "price");
    GridColumn format;
    format.numberFormat = NumberFormat::Money;
    text.setFormat(format);
    // Money without fixed decimals: 1500.5 shows two decimals, grouped with a no-break space.
    EXPECT_EQ(text.text(), "1\u00A0500,50");
    format.decimals = 4;
    text.setFormat(format);
    EXPECT_EQ(text.text(), "1\u00A0500,5000") << "fixed decimals, still grouped";
    dataset->setRecNo(3);
    // Record 3 is Сидоров: fixed four decimals, with each thousands group kept.
    EXPECT_EQ(text.text(), "-1\u00A0234\u00A0567,8900");
}

TEST_F(DataControlsTest, EditTextIsNeverGroupedSoItReadsBackAsANumber)
{
    QLocale::setDefault(russian_);
    dataset->setRecNo(3);
    // Edit text uses the Russian decimal comma but no grouping, so it parses back as a number:
    // -1234567.89 becomes "-1234567,89".
    EXPECT_EQ(editText(dataset->field("price")), "-1234567,89");
    EXPECT_EQ(editText(dataset->field("n_doc")), "12000");
    EXPECT_EQ(editText(dataset->field("cnt")), "0,125");
    EXPECT_EQ(editText(dataset->field("d_date")), "05.01.2024");
    dataset->setRecNo(4);
    // Record 4 has a null price, which edits as empty text.
    EXPECT_EQ(editText(dataset->field("price")), "");
}

// Rows painted by the hook read well in every style, also when selected. The cells hold full-block
// characters, so the text colour is what the blocks are drawn in.
TEST_F(DataControlsTest, PaintedRowsReadInEveryStyle)
{
    Dataset rows(*conn);
    // Each cell is six full-block characters (U+2588), so the glyph pixels show the text colour
    // directly.
    rows.setSql("select g as id, repeat(U&'\\2588', 6) as s_caption from generate_series(1, 4) g");
    rows.open();
    struct Row {
        const char* name;
        std::optional<QColor> paint;
        bool selected;
    };
    // Indexed by zero-based row. Only the third row's kind is selected, which matches record 3
    // being made current below.
    const Row kinds[] = {
        {"pale red", kPaleRed, false},
        {"pale green", kPaleGreen, false},
        {"pale red, selected", kPaleRed, true},
        {"not painted", std::nullopt, false},
    };
    for (const QString& style : StyleManager::styleNames()) {
        SCOPED_TRACE(style.toStdString());
        ASSERT_TRUE(StyleManager::apply(style));
        Grid grid(&rows);
        grid.addColumn("s_caption", "Наименование", 160);
        grid.setRowBackground([&](int row) { return kinds[row].paint; });
        grid.resize(200, 160);
        grid.show();
        rows.setRecNo(3);
        // Posted events run first, so layout and pending updates are in place before the viewport
        // is grabbed.
        QCoreApplication::sendPostedEvents();
        const QImage image = grid.viewport()->grab().toImage();
        const QPalette palette = grid.palette();

        for (int row = 0; row < 4; ++row) {
            SCOPED_TRACE(kinds[row].name);
            const QRect cell = grid.visualRect(grid.model()->index(row, 0));
            const int y = cell.center().y();
            // Behind the text: the cell's right end, which the short text never reaches.
            const QColor background = image.pixelColor(cell.right() - 3, y);
            // Starts from the background itself (ratio 1). It then keeps the pixel in the cell's
            // left half that contrasts most with it, which is the blocks' colour.
            QColor text = background;
            for (int x = cell.left() + 3; x < cell.left() + cell.width() / 2; ++x)
                if (contrastRatio(image.pixelColor(x, y), background) > contrastRatio(text, background))
                    text = image.pixelColor(x, y);
            if (kinds[row].selected) {
                EXPECT_EQ(background, palette.color(QPalette::Highlight)) << "the style's selection";
            } else if (kinds[row].paint) {
                EXPECT_EQ(background, *kinds[row].paint);
            }
            // Every kind of row, including the selected and the unpainted ones, must reach
            // kReadableContrast against its own background.
            EXPECT_GE(contrastRatio(text, background), kReadableContrast)
                << "text " << text.name().toStdString() << " on " << background.name().toStdString();
        }
    }
    StyleManager::apply(StyleManager::kDefaultStyle);
}

// The grid draws its lines itself (as fills, much cheaper than the table view's strokes): they fall
// on exactly the pixels the table view would draw, scrolled or not, with a hidden column, with
// fewer rows than the grid is tall.
TEST_F(DataControlsTest, GridLinesFallWhereTheTableViewDrawsThem)
{
    // A style that wants the top and left lines too: the table view then draws every line itself.
    class TableViewLines : public QProxyStyle {
    public:
        // Fusion with one change: it asks the table view to draw the top and left lines as well.
        TableViewLines() : QProxyStyle(QStringLiteral("Fusion")) {}
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* returned) const override
        {
            if (hint == SH_Table_AlwaysDrawLeftTopGridLines)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    };
    Dataset many(*conn);
    many.setSql("select g as id, 'Строка ' || g as s_caption, g * 10 as n from generate_series(1, 60) g");
    many.open();
    struct Case {
        const char* name;
        Dataset* rows;
        std::function<void(Grid&)> arrange;
    };
    // Three layouts: fewer rows than the grid's height; scrolled to vertical position 17 and fully
    // right; and column 1 hidden with column 0 narrowed to 33 px.
    const Case cases[] = {
        {"four rows, shorter than the grid", dataset.get(), [](Grid&) {}},
        {"sixty rows, scrolled down and right", &many,
         [](Grid& grid) {
             grid.verticalScrollBar()->setValue(17);
             grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
         }},
        {"a hidden column and a narrowed one", &many,
         [](Grid& grid) {
             grid.setColumnVisible(1, false);
             grid.setColumnWidth(0, 33);
         }},
    };
    TableViewLines tableViewLines;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid(c.rows);
        grid.addColumn("s_caption", "Наименование", 230);
        grid.addColumn("n", "Число", 170);
        grid.addColumn("id", "Код", 150);
        grid.resize(400, 300);
        grid.show();
        c.arrange(grid);
        QCoreApplication::sendPostedEvents();
        // The first grab shows the grid's own lines. The style is then switched so the table view
        // draws the lines, and the viewport is grabbed again at the same size.
        const QImage own = grid.viewport()->grab().toImage();
        grid.setStyle(&tableViewLines);
        QCoreApplication::sendPostedEvents();
        const QImage tableView = grid.viewport()->grab().toImage();
        // The grid's style is reset before tableViewLines, which outlives each grid of the loop,
        // can be used again.
        grid.setStyle(nullptr);
        ASSERT_EQ(own.size(), tableView.size());
        int differing = 0;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 1; x < own.width(); ++x) // x = 0: the left line that style adds
                differing += own.pixel(x, y) != tableView.pixel(x, y);
        // Any pixel that differs, outside the first column, fails the case.
        EXPECT_EQ(differing, 0);
    }
}

// A cell shows its text whole when it fits and cut with "…" when it does not, exactly as the text
// measured laid out would be cut: the grid does not measure text that surely fits, and that
// shortcut never lets through a text that does not (kerned pairs, wide letters, near the edge).
TEST_F(DataControlsTest, CellsTooNarrowForTheirTextEndInAnEllipsis)
{
    // The texts mix kerned pairs (AV, WA, Yo, Ty), wide letters (Ш, Ж, W) and short texts.
    const QStringList texts = {"12", "Иванов И.И.", "AVAVAVAVAVAV", "WAWAWAWAWAW", "Списание в производство",
                               "-1 234 567,89", "ШШШШШШШШШШ", "Приходный ордер № 123456", "Yo Ty Te Tr", "ЖЖЖЖЖЖЖЖ"};
    constexpr int kWidth = 110;
    // The texts as the grid paints them, one per row.
    const auto paint = [&](const QStringList& rows) {
        QStringList parts;
        for (int i = 0; i < rows.size(); ++i)
            parts << QStringLiteral("select %1 as n, :t%1::text as s").arg(i);
        Dataset cells(*conn);
        cells.setSql(parts.join(" union all ") + " order by n");
        for (int i = 0; i < rows.size(); ++i)
            cells.setParam(QStringLiteral("t%1").arg(i), rows[i]);
        cells.open();
        Grid grid(&cells);
        grid.addColumn("s", "Текст", kWidth);
        grid.resize(200, 400);
        grid.show();
        QCoreApplication::sendPostedEvents();
        QImage image = grid.viewport()->grab().toImage();
        const QRect cell = grid.visualRect(grid.model()->index(0, 0));
        const int margin = grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1;
        return std::make_pair(image, cell.width() - 2 * margin);
    };
    const auto [painted, textWidth] = paint(texts);
    const QFontMetrics metrics(Grid().font());
    QStringList cut;
    for (const QString& text : texts)
        cut << metrics.elidedText(text, Qt::ElideRight, textWidth);
    ASSERT_NE(cut, texts) << "some texts are too wide for the column";
    // The two assertions ensure that at least one text is cut and at least one is not, so both
    // paths are compared.
    ASSERT_TRUE(std::any_of(cut.begin(), cut.end(), [](const QString& t) { return !t.endsWith(QChar(0x2026)); }));
    const QImage expected = paint(cut).first;
    // The grid painted over the full texts must match, pixel for pixel, the grid painted over the
    // already cut ones.
    EXPECT_EQ(painted, expected);
}

TEST(ContrastTest, RatioFollowsWcagAndTheReadableTextIsBlackOrWhite)
{
    struct Case {
        QColor a;
        QColor b;
        double ratio;
    };
    // The contrast ratio is symmetric and equals 1 for a colour on itself. Black on white gives
    // 21, and #777777 on white about 4.48.
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(255, 238, 238), QColor(235, 235, 235), 1.06}, // light text on pale red: unreadable
        {Qt::red, Qt::red, 1.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString() << " on " << c.b.name().toStdString();

    // readableTextOn returns only black or white. For the pale row colours and the two lighter
    // blues it is black; for the dark blue 0x1f4e79 it is white.
    EXPECT_EQ(readableTextOn(kPaleRed), QColor(Qt::black));
    EXPECT_EQ(readableTextOn(kPaleGreen), QColor(Qt::black));
    EXPECT_EQ(readableTextOn(QColor(0x20, 0xc4, 0xd8)), QColor(Qt::black)); // a light cyan selection
    EXPECT_EQ(readableTextOn(QColor(0x00, 0x78, 0xd7)), QColor(Qt::black));
    EXPECT_EQ(readableTextOn(QColor(0x1f, 0x4e, 0x79)), QColor(Qt::white));
}

TEST_F(DataControlsTest, SampleListRendersReadably)
{
    QWidget form;
    form.setWindowTitle("Список рабочих (5)");
    auto* layout = new QVBoxLayout(&form);
    auto* grid = new Grid(dataset.get(), &form);
    grid->addColumn("s_caption", "ФИО", 230);
    grid->addColumn("cnt", "Количество", 90);
    grid->addColumn("d_date", "Дата пр-ва", 90);
    // A centred state column that also has an ellipsis button, beside the trailing "..." column.
    GridColumn state;
    state.field = "state";
    state.title = "Сост.";
    state.width = 60;
    state.alignment = Qt::AlignCenter;
    state.ellipsis = true;
    grid->addColumn(state);
    grid->addEllipsisColumn();
    grid->setRowBackground([this](int row) -> std::optional<QColor> {
        if (dataset->fieldAt(row, "state").asInt() == 0)
            return kPaleRed;
        return std::nullopt;
    });
    layout->addWidget(grid);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel("Работник:", &form));
    auto* worker = new LookupCombo(&form);
    worker->setList(dataset.get(), "id", "s_caption");
    // Key 4 selects Ёлкин, a row whose values are mostly null.
    worker->setKeyValue(4);
    row->addWidget(worker, 1);
    row->addWidget(new QLabel("Дата пр-ва:", &form));
    auto* date = new DatePicker(&form);
    date->setDate(QDate(2023, 10, 18));
    row->addWidget(date);
    layout->addLayout(row);
    // The label carries Ё, Й, guillemets and a dash, so the screenshot shows how these glyphs
    // render.
    layout->addWidget(new QLabel("Поиск: Ёлкин — «ёлочка» ЙЦУКЕН йцукен", &form));
    form.resize(540, 260);
    EXPECT_EQ(date->text(), "18.10.2023");
    EXPECT_EQ(date->shortDateText(), "18.10.2023");
    EXPECT_TRUE(date->calendarPopup());
    // Record 2 (Петрова, state 1) is current, so the screenshot shows the selection on an
    // unpainted row among painted ones.
    dataset->setRecNo(2);

    const QByteArray dir = qgetenv("VELTRO_SCREENSHOT_DIR");
    QTemporaryDir temp;
    // The screenshot goes to the folder named by the environment variable when it is set.
    // Otherwise it goes to a temporary folder that is removed when the test ends.
    const QString path = (dir.isEmpty() ? temp.path() : QString::fromLocal8Bit(dir)) + "/grid.png";
    ASSERT_TRUE(testsupport::saveScreenshot(&form, path));
    // The file is expected to be larger than 1,000 bytes.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace

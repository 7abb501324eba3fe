// The behaviour every list and card shares, on a small test screen over a table of its own.
#include "support/ScreenTest.h"
#include "support/TestDatabase.h"
#include "support/UserActions.h"

#include "platform/db/Command.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LookupCombo.h"
#include "ui/CardScreen.h"
#include "ui/ListScreen.h"
#include "ui/Screen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

using namespace testsupport;
using platform::db::Dataset;

namespace {

// A list screen declared the way the program's lists are.
class TestList : public platform::ui::Form {
public:
    // The search box filters on the caption's start, and both columns get a descending and an
    // ascending title sort. Change only counts its clicks, for the double-click test.
    TestList(platform::db::Connection& conn, ui::SearchKeys keys)
        : items(conn)
    {
        items.setSql("select id, s_caption, n from t_item order by id");
        grid = new platform::ui::Grid(&items);
        grid->addColumn("s_caption", "Наименование");
        grid->addColumn("n", "Число");
        const ui::ListPanel panel = ui::buildListScreen(*this, grid, QSize(500, 300));
        addButton = panel.add;
        changeButton = panel.change;
        searchBox = panel.search;
        ui::installSearch(searchBox, items, "s_caption like '", "%'", keys);
        // Each entry names a field, then its descending sort, then its ascending one; the id
        // tiebreak keeps equal captions in a fixed order.
        ui::installTitleSort(grid, {{"s_caption", "s_caption DESC, id ASC", "s_caption, id ASC"},
                                       {"n", "n DESC", "n ASC"}});
        QObject::connect(changeButton, &QPushButton::clicked, this, [this] { ++changes; });
    }
    Dataset items;
    platform::ui::Grid* grid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QLineEdit* searchBox;
    int changes = 0;
};

// A card with an activation step of its own.
class ActivatingCard : public platform::ui::Form {
public:
    std::function<void()> activation;
    void FormActivate() override
    {
        if (activation)
            activation();
    }
};

class CommonBehaviourTest : public DbTest {
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Row 4 holds a single quote and row 2 starts with a capital, for the literal and
        // case-insensitive searches. The n values run apart from the id order, so sorting by n
        // reorders the rows.
        db->adminTables("create table t_item (id int primary key, s_caption text, n int);"
                        "insert into t_item values (1, 'стол', 5), (2, 'Стул', 3), (3, 'шкаф', 9),"
                        " (4, 'ст''ойка', 1), (5, 'табурет', 7)");
    }
    // Reads the captions row by row, in the dataset's current order.
    QStringList captions(Dataset& ds)
    {
        QStringList result;
        for (int row = 0; row < ds.recordCount(); ++row)
            result << ds.fieldAt(row, "s_caption").asString();
        return result;
    }
    ScriptedUi ui;
};

TEST_F(CommonBehaviourTest, SearchFiltersLiterallyAndClearingShowsAll)
{
    TestList list(*conn, ui::SearchKeys::A);
    list.items.open();
    struct Case {
        QString typed;
        QStringList shown;
    };
    // With "ст" the filter keeps rows 1, 2 and 4; the empty text brings back all five in id order.
    const std::vector<Case> cases = {
        {"ст", {"стол", "Стул", "ст'ойка"}}, // case-insensitive prefix
        {"СТО", {"стол"}},
        {"ст'", {"ст'ойка"}},               // a typed quote is just a character
        {"x", {}},
        {"", {"стол", "Стул", "шкаф", "ст'ойка", "табурет"}},
    };
    for (const Case& c : cases) {
        list.searchBox->setText(c.typed);
        EXPECT_EQ(captions(list.items), c.shown) << c.typed.toStdString();
    }
    EXPECT_TRUE(ui.prompter.noMessages());
}

TEST_F(CommonBehaviourTest, SearchKeysMoveTheListAndVariantASwallowsEditingKeys)
{
    for (const auto variant : {ui::SearchKeys::A, ui::SearchKeys::B}) {
        TestList list(*conn, variant);
        list.items.open();
        list.searchBox->setText("ст");
        list.searchBox->setCursorPosition(2);
        // From "ст" the rows are стол, Стул and ст'ойка. Two Down presses move from the first row
        // to the third, and Up returns to the second, which the grid shows as its zero-based row
        // 1.
        pressKey(list.searchBox, Qt::Key_Down);
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(list.items.recNo(), 3);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(list.items.recNo(), 2);
        EXPECT_EQ(list.grid->currentRow(), 1);
        EXPECT_EQ(list.searchBox->text(), "ст");
        pressKey(list.searchBox, Qt::Key_Left);
        // Variant A keeps Left from the box while B moves the cursor from 2 to 1, so Backspace
        // leaves с in A and т in B.
        EXPECT_EQ(list.searchBox->cursorPosition(), variant == ui::SearchKeys::A ? 2 : 1);
        pressKey(list.searchBox, Qt::Key_Backspace);
        EXPECT_EQ(list.searchBox->text().size(), 1); // Backspace reaches the box in both variants
    }
}

TEST_F(CommonBehaviourTest, TitleClickTogglesAndTheFirstClickOnAnAscendingListSortsDescending)
{
    TestList list(*conn, ui::SearchKeys::A);
    list.items.open();
    list.items.setSort("n ASC");
    // With n ASC current, the first click on the caption column sorts it descending, and the next
    // click flips it.
    list.grid->clickTitle(0);
    EXPECT_EQ(list.items.sort(), "s_caption DESC, id ASC");
    EXPECT_EQ(captions(list.items).first(), "шкаф");
    list.grid->clickTitle(0);
    EXPECT_EQ(list.items.sort(), "s_caption, id ASC");
    list.grid->clickTitle(1); // the previous sort was ascending: descending now
    EXPECT_EQ(list.items.sort(), "n DESC");
    list.grid->clickTitle(1);
    EXPECT_EQ(list.items.sort(), "n ASC");
    // The choice rests on the previous sort: after n DESC the new column starts ascending.
    EXPECT_EQ(ui::nextSort("n DESC", {"s_caption", "s_caption DESC", "s_caption ASC"}), "s_caption ASC");
}

TEST_F(CommonBehaviourTest, RefreshReturnsToTheRowAndKeepsTheSortOnlyWhenAsked)
{
    TestList list(*conn, ui::SearchKeys::A);
    list.items.open();
    list.items.setSort("n DESC");
    list.items.setRecNo(3);
    // Sorted by n DESC (9, 7, 5 …), row 3 is стол. Without the flag the sort is dropped, and row 3
    // in id order is шкаф.
    ui::refresh(list.items, true);
    EXPECT_EQ(list.items.sort(), "n DESC");
    EXPECT_EQ(list.items.recNo(), 3);
    EXPECT_EQ(list.items.field("s_caption").asString(), "стол");
    ui::refresh(list.items);
    EXPECT_EQ(list.items.sort(), "");
    EXPECT_EQ(list.items.recNo(), 3);
    EXPECT_EQ(list.items.field("s_caption").asString(), "шкаф");
}

TEST_F(CommonBehaviourTest, DeleteActsOnlyOnYesAndReturnsToTheRememberedRow)
{
    TestList list(*conn, ui::SearchKeys::A);
    list.items.open();
    const QString del = "delete from t_item where id = :id";
    list.items.setRecNo(2);
    // Row 2 is Стул; answering No leaves all five rows and the current place unchanged.
    ui.prompter.answerNo("Удалить строку?");
    EXPECT_FALSE(ui::deleteCurrentRow(list.items, del));
    EXPECT_EQ(list.items.recordCount(), 5);
    EXPECT_EQ(list.items.recNo(), 2);
    EXPECT_EQ(ui.prompter.last().title, "Удаление");

    ui.prompter.answerYes();
    const auto roundTrips = conn->roundTrips();
    EXPECT_TRUE(ui::deleteCurrentRow(list.items, del));
    // Yes deletes Стул, so шкаф moves up into row 2.
    EXPECT_EQ(conn->roundTrips() - roundTrips, 1u) << "the delete and the reopen travel together";
    EXPECT_EQ(captions(list.items), QStringList({"стол", "шкаф", "ст'ойка", "табурет"}));
    EXPECT_EQ(list.items.recNo(), 2); // the next row takes the deleted row's place

    // last() picks табурет, row 4 of four. After it is deleted, row 3, ст'ойка, is current.
    list.items.last();
    ui.prompter.answerYes();
    ui::deleteCurrentRow(list.items, del);
    EXPECT_EQ(list.items.recNo(), 3); // the last row went: the new last row
}

TEST_F(CommonBehaviourTest, DoubleClickDoesWhatChangeDoes)
{
    TestList list(*conn, ui::SearchKeys::A);
    list.items.open();
    // Grid rows count from zero, so grid row 1 puts the dataset on record 2.
    list.grid->doubleClickRow(1);
    EXPECT_EQ(list.changes, 1);
    EXPECT_EQ(list.items.recNo(), 2);
}

TEST_F(CommonBehaviourTest, CardRequiresItsFieldsAndFiltersNumbers)
{
    platform::ui::Form card;
    ui::CardBuilder builder(card, "Данные");
    QLineEdit* name = builder.addEdit("Наименование");
    QLineEdit* price = builder.addEdit("Цена");
    QLineEdit* qty = builder.addEdit("Кол-во");
    QLineEdit* count = builder.addEdit("Штук");
    builder.finish(QSize(300, 200));
    // A box of spaces counts as empty, while text with spaces around it passes.
    name->setText("   ");
    EXPECT_FALSE(ui::requireFilled({name, price}));
    EXPECT_TRUE(ui.prompter.lastIsError("Все поля должны быть заполнены!"));
    name->setText(" a ");
    price->setText("1");
    EXPECT_TRUE(ui::requireFilled({name, price}));

    ui::installNumberFilter(price, ui::NumberEntry::Decimal);
    ui::installNumberFilter(qty, ui::NumberEntry::DecimalComma);
    ui::installNumberFilter(count, ui::NumberEntry::Integer);
    // Each box gets the keys 1 x . 2 , - 5. Decimal keeps both separators, DecimalComma turns the
    // point into a comma, and Integer keeps only the digits. All three drop x and the minus.
    for (QLineEdit* e : {price, qty, count}) {
        e->clear();
        for (const QString ch : {"1", "x", ".", "2", ",", "-", "5"})
            pressKey(e, 0, ch);
    }
    EXPECT_EQ(price->text(), "1.2,5");
    EXPECT_EQ(qty->text(), "1,2,5");
    EXPECT_EQ(count->text(), "125");
}

TEST_F(CommonBehaviourTest, WheelOverTheCardMovesTheFocusedLookup)
{
    Dataset list(*conn);
    list.setSql("select id, s_caption from t_item order by id");
    list.open();
    platform::ui::Form card;
    ui::CardBuilder builder(card, "Данные");
    platform::ui::LookupCombo* combo = builder.addLookup("Позиция");
    QLineEdit* other = builder.addEdit("Прочее");
    builder.finish(QSize(300, 200));
    combo->setList(&list, "id", "s_caption");
    combo->setKeyValue(2);
    // The wheel events go to the other box, yet the focused lookup moves: one notch down (-120)
    // takes it from id 2 to 3, and one notch up brings it back.
    ui::installWheelKeys(card, {combo});
    card.show();
    combo->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(combo->hasFocus());
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(other, &down);
    EXPECT_EQ(combo->keyValue(), 3);
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(other, &up);
    EXPECT_EQ(combo->keyValue(), 2);
}

TEST_F(CommonBehaviourTest, CardShowsWithTheFocusInItsFirstInputBox)
{
    ActivatingCard card;
    ui::CardBuilder builder(card, "Данные");
    QLineEdit* picked = builder.addEdit("Контрагент");
    picked->setReadOnly(true); // filled by a picker
    QLineEdit* off = builder.addEdit("Код");
    off->setEnabled(false);
    QLineEdit* hidden = builder.addEdit("Скрытое");
    hidden->hide();
    platform::ui::LookupCombo* store = builder.addLookup("Склад");
    QLineEdit* name = builder.addEdit("Наименование");
    const auto buttons = builder.finish(QSize(300, 200));

    struct Case {
        const char* name;
        std::function<void()> before;
        QWidget* focused;
    };
    // The cases run in order on the same card, and each change carries into the cases after it.
    // The first three boxes are passed over until picked becomes editable, and the last case makes
    // the activation step move the focus to Save.
    const Case cases[] = {
        {"read-only, disabled and hidden boxes are passed over", [] {}, store},
        {"the box used last does not keep the focus", [] {}, store},
        {"an editable first box", [&] { picked->setReadOnly(false); }, picked},
        {"the card's own activation step has the last word",
         [&] { card.activation = [&] { buttons.save->setFocus(); }; }, buttons.save},
    };
    for (const Case& c : cases) {
        c.before();
        // The callback checks the focus while the card is up, moves the focus to another box, then
        // closes the card with Cancel so the next case can show it again.
        ui.host.once<ActivatingCard>([&](ActivatingCard& shown) {
            QApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), c.focused) << c.name;
            name->setFocus(); // the user leaves the card from another box
            shown.closeModal(platform::ui::mrCancel);
        });
        card.showModal();
    }
}

} // namespace

namespace {

// A screen whose window set-up runs after it has made a timer of its own.
class TimedScreen : public platform::ui::Form {
public:
    TimedScreen()
    {
        // A child timer made before setupWindow is the situation this test checks.
        new QTimer(this);
        auto* layout = new QVBoxLayout(this);
        // Eighty wide letters in a window resized to 50 pixels, so the shown width must grow to
        // fit the label.
        auto* wide = new QLabel(QString(80, QChar(u'Ш')));
        layout->addWidget(wide);
        resize(50, 20);
        ui::setupWindow(*this, ui::WindowVariant::CentreDesktop);
    }
};

TEST(WindowSetupTest, AScreenWithATimerIsSizedToItsControlsAndCentredWhenShown)
{
    TimedScreen screen;
    screen.show();
    QApplication::processEvents();
    EXPECT_GE(screen.width(), screen.minimumSizeHint().width());
    EXPECT_EQ(screen.minimumWidth(), screen.maximumWidth()) << "the size is fixed on first show";
    const QRect desktop = QGuiApplication::primaryScreen()->availableGeometry();
    // The frame's centre must lie within two pixels, counted across plus down, of the desktop's
    // centre.
    EXPECT_LE((screen.frameGeometry().center() - desktop.center()).manhattanLength(), 2);
}

} // namespace

// Positions list and position card: what reaches the database and where the list stands after
// each action.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/PositionList.h"
#include "reference/PositionCard.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

// Fixture for the positions screens: each test opens the list through the main window command,
// drives it inside a handler, then checks the table directly with value() and sql().
class PositionsTest : public testsupport::DemoAppTest {
protected:
    // The list works on this dataset, so its current record and fields show what the grid shows
    // without reading widgets.
    platform::db::Dataset& positions() { return dataModule->positions; }

    void withList(const std::function<void(PositionList&)>& drive)
    {
        // The handler copies drive, so it does not depend on the caller's argument still being
        // alive. It is registered before the command fires so that it is in place when the list is
        // shown.
        host.once<PositionList>([drive](PositionList& list) { drive(list); });
        mainWindowScreen->positionsCommand->trigger();
    }
    // Returns the 1-based record number, while grid rows count from 0, so callers subtract 1. A
    // failed locate is only reported, and the current record is then returned as it is.
    int select(int id)
    {
        EXPECT_TRUE(positions().locate("id", id)) << "position " << id << " not listed";
        return positions().recNo();
    }
    // Counts straight from the table, so the result ignores any search filter on the list.
    int count() const { return value("select count(*) from hrms_staffpos.staffpos").toInt(); }
    // "caption|description|department" of the position.
    QString stored(const QString& where) const
    {
        // The where text is appended as given, so callers pass a whole condition. With ||, a null
        // column makes the whole result null, which is why the expected strings always carry all
        // three parts.
        return value("select s_caption || '|' || s_description || '|' || id_department from hrms_staffpos.staffpos "
                     "where "
                     + where);
    }
};

TEST_F(PositionsTest, ListShowsPositionsWithTheirDepartment)
{
    withList([&](PositionList& list) {
        // Column order matters: the cell() checks below address columns by index, with 0 for the
        // caption and 2 for the department.
        EXPECT_EQ(list.windowTitle(), "Должности");
        const QStringList titles{"Наименование", "Описание", "Подразделение"};
        ASSERT_EQ(list.positionsGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.positionsGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        // On opening, the list is unfiltered: it holds every row of the table.
        EXPECT_EQ(positions().recordCount(), count());
        // For example, if id 8 is the fifth record, the row is 4.
        const int row = select(8) - 1;
        EXPECT_EQ(cell(list.positionsGrid, row, 0), "Кладовщик");
        EXPECT_EQ(cell(list.positionsGrid, row, 2), "Склад сырья");
    });
    // Once the list closes, its dataset is no longer active.
    EXPECT_FALSE(positions().active());
}

TEST_F(PositionsTest, AddStoresTrimmedTextsAndTheDepartment)
{
    struct Case {
        const char* name;
        qint64 department;
        const char* stored;
        bool listed; // a position without department is missing from the list
    };
    const Case cases[] = {
        {"with a department", 4, "Шлифовщик|Зачистка швов|4", true},
        {"without a department", 0, "Шлифовщик|Зачистка швов|0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case or run left, so stored() at the end finds exactly the row
        // added here.
        sql("delete from hrms_staffpos.staffpos where s_caption = 'Шлифовщик'");
        withList([&](PositionList& list) {
            // Moves away from the last record first, so the check after the add shows that the new
            // row became current rather than the cursor staying put.
            positions().setRecNo(4);
            host.once<PositionCard>([&](PositionCard& card) {
                EXPECT_EQ(card.windowTitle(), "Ведение должностей");
                // In this card, Tag 1 marks adding; the change test expects 0.
                EXPECT_EQ(card.Tag, 1);
                EXPECT_TRUE(card.nameBox->text().isEmpty());
                // Spaces around both texts check that only trimmed text is stored.
                card.nameBox->setText(" Шлифовщик  ");
                card.descriptionBox->setText("  Зачистка швов ");
                // Key 0 stands for no department; it is stored as 0, as the second case expects.
                card.departmentBox->setKeyValue(c.department);
                card.saveButton->click();
                // A successful save closes the card.
                EXPECT_FALSE(card.isVisible());
            });
            list.addButton->click();
            // The current-record check only makes sense when the new row is listed.
            if (c.listed) {
                EXPECT_EQ(positions().field("s_caption").asString().trimmed(), "Шлифовщик") << "the row added is the current one";
            }
            EXPECT_EQ(positions().locate("s_caption", "Шлифовщик"), c.listed);
        });
        // The like pattern finds the row even if trailing spaces were kept; the exact expected
        // string then proves they were trimmed.
        EXPECT_EQ(stored("s_caption like 'Шлифовщик%'"), c.stored);
    }
}

TEST_F(PositionsTest, NameWithQuoteAndSemicolonRoundTripsIntoTheList)
{
    // A quote, a semicolon and a double dash in the name must come back unchanged, both in the
    // table and in the grid.
    const QString name = QStringLiteral("Мастер 'золотые руки'; drop table x; --");
    withList([&](PositionList& list) {
        host.once<PositionCard>([&](PositionCard& card) {
            card.nameBox->setText(name);
            // A department is given so that the row is listed and column 2 shows that department's
            // caption.
            card.departmentBox->setKeyValue(2);
            card.saveButton->click();
        });
        list.addButton->click();
        ASSERT_TRUE(positions().locate("s_caption", name));
        EXPECT_EQ(cell(list.positionsGrid, positions().recNo() - 1, 0), name);
        EXPECT_EQ(cell(list.positionsGrid, positions().recNo() - 1, 2), "Производственный цех");
    });
    // No message at all: the save went through without an error.
    EXPECT_TRUE(prompter.noMessages());
}

TEST_F(PositionsTest, NameIsTheOnlyRequiredField)
{
    const int before = count();
    withList([&](PositionList& list) {
        // Both an empty and an all-blank name are refused, so the name is checked after trimming.
        // Description and department are filled, so only the name can cause the refusal.
        for (const char* typed : {"", "  "}) {
            host.once<PositionCard>([&](PositionCard& card) {
                card.nameBox->setText(typed);
                card.descriptionBox->setText("описание");
                card.departmentBox->setKeyValue(2);
                card.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError("Все поля должны быть заполнены!"));
                // A refused save leaves the card open, so the user can correct the entry.
                EXPECT_TRUE(card.isVisible());
            });
            list.addButton->click();
        }
    });
    // Neither attempt wrote a row.
    EXPECT_EQ(count(), before);
}

TEST_F(PositionsTest, ChangeShowsTheRowUpdatesItAndReturnsToIt)
{
    struct Case {
        const char* name;
        bool doubleClick;
        bool save;
        const char* stored;
    };
    const Case cases[] = {
        {"button", false, true, "Маляр|Окраска и сушка|2"},
        {"double click", true, true, "Маляр|Окраска и сушка|2"},
        {"cancel", false, false, "Маляр|Порошковая окраска|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets position 6 before each case, because the previous case may have saved over it.
        sql("update hrms_staffpos.staffpos set s_description = 'Порошковая окраска', id_department = 4 where id = 6");
        withList([&](PositionList& list) {
            const int row = select(6);
            // The row must not be the first one, so that landing back on it cannot come merely
            // from the list reopening at the top.
            ASSERT_GT(row, 1);
            host.once<PositionCard>([&](PositionCard& card) {
                EXPECT_EQ(card.Tag, 0);
                EXPECT_EQ(card.nameBox->text(), "Маляр");
                EXPECT_EQ(card.descriptionBox->text(), "Порошковая окраска");
                EXPECT_EQ(card.departmentBox->currentText(), "Участок покраски");
                card.descriptionBox->setText(" Окраска и сушка ");
                card.departmentBox->setKeyValue(2);
                (c.save ? card.saveButton : card.cancelButton)->click();
            });
            if (c.doubleClick)
                list.positionsGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            // After both save and cancel, the dataset and the grid are back on the edited record.
            EXPECT_EQ(positions().recNo(), row);
            EXPECT_EQ(list.positionsGrid->currentRow(), row - 1);
            EXPECT_EQ(positions().field("id").asInt(), 6);
            // s_dep carries the department caption, so after a save the list shows the new
            // department; after a cancel it shows the old one.
            EXPECT_EQ(positions().field("s_dep").asString(), c.save ? "Производственный цех" : "Участок покраски")
                << "the list shows the change";
        });
        // Cancel writes nothing: the text and department reset at the start of the case are still
        // there.
        EXPECT_EQ(stored("id = 6"), c.stored);
    }
}

TEST_F(PositionsTest, DeleteAsksAndOnYesDeletesKeepingTheRowNumber)
{
    // Inserted once, before both cases: the "No" case must leave it in place for the "Yes" case to
    // delete.
    sql("insert into hrms_staffpos.staffpos (s_caption, s_description, id_department) values ('Контролёр', '', 4)");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        withList([&](PositionList& list) {
            ASSERT_TRUE(positions().locate("s_caption", "Контролёр"));
            const int row = positions().recNo();
            // Read before deleting: this is the caption the check after a "Yes" expects at the
            // unchanged record number, once the deleted row is gone.
            const QString next = positions().fieldAt(row, "s_caption").asString();
            // The answer is arranged before the click, because the question is asked during it.
            yes ? prompter.answerYes("Удалить строку?") : prompter.answerNo("Удалить строку?");
            list.deleteButton->click();
            EXPECT_EQ(prompter.last().title, "Удаление");
            EXPECT_EQ(positions().recNo(), row);
            EXPECT_EQ(positions().field("s_caption").asString(), yes ? next : "Контролёр");
        });
        // value() returns text, hence "0" and "1".
        EXPECT_EQ(value("select count(*) from hrms_staffpos.staffpos where s_caption = 'Контролёр'"), yes ? "0" : "1");
    }
}

TEST_F(PositionsTest, DeleteRefusedByTheDatabaseShowsItsMessageAndKeepsTheList)
{
    const int before = count();
    withList([&](PositionList& list) {
        // Position 3 is referenced elsewhere, so the database refuses the delete.
        const int row = select(3); // Резчик: workers hold it
        // Confirms whatever question comes, so the delete is actually sent.
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        // The message must carry both the application's wording and the database's own text.
        EXPECT_TRUE(prompter.lastIsRefusal(testsupport::kRecordInUse, "violates foreign key constraint"));
        // A failed delete leaves the list as it was: the same size, the same record number and the
        // same id.
        EXPECT_EQ(positions().recordCount(), before);
        EXPECT_EQ(positions().recNo(), row);
        EXPECT_EQ(positions().field("id").asInt(), 3);
    });
    EXPECT_EQ(count(), before);
}

TEST_F(PositionsTest, SearchFiltersByCaptionStartAndUpDownMoveTheList)
{
    withList([&](PositionList& list) {
        // The lower-case letter matches captions that start with a capital, so the filter ignores
        // case.
        list.searchBox->setText("м"); // Маляр, Мастер смены, two managers
        EXPECT_EQ(positions().recordCount(), 4);
        // Up and Down typed in the search box move the list: two Downs from record 1 reach record
        // 3, which is grid row 2.
        pressKey(list.searchBox, Qt::Key_Down);
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(positions().recNo(), 3);
        EXPECT_EQ(list.positionsGrid->currentRow(), 2);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(positions().recNo(), 2);
        EXPECT_EQ(positions().field("s_caption").asString(), "Мастер смены");
        // Clearing the box removes the filter, bringing back every row.
        list.searchBox->clear();
        EXPECT_EQ(positions().recordCount(), count());
    });
}

} // namespace

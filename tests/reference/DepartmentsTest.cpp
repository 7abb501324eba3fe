// Departments list and department card: parent and warehouse kind, what reaches the database,
// where the list stands after each action.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/DepartmentList.h"
#include "reference/DepartmentCard.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

// Fixture for the departments screens. Each helper reads either the departments dataset in
// dataModule or the database through value(), so a test can compare what the list holds with what
// is stored.
class DepartmentsTest : public testsupport::DemoAppTest {
protected:
    // This is the dataset the list screen shows. Tests read it while the screen is open, and again
    // after withList returns to check that active() is false.
    platform::db::Dataset& departments() { return dataModule->departments; }

    // Registers drive as the one-time handler for the next DepartmentList shown, then fires the
    // menu command. The handler must be registered before trigger(), because the list runs it
    // while it is shown. drive is captured by value, so the handler does not depend on the
    // caller's reference.
    void withList(const std::function<void(DepartmentList&)>& drive)
    {
        host.once<DepartmentList>([drive](DepartmentList& list) { drive(list); });
        mainWindowScreen->departmentsCommand->trigger();
    }
    // Moves the dataset cursor to the department with this id and returns its record number. The
    // number is 1-based, which is why callers subtract one for the 0-based grid row. A missing id
    // records a failure, but the call still returns whatever recNo() holds.
    int select(int id)
    {
        EXPECT_TRUE(departments().locate("id", id)) << "department " << id << " not listed";
        return departments().recNo();
    }
    // Counts every row of the department table straight from the database, independent of what the
    // dataset has loaded.
    int count() const { return value("select count(*) from cmn_department.department").toInt(); }
    // "caption|description|parent|type|type text" of the department.
    QString stored(const QString& where) const
    {
        // Joins the five columns with '|'. A department that is not a store is expected as
        // "…|0|-1|", with an empty last field. The where text is appended verbatim, so callers
        // pass a complete condition.
        return value("select s_caption || '|' || s_description || '|' || id_parent || '|' || type || '|' || s_type "
                     "from cmn_department.department where "
                     + where);
    }
};

// Checks the list against the demo data: the title, the four column headers, Add as the default
// button, one dataset row per table row, and parent and kind shown as captions, with an empty
// parent cell for a department that has none.
TEST_F(DepartmentsTest, ListShowsEveryDepartmentWithParentAndKind)
{
    withList([&](DepartmentList& list) {
        // The bracketed number tracks the department count. The card opened for an add shows 31,
        // one more.
        EXPECT_EQ(list.windowTitle(), "Подразделения (30)");
        const QStringList titles{"Наименование", "Примечание", "Род.  подразделение", "Тип склада"};
        ASSERT_EQ(list.departmentsGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.departmentsGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_TRUE(list.addButton->isDefault());
        // Department 1 has no parent, so this equality holds only if rows without a parent are
        // listed too.
        EXPECT_EQ(departments().recordCount(), count()) << "departments without parent are listed through row 0";
        // Department 6 has both a parent and a warehouse kind, so columns 2 and 3 must show
        // captions rather than ids.
        int row = select(6) - 1;
        EXPECT_EQ(cell(list.departmentsGrid, row, 0), "Склад заготовок");
        EXPECT_EQ(cell(list.departmentsGrid, row, 2), "Производственный цех");
        EXPECT_EQ(cell(list.departmentsGrid, row, 3), "Склад заготовок");
        row = select(1) - 1;
        EXPECT_EQ(cell(list.departmentsGrid, row, 2), "");
    });
    // withList returns only after the list has closed, and closing it must leave the dataset
    // inactive.
    EXPECT_FALSE(departments().active());
}

// Every case types the same padded name and description and then applies one choice of parent and
// warehouse kind. The stored row must hold both texts trimmed together with that choice.
TEST_F(DepartmentsTest, AddStoresTrimmedTextsParentAndKindTogether)
{
    struct Case {
        const char* name;
        std::function<void(DepartmentCard&)> choose;
        const char* stored;
    };
    // When the store box is unchecked, type is stored as -1 with an empty type text. When it is
    // checked, the kind box index is stored along with its text. For example, index 2 under parent
    // 2 stores "2|2|Склад сырья".
    const Case cases[] = {
        {"no parent, not a store", [](DepartmentCard& c) { c.parentBox->setKeyValue(0); }, "Литейка|Отливки|0|-1|"},
        {"store checked: finished goods",
         [](DepartmentCard& c) {
             // Checking the store box enables the kind box and its label. With no index chosen
             // afterwards, the expected row stores type 0, so checking alone selects index 0.
             c.storeCheck->click();
             EXPECT_TRUE(c.storeKindBox->isEnabled());
             EXPECT_TRUE(c.storeKindLabel->isEnabled());
         },
         "Литейка|Отливки|0|0|Склад ГП"},
        {"raw materials under the shop",
         [](DepartmentCard& c) {
             c.storeCheck->click();
             c.storeKindBox->setCurrentIndex(2);
             c.parentBox->setKeyValue(2);
         },
         "Литейка|Отливки|2|2|Склад сырья"},
        {"checked, then unchecked",
         [](DepartmentCard& c) {
             c.parentBox->setKeyValue(0);
             c.storeCheck->click();
             c.storeKindBox->setCurrentIndex(1);
             c.storeCheck->click();
             // Unchecking resets the kind box to -1 and disables it, so the index 1 chosen just
             // before is not stored.
             EXPECT_EQ(c.storeKindBox->currentIndex(), -1);
             EXPECT_FALSE(c.storeKindBox->isEnabled());
             EXPECT_FALSE(c.storeKindLabel->isEnabled());
         },
         "Литейка|Отливки|0|-1|"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row added by the previous case. Every case then starts from the same table,
        // and the final prefix query finds exactly one row.
        sql("delete from cmn_department.department where s_caption = 'Литейка'");
        withList([&](DepartmentList& list) {
            // Moves the cursor off the first record before adding, so the later check that the new
            // row is current cannot pass with a cursor that never moved.
            departments().setRecNo(5);
            // This handler runs while the card that Add opens is shown, before addButton->click()
            // returns.
            host.once<DepartmentCard>([&](DepartmentCard& card) {
                // Tag 1 marks the card as opened for an add. Its bracketed number is one more than
                // the 30 departments listed.
                EXPECT_EQ(card.windowTitle(), "Ведение подразделений (31)");
                EXPECT_EQ(card.Tag, 1);
                EXPECT_TRUE(card.nameBox->text().isEmpty());
                EXPECT_FALSE(card.storeCheck->isChecked());
                EXPECT_EQ(card.storeKindBox->currentIndex(), -1);
                EXPECT_FALSE(card.storeKindBox->isEnabled());
                // Both texts carry leading and trailing blanks, so the expected
                // "Литейка|Отливки|…" proves that both are trimmed before storing.
                card.nameBox->setText("  Литейка ");
                card.descriptionBox->setText(" Отливки  ");
                c.choose(card);
                card.saveButton->click();
                // A successful save closes the card.
                EXPECT_FALSE(card.isVisible());
            });
            list.addButton->click();
            // After the card closes, the cursor must stand on the row just added. The comparison
            // trims, so padding plays no part.
            EXPECT_EQ(departments().field("s_caption").asString().trimmed(), "Литейка") << "the row added is the current one";
            EXPECT_TRUE(departments().locate("s_caption", "Литейка")) << "listed, also without a parent";
        });
        // The prefix match finds the row whatever follows the caption, and stored() returns it as
        // one joined string.
        EXPECT_EQ(stored("s_caption like 'Литейка%'"), c.stored);
    }
}

// A name containing a quote, a semicolon and "--", and a description with an apostrophe, must be
// stored and shown exactly as typed, with no message of any kind.
TEST_F(DepartmentsTest, NameWithQuoteAndSemicolonRoundTripsIntoTheList)
{
    const QString name = QStringLiteral("Цех «Б'»; drop table x; --");
    withList([&](DepartmentList& list) {
        host.once<DepartmentCard>([&](DepartmentCard& card) {
            card.nameBox->setText(name);
            card.descriptionBox->setText("it's; fine");
            card.saveButton->click();
        });
        list.addButton->click();
        // Locating by the whole text requires the stored caption to match it character for
        // character.
        ASSERT_TRUE(departments().locate("s_caption", name));
        EXPECT_EQ(cell(list.departmentsGrid, departments().recNo() - 1, 0), name);
        EXPECT_EQ(cell(list.departmentsGrid, departments().recNo() - 1, 1), "it's; fine");
    });
    // No message was raised at any point, so the save neither warned nor failed.
    EXPECT_TRUE(prompter.noMessages());
}

// An empty name and an all-blank name are refused with the fill-in message and the card stays
// open. A name alone, with no description or parent, is accepted.
TEST_F(DepartmentsTest, NameIsTheOnlyRequiredField)
{
    const int before = count();
    withList([&](DepartmentList& list) {
        // Both "" and "   " must fail, so the check applies to the trimmed name.
        for (const char* typed : {"", "   "}) {
            host.once<DepartmentCard>([&](DepartmentCard& card) {
                card.nameBox->setText(typed);
                card.descriptionBox->setText("примечание");
                card.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError("Все поля должны быть заполнены!"));
                EXPECT_TRUE(card.isVisible());
            });
            list.addButton->click();
        }
        // Neither refused attempt wrote a row.
        EXPECT_EQ(count(), before);
        host.once<DepartmentCard>([&](DepartmentCard& card) {
            card.nameBox->setText("Гараж");
            card.parentBox->setKeyValue(0);
            card.saveButton->click();
        });
        list.addButton->click();
    });
    // With nothing but a name, the row stores an empty description, parent 0 and type -1, as for
    // "no parent, not a store".
    EXPECT_EQ(stored("s_caption = 'Гараж'"), "Гараж||0|-1|");
}

// Each case resets department 6, opens its card by the button or a double click, and applies one
// edit. The case then checks the dataset's current row and the table row against the same string,
// with the cursor back on department 6.
TEST_F(DepartmentsTest, ChangeShowsTheRowUpdatesItAndReturnsToIt)
{
    struct Case {
        const char* name;
        bool doubleClick;
        std::function<void(DepartmentCard&)> edit;
        const char* stored;
    };
    // Every saved case stores the description trimmed, because the card shows it trimmed and saves
    // what it shows. Only the cancel case keeps the padded description written by the reset.
    // Making department 6 its own parent is accepted and stored as 6.
    const Case cases[] = {
        {"uncheck the store", false, [](DepartmentCard& c) { c.storeCheck->click(); },
         "Склад заготовок|Заготовки собственного производства|2|-1|"},
        {"raw materials", true, [](DepartmentCard& c) { c.storeKindBox->setCurrentIndex(2); },
         "Склад заготовок|Заготовки собственного производства|2|2|Склад сырья"},
        {"its own parent", false, [](DepartmentCard& c) { c.parentBox->setKeyValue(6); },
         "Склад заготовок|Заготовки собственного производства|6|1|Склад заготовок"},
        {"cancel", true, [](DepartmentCard& c) { c.cancelButton->click(); },
         "Склад заготовок| Заготовки собственного производства |2|1|Склад заготовок"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores parent 2, kind 1 and a padded description on department 6, so each case starts
        // from the same row whatever the previous case saved.
        sql("update cmn_department.department set id_parent = 2, type = 1, s_type = 'Склад заготовок', "
            "s_description = ' Заготовки собственного производства ' where id = 6");
        withList([&](DepartmentList& list) {
            const int row = select(6);
            host.once<DepartmentCard>([&](DepartmentCard& card) {
                // Tag 0 marks the department card as opened for a change, while 1 marks an add.
                EXPECT_EQ(card.Tag, 0);
                EXPECT_EQ(card.nameBox->text(), "Склад заготовок");
                // The card shows the description without the blanks the reset put around it.
                EXPECT_EQ(card.descriptionBox->text(), "Заготовки собственного производства") << "trimmed";
                EXPECT_TRUE(card.storeCheck->isChecked());
                // Stored type 1 selects index 1, so the type value is the kind box index.
                EXPECT_EQ(card.storeKindBox->currentIndex(), 1);
                EXPECT_TRUE(card.storeKindBox->isEnabled());
                EXPECT_TRUE(card.storeKindLabel->isEnabled());
                EXPECT_EQ(card.parentBox->currentText(), "Производственный цех");
                c.edit(card);
                // The cancel case has already closed the card, so only a still-visible card is
                // saved.
                if (card.isVisible())
                    card.saveButton->click();
            });
            // doubleClickRow takes the 0-based grid row, one less than the record number.
            if (c.doubleClick)
                list.departmentsGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            // After the card closes, both the dataset cursor and the grid row are back on
            // department 6.
            EXPECT_EQ(departments().recNo(), row);
            EXPECT_EQ(list.departmentsGrid->currentRow(), row - 1);
            EXPECT_EQ(departments().field("id").asInt(), 6);
            // Builds the same "caption|description|parent|type|type text" string from the dataset
            // that stored() builds in SQL. This shows the list was refreshed with the edit.
            EXPECT_EQ(departments().field("s_caption").asString() + "|" + departments().field("s_description").asString()
                          + "|" + departments().field("id_parent").asString() + "|" + departments().field("type").asString()
                          + "|" + departments().field("s_type").asString(),
                      QString::fromUtf8(c.stored))
                << "the list shows the change";
        });
        EXPECT_EQ(stored("id = 6"), c.stored);
    }
}

// Inserts one row and then answers No, then Yes. No leaves the row in place. Yes deletes it, and
// the record number stays the same, now holding the row that followed.
TEST_F(DepartmentsTest, DeleteAsksAndOnYesDeletesKeepingTheRowNumber)
{
    // Nothing refers to a freshly inserted row, so the database lets it be deleted.
    sql("insert into cmn_department.department (s_caption, s_description) values ('Бокс', '')");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        withList([&](DepartmentList& list) {
            ASSERT_TRUE(departments().locate("s_caption", "Бокс"));
            const int row = departments().recNo();
            // Reads the caption at index row without moving the cursor. That is the record after
            // the current one, which should become current after a delete.
            const QString next = departments().fieldAt(row, "s_caption").asString();
            // The answer is queued for the question with this exact text before the click asks it.
            yes ? prompter.answerYes("Удалить строку?") : prompter.answerNo("Удалить строку?");
            list.deleteButton->click();
            EXPECT_EQ(prompter.last().title, "Удаление");
            // The record number stays the same for both No and Yes.
            EXPECT_EQ(departments().recNo(), row);
            EXPECT_EQ(departments().field("s_caption").asString(), yes ? next : "Бокс");
        });
        // value() returns text, so the count is compared as "0" or "1".
        EXPECT_EQ(value("select count(*) from cmn_department.department where s_caption = 'Бокс'"), yes ? "0" : "1");
    }
}

// Department 3 is referenced by other rows, so the database refuses the delete. The refusal must
// be shown as an error, and the list must keep every row and its position.
TEST_F(DepartmentsTest, DeleteRefusedByTheDatabaseShowsItsMessageAndKeepsTheList)
{
    const int before = count();
    withList([&](DepartmentList& list) {
        const int row = select(3); // workers, positions and children refer to it
        // With no text given, the Yes answer applies to whatever question comes next.
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        // The message must carry both the kRecordInUse text and the database's own refusal.
        EXPECT_TRUE(prompter.lastIsRefusal(testsupport::kRecordInUse, "violates foreign key constraint"));
        // The row count matches the table count from before the delete, so the dataset still holds
        // the refused row.
        EXPECT_EQ(departments().recordCount(), before);
        EXPECT_EQ(departments().recNo(), row);
        EXPECT_EQ(departments().field("id").asInt(), 3);
    });
    EXPECT_EQ(count(), before);
}

// Typing "склад" keeps only the captions starting with it, and a lower-case search matches
// captions that begin with a capital. Down and Up in the search box move the current record, and
// clearing the box brings back every row.
TEST_F(DepartmentsTest, SearchFiltersByCaptionStartAndUpDownMoveTheList)
{
    withList([&](DepartmentList& list) {
        list.searchBox->setText("склад");
        EXPECT_EQ(departments().recordCount(), 3);
        pressKey(list.searchBox, Qt::Key_Down);
        // Filtering makes record 1 current, so one Down gives record 2 and grid row 1.
        EXPECT_EQ(departments().recNo(), 2);
        EXPECT_EQ(list.departmentsGrid->currentRow(), 1);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(departments().recNo(), 1);
        list.searchBox->clear();
        EXPECT_EQ(departments().recordCount(), count());
    });
}

} // namespace

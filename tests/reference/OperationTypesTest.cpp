// Operation types list and card: what the user sees, what reaches the database (texts trimmed),
// and the picker's hand-back to the operation editor.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/OperationTypeList.h"
#include "reference/OperationTypeCard.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QKeyEvent>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

using platform::ui::mrOk;

// The message shown when a required field is left empty.
const QString kFilled = QStringLiteral("Все поля должны быть заполнены!");

// Stands in for the operation editor: its type box and the held operation type id, which it
// writes from what the picker hands back.
struct OperationEditorStandIn {
    // The box where the editor shows the picked type's caption.
    QLineEdit typeNameBox;
    // Stays 0 until a pick hands back an id.
    int heldOperationTypeId = 0;
    // Copies only the parts that are set, so a pick that hands back nothing leaves both the box
    // text and the held id as they were.
    void take(const ui::PickedOperationType& picked)
    {
        if (picked.name)
            typeNameBox.setText(*picked.name);
        if (picked.id)
            heldOperationTypeId = *picked.id;
    }
};

// Fixture for the operation type screens. It has the same helper set as the departments fixture,
// pointed at operationTypes and mnf_operation.operation_type.
class OperationTypesTest : public testsupport::DemoAppTest {
protected:
    // This is the dataset the list shows. The menu path leaves it inactive once the list closes.
    platform::db::Dataset& types() { return dataModule->operationTypes; }

    // Registers the one-time handler before the menu command shows the list, so drive runs while
    // the list is open.
    void withList(const std::function<void(OperationTypeList&)>& drive)
    {
        host.once<OperationTypeList>([drive](OperationTypeList& list) { drive(list); });
        mainWindowScreen->operationTypesCommand->trigger();
    }
    // Returns the 1-based record number of the type with this id, after making it current.
    int select(int id)
    {
        EXPECT_TRUE(types().locate("id", id)) << "operation type " << id << " not listed";
        return types().recNo();
    }
    // Counts the table directly, independent of the dataset's filter.
    int count() const { return value("select count(*) from mnf_operation.operation_type").toInt(); }
    QString stored(const QString& where) const
    {
        // Wraps each column in brackets so leading and trailing blanks show up in the expected
        // strings, as in "[Покраска ]|[ Порошковая окраска]".
        return value("select concat('[', s_caption, ']|[', s_description, ']') from mnf_operation.operation_type where "
                     + where);
    }
};

// Checks the title, the missing close button, the two headers, one row per table row and the cells
// of type 4, then filters with "с" and moves through the result with Down and Up.
TEST_F(OperationTypesTest, ListShowsTypesAndSearchMovesIt)
{
    withList([&](OperationTypeList& list) {
        EXPECT_EQ(list.windowTitle(), "Операции");
        // The title bar offers no close button, so the list closes only through its exit button.
        EXPECT_FALSE(list.windowFlags() & Qt::WindowCloseButtonHint) << "left only through \"Выход\"";
        const QStringList titles{"Операции", "Описание"};
        ASSERT_EQ(list.operationTypesGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.operationTypesGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(types().recordCount(), count());
        const int row = select(4) - 1;
        EXPECT_EQ(cell(list.operationTypesGrid, row, 0), "Покраска");
        EXPECT_EQ(cell(list.operationTypesGrid, row, 1), "Порошковая окраска с полимеризацией");

        // The lower-case "с" matches captions starting with a capital С, so the match ignores
        // case.
        list.searchBox->setText("с"); // Сборка, Сварка
        EXPECT_EQ(types().recordCount(), 2);
        // Filtering leaves the first match current, so Down moves to the second at grid row 1, and
        // Up moves back.
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(types().field("s_caption").asString(), "Сварка");
        EXPECT_EQ(list.operationTypesGrid->currentRow(), 1);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(types().field("s_caption").asString(), "Сборка");
        list.searchBox->clear();
        EXPECT_EQ(types().recordCount(), count());
    });
    // Closing the list after the menu path leaves the dataset inactive.
    EXPECT_FALSE(types().active());
}

TEST_F(OperationTypesTest, AddStoresTrimmedTextsAndNeedsOnlyTheName)
{
    struct Case {
        const char* name;
        const char* description;
        const char* stored;
    };
    // The first case checks that both texts are trimmed. The second stores an all-blank
    // description as empty, showing that only the name is required.
    const Case cases[] = {
        {"  Шлифовка ", " Шлифовка кромок  ", "[Шлифовка]|[Шлифовка кромок]"},
        {"Шлифовка", "   ", "[Шлифовка]|[]"},
    };
    for (const Case& c : cases) {
        // Both cases share the name, so the trace uses the description to tell them apart.
        SCOPED_TRACE(c.description);
        // Removes the row added by the previous case, so the final query matches one row.
        sql("delete from mnf_operation.operation_type where s_caption = 'Шлифовка'");
        withList([&](OperationTypeList& list) {
            // Moves off the first record so the check that the added row is current cannot pass by
            // accident.
            types().setRecNo(4);
            host.once<OperationTypeCard>([&](OperationTypeCard& card) {
                EXPECT_EQ(card.windowTitle(), "Ведение оераций");
                // Tag 1 marks the card as opened for an add.
                EXPECT_EQ(card.Tag, 1);
                card.nameBox->setText(c.name);
                card.descriptionBox->setText(c.description);
                card.saveButton->click();
                EXPECT_FALSE(card.isVisible());
            });
            list.addButton->click();
            // After saving, the added row is the dataset's current record.
            EXPECT_EQ(types().field("s_caption").asString().trimmed(), "Шлифовка") << "the row added is the current one";
            EXPECT_TRUE(types().locate("s_caption", "Шлифовка"));
        });
        // The brackets in the expected text prove that neither value kept its blanks.
        EXPECT_EQ(stored("s_caption = 'Шлифовка'"), c.stored);
    }
}

TEST_F(OperationTypesTest, NameIsRequired)
{
    const int before = count();
    withList([&](OperationTypeList& list) {
        // Both the empty string and three blanks are refused, so the name is checked after
        // trimming.
        for (const char* typed : {"", "   "}) {
            host.once<OperationTypeCard>([&](OperationTypeCard& card) {
                card.nameBox->setText(typed);
                card.descriptionBox->setText("описание");
                card.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(kFilled));
                // The refusal leaves the card open.
                EXPECT_TRUE(card.isVisible());
            });
            list.addButton->click();
        }
    });
    // Neither refused attempt wrote a row.
    EXPECT_EQ(count(), before);
}

// Saving by the button or by a double click stores the retyped texts trimmed. Cancelling leaves
// the padded row from the reset untouched. In every case the cursor returns to type 4.
TEST_F(OperationTypesTest, ChangeShowsTheRowUpdatesItAndReturnsToIt)
{
    struct Case {
        const char* name;
        bool doubleClick;
        bool save;
        const char* stored;
    };
    const Case cases[] = {
        {"button", false, true, "[Покраска]|[Окраска порошком]"},
        {"double click", true, true, "[Покраска]|[Окраска порошком]"},
        {"cancel", false, false, "[Покраска ]|[ Порошковая окраска]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Pads caption and description of type 4, so the card's trimming and the cancel case can
        // both be seen in the stored text.
        sql("update mnf_operation.operation_type set s_caption = 'Покраска ', s_description = ' Порошковая окраска' "
            "where id = 4");
        withList([&](OperationTypeList& list) {
            const int row = select(4);
            // Type 4 must not be the first row, so returning to row 1 could not pass for returning
            // to its row.
            ASSERT_GT(row, 1);
            host.once<OperationTypeCard>([&](OperationTypeCard& card) {
                // The operation type card marks a change with Tag 2, while the department card
                // uses 0 for a change.
                EXPECT_EQ(card.Tag, 2);
                // The card shows the padded stored texts trimmed.
                EXPECT_EQ(card.nameBox->text(), "Покраска");
                EXPECT_EQ(card.descriptionBox->text(), "Порошковая окраска");
                // The texts are retyped with blanks, so the saved cases prove the card trims on
                // save.
                card.nameBox->setText(" Покраска  ");
                card.descriptionBox->setText(" Окраска порошком ");
                (c.save ? card.saveButton : card.cancelButton)->click();
            });
            if (c.doubleClick)
                list.operationTypesGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            // After the card closes, the record number and grid row are those of type 4 again.
            EXPECT_EQ(types().recNo(), row);
            EXPECT_EQ(list.operationTypesGrid->currentRow(), row - 1);
            EXPECT_EQ(types().field("id").asInt(), 4);
        });
        EXPECT_EQ(stored("id = 4"), c.stored);
    }
}

// After a change of type 3 is cancelled, Add opens the card with Tag 1 and empty boxes, so nothing
// from the change carries over. Type 3 is stored as before.
TEST_F(OperationTypesTest, CardStartsEmptyForAnAddAfterAChange)
{
    withList([&](OperationTypeList& list) {
        // Only the selection matters here, so the returned record number is ignored.
        select(3);
        host.once<OperationTypeCard>([&](OperationTypeCard& card) {
            EXPECT_EQ(card.nameBox->text(), "Сварка");
            card.cancelButton->click();
        });
        list.changeButton->click();
        host.once<OperationTypeCard>([&](OperationTypeCard& card) {
            EXPECT_EQ(card.Tag, 1);
            EXPECT_TRUE(card.nameBox->text().isEmpty());
            EXPECT_TRUE(card.descriptionBox->text().isEmpty());
            card.nameBox->setText("Правка");
            card.saveButton->click();
        });
        list.addButton->click();
    });
    // The add stored the name with an empty description.
    EXPECT_EQ(stored("s_caption = 'Правка'"), "[Правка]|[]");
    // Cancelling the change left type 3's stored texts intact.
    EXPECT_EQ(stored("id = 3"), "[Сварка]|[Полуавтоматическая сварка]");
}

TEST_F(OperationTypesTest, DeleteAsksAndOnYesDeletesKeepingTheRowNumber)
{
    // A freshly inserted row that nothing refers to, so the database accepts its delete.
    sql("insert into mnf_operation.operation_type (s_caption, s_description) values ('Контроль', '')");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        withList([&](OperationTypeList& list) {
            ASSERT_TRUE(types().locate("s_caption", "Контроль"));
            const int row = types().recNo();
            // The caption at index row is the record after the current one, which takes its place
            // after a delete.
            const QString next = types().fieldAt(row, "s_caption").asString();
            // The answer is queued before the click that asks the question.
            yes ? prompter.answerYes("Удалить строку?") : prompter.answerNo("Удалить строку?");
            list.deleteButton->click();
            EXPECT_EQ(prompter.last().title, "Удаление");
            // The record number is kept both when the user declines and when the row is deleted.
            EXPECT_EQ(types().recNo(), row);
            EXPECT_EQ(types().field("s_caption").asString(), yes ? next : "Контроль");
        });
        // value() returns text, so the count is compared as a string.
        EXPECT_EQ(value("select count(*) from mnf_operation.operation_type where s_caption = 'Контроль'"),
                  yes ? "0" : "1");
    }
}

TEST_F(OperationTypesTest, DeleteRefusedByTheDatabaseShowsItsMessageAndKeepsTheList)
{
    const int before = count();
    withList([&](OperationTypeList& list) {
        // Type 1 is referenced, so the delete must be refused by the database.
        const int row = select(1); // Резка: operations of processes use it
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        // The error carries both the kRecordInUse text and the database's own refusal.
        EXPECT_TRUE(prompter.lastIsRefusal(testsupport::kRecordInUse, "violates foreign key constraint"));
        EXPECT_EQ(types().recordCount(), before);
        // The list keeps its row count and stays on type 1.
        EXPECT_EQ(types().recNo(), row);
        EXPECT_EQ(types().field("id").asInt(), 1);
    });
    EXPECT_EQ(count(), before);
}

TEST_F(OperationTypesTest, NameWithQuoteAndSemicolonRoundTripsIntoTheList)
{
    const QString name = QStringLiteral("Резка 'в размер'; drop table mnf_operation.operation_type; --");
    // 4000 characters, the limit the refusal message gives for the description.
    const QString description = QString(4000, QChar(u'д'));
    withList([&](OperationTypeList& list) {
        host.once<OperationTypeCard>([&](OperationTypeCard& card) {
            card.nameBox->setText(name);
            // 4000 plus the six letters of "лишнее" gives the 4006 reported. The card refuses the
            // text and leaves it in the box.
            card.descriptionBox->setText(description + "лишнее"); // more than the column holds: refused, not cut
            card.saveButton->click();
            // The message names the field and gives both the typed length and the limit.
            EXPECT_TRUE(prompter.lastIsError("Слишком длинный текст в поле «Описание»: 4006 знаков, не более 4000."));
            // Forgets the refusal so the final noMessages check covers only the second save.
            prompter.clear();
            // Exactly 4000 characters are accepted.
            card.descriptionBox->setText(description); // the whole column
            card.saveButton->click();
        });
        list.addButton->click();
        ASSERT_TRUE(types().locate("s_caption", name));
        EXPECT_EQ(cell(list.operationTypesGrid, types().recNo() - 1, 0), name);
        // The full 4000-character description reaches the grid unchanged.
        EXPECT_EQ(cell(list.operationTypesGrid, types().recNo() - 1, 1), description);
    });
    // After the clear, nothing else was reported, so the accepted save raised no message.
    EXPECT_TRUE(prompter.noMessages());
}

// The operation editor opens the list with a non-zero Tag: "Изменить" or a double click hands
// the trimmed caption and the id back and closes the list at once, its row unmoved.
TEST_F(OperationTypesTest, PickHandsTheTypeToTheOperationEditor)
{
    // Pads the caption of type 4, so the editor must receive the trimmed "Покраска".
    sql("update mnf_operation.operation_type set s_caption = ' Покраска  ' where id = 4");
    for (const bool doubleClick : {false, true}) {
        SCOPED_TRACE(doubleClick ? "double click" : "button");
        OperationEditorStandIn editor;
        // Sets a non-zero Tag to select pick mode and empties any previous choice. Without the
        // reset, the first pass's choice could satisfy the second pass.
        operationTypeList->Tag = 1;
        operationTypeList->chosenOperationType = {};
        // The caller opens the dataset before showing the list and closes it again once the result
        // has been read.
        types().open();
        int row = 0;
        host.once<OperationTypeList>([&](OperationTypeList& list) {
            // The record number is captured inside the handler so it can be compared after
            // showModal returns.
            row = select(4);
            if (doubleClick)
                list.operationTypesGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            // A pick closes the list before the handler returns.
            EXPECT_FALSE(list.isVisible());
        });
        // A pick ends the modal run with mrOk.
        EXPECT_EQ(operationTypeList->showModal(), mrOk);
        // After the list closes, the cursor is still on the picked row.
        EXPECT_EQ(types().recNo(), row);
        types().close();
        // chosenOperationType is read only after the list has closed.
        editor.take(operationTypeList->chosenOperationType);
        EXPECT_EQ(editor.typeNameBox.text(), "Покраска");
        EXPECT_EQ(editor.heldOperationTypeId, 4);
    }
    // In pick mode, neither the button nor the double click opens the card.
    EXPECT_EQ(host.shows<OperationTypeCard>(), 0);
}

} // namespace

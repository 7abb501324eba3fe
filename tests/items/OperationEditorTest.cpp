// Operation editor: the proposed number, what an insert and an update write, the type picked in
// the operation type list, the results offered, deleting, and refused saves.
#include "support/DropDown.h"
#include "items/ProcessScreens.h"

#include "reference/OperationTypeList.h"
#include "support/Workstation.h"

namespace {

// The message for empty fields that the operation editor shows.
const QString kFilled = QStringLiteral("Все поля должны быть заполнены!");

// Fixture with the process screens. shownPrice turns the workstation's decimal comma into a point,
// so price checks do not depend on locale.
class OperationEditorTest : public processtest::ProcessScreensTest {
protected:
    // The price as shown (the workstation's decimal mark) read with a point.
    static QString shownPrice(const QString& text) { return QString(text).replace(QLatin1Char(','), QLatin1Char('.')); }
    // "Итого:" of the editor.
    static QString total(ProcessEditor& editor) { return shownPrice(editor.totalPriceText->text()); }
};

TEST_F(OperationEditorTest, NewOperationIsProposedTheHighestNumberPlusOne)
{
    struct Case {
        int process;
        const char* before; // SQL run first
        const char* proposed;
    };
    // The proposed number is the highest orderby plus one, and gaps are never filled. The cases
    // share data: after the third removes number 2 from process 7, numbers 1 and 3 are left, so 4
    // is proposed. The fourth then removes 3, leaving 1, so 2 is proposed. Process 8 has no
    // operations, so 1 is proposed.
    const Case cases[] = {
        {4, "", "5"},
        {8, "", "1"}, // no operations yet
        {7, "delete from mnf_operation.operation where id_proc_tech = 7 and orderby = 2", "4"}, // a gap stays
        {7, "delete from mnf_operation.operation where id_proc_tech = 7 and orderby = 3", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.process);
        // An empty string means there is no setup SQL.
        if (*c.before)
            sql(c.before);
        withProcess(c.process, [&](ProcessEditor& editor) {
            host.once<OperationEditor>([&](OperationEditor& operation) {
                EXPECT_EQ(operation.windowTitle(), "Операция (10)");
                EXPECT_EQ(operation.Tag, OperationEditor::kModeInsert);
                EXPECT_EQ(operation.numberBox->text(), c.proposed);
                EXPECT_TRUE(operation.operationTypeBox->text().isEmpty());
                EXPECT_TRUE(operation.priceBox->text().isEmpty());
                EXPECT_FALSE(operation.resultBox->hasValue());
                // Type id 0 stands for "no type chosen yet".
                EXPECT_EQ(operation.operationTypeId, 0) << "a new operation starts without a type";
                operation.cancelButton->click();
            });
            // Adding opens the operation editor in insert mode.
            editor.addButton->click();
        });
    }
}

// Only the results 0 and 1 are offered, whatever else the result table holds; the type comes from
// the operation type list in its pick mode, which is put back afterwards.
TEST_F(OperationEditorTest, InsertWritesThePickedTypeTheResultAndThePriceForTheProcessProduct)
{
    // An extra result row, which the drop-down must not offer.
    sql("insert into mnf_operation.operation_state (id, s_caption) values (2, 'Брак')");
    withProcess(8, [&](ProcessEditor& editor) {
        // With no operations there is no total to show.
        EXPECT_TRUE(editor.totalPriceText->text().isEmpty()) << "no operations: no total";
        host.once<OperationEditor>([&](OperationEditor& operation) {
            host.once<OperationTypeList>([&](OperationTypeList& types) {
                // A non-zero Tag puts the type list in pick mode. Add and delete are hidden, and
                // the change button is the default and hands back the current row.
                EXPECT_NE(types.Tag, 0);
                EXPECT_FALSE(types.chosenOperationType.id.has_value()) << "nothing is handed back before the pick";
                EXPECT_TRUE(types.addButton->isHidden());
                EXPECT_TRUE(types.deleteButton->isHidden());
                EXPECT_TRUE(types.changeButton->isDefault());
                EXPECT_TRUE(types.searchBox->isVisible());
                EXPECT_TRUE(types.searchBox->text().isEmpty());
                // Locating makes type 4 current, and the change click picks it.
                ASSERT_TRUE(dataModule->operationTypes.locate("id", 4));
                types.changeButton->click();
            });
            operation.pickOperationTypeButton->click();
            // Both the caption and the id are copied into the editor.
            EXPECT_EQ(operation.operationTypeBox->text(), "Покраска");
            EXPECT_EQ(operation.operationTypeId, 4);

            // Only results 0 and 1 are offered, even though row 2 exists.
            ASSERT_EQ(operation.resultBox->count(), 2);
            EXPECT_EQ(operation.resultBox->itemText(0), "Готовая продукция");
            EXPECT_EQ(operation.resultBox->itemText(1), "Заготовки");
            testsupport::chooseInDropDownWithKeys(operation.resultBox, 0);
            // A price with a decimal comma, stored as 12.50.
            operation.priceBox->setText("12,5");
            operation.saveButton->click();
            EXPECT_FALSE(operation.isVisible());
        });
        editor.addButton->click();
        // The process's operations dataset reloads with the new row current.
        ASSERT_EQ(operations().recordCount(), 1);
        EXPECT_EQ(operations().field("s_type").asString(), "Покраска");
        EXPECT_EQ(operations().field("s_state").asString(), "Готовая продукция");
        // The total is shown with two decimals; it is read with a point via shownPrice.
        EXPECT_EQ(total(editor), "12.50");
    });
    // Number 1 (the proposed one), type 4, result 0 and price 12.50 reach the table.
    EXPECT_EQ(operationsOf(8), "1:4:0:12.50:18");
    // After the pick, the type list is back to normal: its dataset is closed, nothing chosen is
    // kept, the buttons are visible and change is no longer the default.
    EXPECT_FALSE(dataModule->operationTypes.active());
    EXPECT_FALSE(operationTypeList->chosenOperationType.id.has_value()) << "the list keeps nothing of the pick";
    EXPECT_FALSE(operationTypeList->addButton->isHidden());
    EXPECT_FALSE(operationTypeList->deleteButton->isHidden());
    EXPECT_FALSE(operationTypeList->searchBox->isHidden());
    EXPECT_FALSE(operationTypeList->changeButton->isDefault());
}

// Another workstation deletes the process while this one adds an operation to it: the insert waits
// for the delete, writes nothing and says the process is gone (not that the record is used
// elsewhere); the editor stays open.
TEST_F(OperationEditorTest, OperationAddedToAProcessDeletedAtTheSameMomentSaysTheProcessIsGone)
{
    withProcess(8, [&](ProcessEditor& editor) {
        host.once<OperationEditor>([&](OperationEditor& operation) {
            host.once<OperationTypeList>([&](OperationTypeList& types) {
                ASSERT_TRUE(dataModule->operationTypes.locate("id", 4));
                types.changeButton->click();
            });
            operation.pickOperationTypeButton->click();
            testsupport::chooseInDropDownWithKeys(operation.resultBox, 0);
            operation.priceBox->setText("12,5");
            // A second connection to the same database.
            testsupport::OtherWorkstation other(*db);
            // The delete runs in a transaction that stays open. It is committed only once another
            // session blocks on it, so the editor's insert waits and then finds the process gone.
            other.hold("delete from mnf_proc_tech.proc_tech where id = 8");
            other.commitWhenSomeoneWaits();
            operation.saveButton->click();
            // The message names the deleted process, not a generic refusal.
            EXPECT_TRUE(prompter.lastIsError("Техпроцесс удален другим пользователем."));
            EXPECT_TRUE(operation.isVisible());
            // An empty result means the other workstation ran without error.
            EXPECT_EQ(other.finish(), "");
        });
        editor.addButton->click();
    });
    // No operation was written, and the process really is deleted.
    EXPECT_EQ(value("select count(*) from mnf_operation.operation where id_proc_tech = 8"), "0");
    EXPECT_EQ(value("select count(*) from mnf_proc_tech.proc_tech where id = 8"), "0");
}

TEST_F(OperationEditorTest, ChangeShowsTheOperationAndUpdatesItInPlace)
{
    withProcess(4, [&](ProcessEditor& editor) {
        // The total before the change: 114.50. Replacing the 38.50 price with 40.25 gives 114.50 -
        // 38.50 + 40.25 = 116.25, checked after the save.
        EXPECT_EQ(total(editor), "114.50");
        ASSERT_TRUE(operations().locate("orderby", 2)); // Покраска, finished product, 38.50
        const int row = operations().recNo();
        host.once<OperationEditor>([&](OperationEditor& operation) {
            EXPECT_EQ(operation.Tag, OperationEditor::kModeUpdate);
            EXPECT_EQ(operation.numberBox->text(), "2");
            EXPECT_EQ(operation.operationTypeBox->text(), "Покраска");
            // The price shows without a trailing zero.
            EXPECT_EQ(shownPrice(operation.priceBox->text()), "38.5");
            EXPECT_EQ(operation.resultBox->currentText(), "Готовая продукция") << "result 0 is shown";
            EXPECT_EQ(operation.resultBox->keyValue(), 0);
            // The operation is renumbered to 7 and its result becomes 1.
            operation.numberBox->setText("7");
            testsupport::chooseInDropDownWithKeys(operation.resultBox, 1);
            operation.priceBox->setText("40.25");
            operation.saveButton->click();
        });
        // Double-clicking a row opens it in update mode.
        editor.operationsGrid->doubleClickRow(row - 1);
        // After the reload the current row stays the edited one.
        EXPECT_EQ(operations().recNo(), row);
        EXPECT_EQ(total(editor), "116.25");
    });
    // Number 2 is gone, and the row now numbered 7 sorts last with result 1 and price 40.25.
    EXPECT_EQ(operationsOf(4), "1:3:1:45.00:12 3:6:0:25.00:12 4:5:0:6.00:12 7:4:1:40.25:12");
}

TEST_F(OperationEditorTest, DeleteAsksAndOnYesDeletesTheOperation)
{
    const QString question = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");
    // No runs first, so the Yes run still finds number 2 on the same data.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        withProcess(7, [&](ProcessEditor& editor) {
            ASSERT_TRUE(operations().locate("orderby", 2));
            yes ? prompter.answerYes(question) : prompter.answerNo(question);
            editor.deleteButton->click();
            EXPECT_EQ(prompter.last().title, "Удаление");
            // After a delete, the current row is still the second one, now holding the former
            // number 3.
            EXPECT_EQ(operations().recNo(), 2);
            EXPECT_EQ(operations().field("orderby").asInt(), yes ? 3 : 2);
            // 6.00 + 5.00 + 2.00 = 13.00. Deleting the 5.00 operation leaves 8.00.
            EXPECT_EQ(total(editor), yes ? "8.00" : "13.00");
        });
        // The rows left are not renumbered: 1 and 3 remain.
        EXPECT_EQ(operationsOf(7), yes ? "1:1:1:6.00:15 3:5:0:2.00:15" : "1:1:1:6.00:15 2:2:1:5.00:15 3:5:0:2.00:15");
    }
}

TEST_F(OperationEditorTest, RefusedSavesSayWhyAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(OperationEditor&)> spoil;
        QString message;
    };
    // Each case spoils one field of an existing operation. A blank number, a cleared type or no
    // shown result (-1) gives the generic message. A number that does not parse names its field
    // and echoes the text.
    const Case cases[] = {
        {"no number", [](OperationEditor& o) { o.numberBox->setText("  "); }, kFilled},
        {"no type", [](OperationEditor& o) { o.operationTypeBox->clear(); }, kFilled},
        {"no result", [](OperationEditor& o) { o.showResult(-1); }, kFilled},
        {"number not a number", [](OperationEditor& o) { o.numberBox->setText("1,2,3"); },
         QStringLiteral("Неверное число в поле «№ по порядку»: 1,2,3")},
        {"price not a number", [](OperationEditor& o) { o.priceBox->setText("1,2,3"); },
         QStringLiteral("Неверное число в поле «Цена»: 1,2,3")},
    };
    // A snapshot of process 4's operations, to compare after every case.
    const std::string before = operationsOf(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        withProcess(4, [&](ProcessEditor& editor) {
            host.once<OperationEditor>([&](OperationEditor& operation) {
                c.spoil(operation);
                operation.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(c.message));
                EXPECT_TRUE(operation.isVisible());
            });
            // Opens the current operation of process 4 in update mode.
            editor.changeButton->click();
        });
    }
    // No refused save wrote anything.
    EXPECT_EQ(operationsOf(4), before);
}

} // namespace

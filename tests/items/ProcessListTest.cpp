// Process list: what it shows (the price is the sum of the operation prices, fresh after the
// editor closes), search by the beginning of the product name, title-click sorts, and deleting a
// process with its operations.
#include "support/UserActions.h"
#include "items/ProcessScreens.h"

#include "items/ItemList.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSet>

using testsupport::pressKey;

namespace {

using processtest::cell;
using processtest::title;

class ProcessListTest : public processtest::ProcessScreensTest {
protected:
    QSet<int> listedIds()
    {
        QSet<int> ids;
        for (int row = 0; row < processes().recordCount(); ++row)
            ids.insert(processes().fieldAt(row, "id").asInt());
        return ids;
    }
    QString listedPrice(int processId)
    {
        EXPECT_TRUE(processes().locate("id", processId));
        return processes().field("full_price").asDecimal(2);
    }
};

TEST_F(ProcessListTest, MenuListsEveryProcessPricedAsTheSumOfItsOperations)
{
    withList([&](ProcessList& list) {
        EXPECT_EQ(list.windowTitle(), "Техпроцессы (4)");
        const QStringList titles{"Номер", "Изделие", "Материал", "Наименование", "Цена"};
        ASSERT_EQ(list.processesGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(title(list.processesGrid, c), titles[c]);
        EXPECT_EQ(processes().recordCount(), processCount());
        EXPECT_EQ(listedPrice(4), "114.50");
        EXPECT_EQ(cell(list.processesGrid, processes().recNo() - 1, 1), "Шкаф распределительный ШР-1");
        EXPECT_EQ(cell(list.processesGrid, processes().recNo() - 1, 2), "Заготовка корпуса ШР-1");
        EXPECT_EQ(listedPrice(8), "0.00") << "a process without operations costs 0";
        EXPECT_EQ(cell(list.processesGrid, processes().recNo() - 1, 4), "0,00") << "a price, with two decimals";
    });
    EXPECT_FALSE(processes().active());
}

// Operations added or removed in the editor show in the list's price once the editor closes,
// and the list stands on the edited process again.
TEST_F(ProcessListTest, PriceIsFreshAfterTheEditorCloses)
{
    withList([&](ProcessList& list) {
        ASSERT_TRUE(processes().locate("id", 8));
        const int row = processes().recNo();
        host.once<ProcessEditor>([&](ProcessEditor& editor) {
            addOperation(editor, 1, "Резка", 1, "7,5");
            addOperation(editor, 2, "Гибка", 1, "2.25");
            editor.cancelButton->click(); // "Отмена": the operations are written already
        });
        list.changeButton->click();
        EXPECT_EQ(processes().recNo(), row);
        EXPECT_EQ(processes().field("full_price").asDecimal(2), "9.75");

        host.once<ProcessEditor>([&](ProcessEditor& editor) {
            for (int i = 0; i < 2; ++i) {
                prompter.answerYes();
                editor.deleteButton->click();
            }
            editor.cancelButton->click();
        });
        list.processesGrid->doubleClickRow(row - 1);
        EXPECT_EQ(processes().field("id").asInt(), 8);
        EXPECT_EQ(processes().field("full_price").asDecimal(2), "0.00");
    });
    EXPECT_EQ(operationsOf(8), "");
}

TEST_F(ProcessListTest, DeleteAsksAndOnYesDeletesTheProcessWithItsOperations)
{
    const QString question = QStringLiteral("Удалить строку (будет удалена вся спецификация ТП)?");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        withList([&](ProcessList& list) {
            ASSERT_TRUE(processes().locate("id", 7));
            const int row = processes().recNo();
            const int next = processes().fieldAt(row, "id").asInt();
            yes ? prompter.answerYes(question) : prompter.answerNo(question);
            list.deleteButton->click();
            EXPECT_EQ(prompter.last().title, "Удаление");
            EXPECT_EQ(processes().recNo(), row);
            EXPECT_EQ(processes().field("id").asInt(), yes ? next : 7);
        });
        EXPECT_EQ(value("select count(*) from mnf_proc_tech.proc_tech where id = 7"), yes ? "0" : "1");
        EXPECT_EQ(value("select count(*) from mnf_operation.operation where id_proc_tech = 7"), yes ? "0" : "3");
    }
}

TEST_F(ProcessListTest, SearchMatchesTheBeginningOfTheProductName)
{
    struct Case {
        const char* typed;
        QSet<int> ids;
    };
    const Case cases[] = {
        {"Шкаф", {4, 9}},
        {"шкаф р", {4}},        // case does not matter
        {"ШР-1", {}},           // inside the name, not at its beginning
        {"Заготовка", {1, 2, 3}},
        {"Кронштейн's", {}},    // a quote is just a character
    };
    withList([&](ProcessList& list) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            list.searchBox->setText(c.typed);
            EXPECT_EQ(listedIds(), c.ids);
        }
        // Nothing listed: "Изменить" and "Удалить" do nothing (no editor, no question).
        list.changeButton->click();
        list.deleteButton->click();

        list.searchBox->setText("Заготовка");
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(processes().recNo(), 2);
        EXPECT_EQ(list.processesGrid->currentRow(), 1);
        list.searchBox->clear();
        EXPECT_EQ(processes().recordCount(), processCount());
    });
    EXPECT_TRUE(prompter.noMessages());
}

// Opened from the item list with a search text left from an earlier use, the list shows the
// processes whose product begins with that text instead of the item's.
TEST_F(ProcessListTest, ActivationAppliesALeftSearchTextOverTheItemFilter)
{
    withList([&](ProcessList& list) { list.searchBox->setText("Шкаф"); });
    host.once<ItemList>([&](ItemList& items) {
        ASSERT_TRUE(dataModule->items.locate("id", 9)); // its process is 1
        host.once<ProcessList>([&](ProcessList& list) {
            EXPECT_EQ(list.Tag, ProcessList::kModeOfItem);
            EXPECT_EQ(listedIds(), (QSet<int>{4, 9}));
        });
        items.itemsGrid->clickEllipsis(dataModule->items.recNo() - 1, 11);
    });
    mainWindowScreen->itemsCommand->trigger();
    EXPECT_EQ(processList->Tag, 0);
}

TEST_F(ProcessListTest, TitleClicksToggleTheirSorts)
{
    struct Click {
        int column;
        const char* sort;
        int firstId;
    };
    // Each click sorts descending unless the current sort is descending already.
    const Click clicks[] = {
        {0, "id DESC, s_ii ASC", 9},
        {0, "id ASC", 1},
        {1, "s_ii DESC, id ASC", 9},  // "Шкаф ШР-1 в сборе с панелью"
        {3, "s_caption  ASC", 3},     // "Заготовка кронштейна КР-40"
        {4, "full_price DESC, s_ii, id ASC", 6},
        {2, "full_price DESC, s_ii, id ASC", 6}, // "Материал" does nothing
        {4, "full_price, s_ii, id ASC", 8},
    };
    withList([&](ProcessList& list) {
        for (const Click& c : clicks) {
            SCOPED_TRACE(c.sort);
            list.processesGrid->clickTitle(c.column);
            EXPECT_EQ(processes().sort(), c.sort);
            EXPECT_EQ(processes().fieldAt(0, "id").asInt(), c.firstId);
        }
    });
}

} // namespace

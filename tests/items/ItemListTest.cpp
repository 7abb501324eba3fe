// Item list: what it shows, search and sorts, the editor round trip, deleting, the processes
// button, and each pick mode handing back what its caller expects (first and second list).
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/ItemList.h"
#include "platform/db/Error.h"
#include "items/SecondItemList.h"
#include "items/ItemEditor.h"
#include "reference/NomenclatureKindList.h"
#include "reference/NomenclatureKindCard.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QSet>
#include <QTest>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

using platform::ui::mrOk;

// Reads a column title from the grid's model rather than from the widget, so the check does not
// depend on how the header is drawn.
QString title(platform::ui::Grid* grid, int column)
{
    return grid->model()->headerData(column, Qt::Horizontal).toString();
}

// Stands in for every caller of the item pickers: the process editor (2, 3), the receipt
// lines (4), the order line editor (5) and the purchase line editor (63); each writes its boxes
// and ids from what the picker hands back.
struct PickCallerStandIn {
    // The boxes and ids are set by take(). The value -1 means nothing was handed back, so
    // handedBack() also shows fields that a mode must leave untouched.
    QLineEdit productBox, materialBox, itemBox;
    QLabel unitLabel;
    qint64 productId = -1, materialId = -1, itemId = -1, unitId = -1, processMaterialId = -1;
    int paintFlag = -1;

    // A picker closed without a choice gives nullopt and leaves every field at -1 or empty.
    void take(int mode, const std::optional<ui::PickedItem>& item)
    {
        if (!item)
            return;
        // The modes differ in what they copy. Mode 4 takes the unit id. Modes 5 and 63 take the
        // paint flag and the process material instead of the unit id.
        switch (mode) {
        case 2:
            productBox.setText(item->name);
            productId = item->id;
            break;
        case 3:
            materialBox.setText(item->name);
            materialId = item->id;
            break;
        case 4:
            itemBox.setText(item->name);
            itemId = item->id;
            unitId = item->unitId;
            unitLabel.setText(item->unit);
            break;
        default: // 5 and 63
            itemBox.setText(item->name);
            unitLabel.setText(item->unit);
            itemId = item->id;
            paintFlag = item->paintFlag;
            processMaterialId = item->materialId;
            break;
        }
    }
    // Everything handed back, in one line for comparisons.
    QString handedBack() const
    {
        // The fields appear in a fixed order: product, material, item, unit id, unit text, paint,
        // process material.
        return QStringLiteral("product '%1' %2; material '%3' %4; item '%5' %6 unit %7 '%8' paint %9 process material %10")
            .arg(productBox.text())
            .arg(productId)
            .arg(materialBox.text())
            .arg(materialId)
            .arg(itemBox.text())
            .arg(itemId)
            .arg(unitId)
            .arg(unitLabel.text())
            .arg(paintFlag)
            .arg(processMaterialId);
    }
};

// Stands in for the process list that the ellipsis button of an item opens.
struct ProcessListStandIn : platform::ui::Form, ItemProcessesList {
    // Filled by setHeldItem, so the test can see which item the list handed to the process list.
    qint64 heldId = 0;
    QString heldName;
    platform::ui::Form& processesForm() override { return *this; }
    void setHeldItem(qint64 id, const QString& name) override
    {
        heldId = id;
        heldName = name;
    }
};

// Fixture for the item list. The list, its dataset and the pickers are shared objects, so tests
// that change them put them back at the end.
class ItemListTest : public testsupport::DemoAppTest {
protected:
    platform::db::Dataset& items() { return dataModule->items; }

    void withList(const std::function<void(ItemList&)>& drive)
    {
        host.once<ItemList>([drive](ItemList& list) { drive(list); });
        mainWindowScreen->itemsCommand->trigger();
    }
    // The rows of the shared item query (one per item and process).
    int rows(const QString& where = QStringLiteral("true")) const
    {
        // The left join gives one row per item and process, and one row for an item without any
        // process. Example: an item with two processes counts twice.
        return value("select count(*) from cmn_inventory_items.inventory_items ii left join mnf_proc_tech.proc_tech pt2 "
                     "on ii.id = pt2.id_inventory_items where "
                     + where)
            .toInt();
    }
    // The item list is back in list mode with the shared statement closed and unfiltered.
    void expectPutBack()
    {
        // Checked after every pick. The picker must restore the shared statement, close it, clear
        // its filter, show the add and delete buttons again, and relabel the choose button as
        // "Изменить".
        EXPECT_EQ(items().sql(), DataModule::itemsSql());
        EXPECT_FALSE(items().active());
        EXPECT_FALSE(items().filtered());
        EXPECT_TRUE(items().filter().isEmpty());
        EXPECT_FALSE(itemList->addButton->isHidden());
        EXPECT_FALSE(itemList->deleteButton->isHidden());
        EXPECT_EQ(itemList->changeButton->text(), "Изменить");
        EXPECT_EQ(itemList->Tag, 0);
    }
};

// Checks the twelve titles, the ellipsis on the last column, the default button and the name sort.
// It then checks the fields of item 12 and that closing clears newItemKind.
TEST_F(ItemListTest, MenuOpensTheListSortedByNameWithEveryItemAndClosesItAfterwards)
{
    withList([&](ItemList& list) {
        EXPECT_EQ(list.windowTitle(), "ТМЦ (3)");
        const QStringList titles{"Наименование", "Вид номенклатуры", "Себес.", "Ед. изм.", "Длина", "Толщина",
                                 "Масса", "Краска", "Расх. кр.", "Тип ТМЦ", "ТП", ""};
        ASSERT_EQ(list.itemsGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(title(list.itemsGrid, c), titles[c]) << "column " << c;
        EXPECT_TRUE(list.itemsGrid->gridColumn(11).ellipsis);
        EXPECT_TRUE(list.changeButton->isDefault());
        EXPECT_EQ(items().sort(), "marka, s_nom ASC");
        EXPECT_EQ(items().recordCount(), rows());
        // Item 12 is stored as finished goods with one process, and its paint shows as "+".
        ASSERT_TRUE(items().locate("id", 12));
        EXPECT_EQ(items().field("s_nom").asString(), "Готовая продукция");
        EXPECT_EQ(items().field("s_ral").asString(), "+");
        EXPECT_EQ(items().field("tp_cnt").asInt(), 1);
        EXPECT_EQ(items().field("s_caption_gds").asString(), "Заготовка корпуса ШР-1");
        // Set only so the check after closing can show that the list reset it to -1.
        list.newItemKind = 3;
    });
    EXPECT_FALSE(items().active());
    EXPECT_EQ(itemList->newItemKind, -1) << "closing the list forgets the held kind";
}

TEST_F(ItemListTest, SearchFindsTheTextAnywhereInTheNameAndArrowsMoveTheList)
{
    withList([&](ItemList& list) {
        struct Case {
            const char* typed;
            QString where;
        };
        // The typed text must match anywhere in the name and in any case, which is why "шр-1" must
        // find the rows with "ШР-1". A quote is doubled in the SQL literal of the expected where
        // clause.
        const Case cases[] = {
            {"шр-1", "marka like '%ШР-1%'"}, // in the middle and at the end, any case
            {"Лист", "marka like '%Лист%'"}, // at the start
            {"'", "marka like '%''%'"},        // a quote is just a character
            {"нет такого", "false"},
            {"", "true"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.typed);
            list.searchBox->setText(c.typed);
            // The dataset and the grid must agree on the count, so the filter reaches the view as
            // well.
            EXPECT_EQ(items().recordCount(), rows(c.where));
            EXPECT_EQ(list.itemsGrid->model()->rowCount(), rows(c.where));
        }
        EXPECT_TRUE(prompter.noMessages());

        list.searchBox->setText("Лист");
        ASSERT_GE(items().recordCount(), 3);
        // recNo counts from 1. Two presses of Down from the first row give 3, and Up gives 2. The
        // grid counts from 0, so its current row is 1.
        pressKey(list.searchBox, Qt::Key_Down);
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(items().recNo(), 3);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(items().recNo(), 2);
        EXPECT_EQ(list.itemsGrid->currentRow(), 1);
        // Other keys keep their effect in the box.
        EXPECT_EQ(list.searchBox->cursorPosition(), 4);
        pressKey(list.searchBox, Qt::Key_Left);
        EXPECT_EQ(list.searchBox->cursorPosition(), 3);
    });
}

TEST_F(ItemListTest, TitleClicksToggleTheNameAndKindSorts)
{
    withList([&](ItemList& list) {
        struct Click {
            int column;
            const char* sort;
        };
        // Each click flips the direction, whatever the column. From name ascending, a click on
        // column 1 gives kind descending, and the next click on column 0 gives name descending.
        // The other column then follows in ascending order.
        const Click clicks[] = {
            {0, "marka DESC, s_nom ASC"}, {0, "marka, s_nom ASC"},     {1, "s_nom DESC, marka ASC"},
            {1, "s_nom, marka ASC"},      {0, "marka DESC, s_nom ASC"}, {1, "s_nom, marka ASC"},
            {2, "s_nom, marka ASC"}, // other titles do nothing
        };
        for (const Click& c : clicks) {
            list.itemsGrid->clickTitle(c.column);
            EXPECT_EQ(items().sort(), c.sort) << "after a click on column " << c.column;
        }
        // The sort is real: the descending order starts where the ascending one ends.
        list.itemsGrid->clickTitle(0);
        ASSERT_EQ(items().sort(), "marka DESC, s_nom ASC");
        // After two more clicks the sort is name ascending again. The last row must then hold the
        // name that was first in descending order.
        items().first();
        const QString firstDescending = items().field("marka").asString();
        list.itemsGrid->clickTitle(0);
        items().last();
        EXPECT_EQ(items().field("marka").asString(), firstDescending);
        EXPECT_EQ(list.itemsGrid->currentRow(), items().recordCount() - 1);
    });
}

// The search and the descending sort are set before the change. The editor's save reopens the list
// with them, and the list then sorts by name again and returns to record 2.
TEST_F(ItemListTest, EditorSaveKeepsTheSortAndSearchThenTheListResortsAndReturnsToTheRow)
{
    withList([&](ItemList& list) {
        list.searchBox->setText("лист");
        list.itemsGrid->clickTitle(0);
        ASSERT_GE(items().recordCount(), 3);
        // The second row of the filtered list. Its id is kept so the stored thickness can be read
        // straight from the table.
        items().setRecNo(2);
        const qint64 id = items().field("id").asInt64();
        host.once<ItemEditor>([&](ItemEditor& editor) {
            EXPECT_EQ(editor.Tag, 2);
            editor.thicknessBox->setText("1,8");
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
            EXPECT_EQ(items().sort(), "marka DESC, s_nom ASC") << "the save reopens the list keeping its sort";
        });
        list.changeButton->click();
        EXPECT_EQ(items().sort(), "marka, s_nom ASC") << "back on the list it is sorted by name again";
        EXPECT_TRUE(items().filtered());
        EXPECT_EQ(items().recordCount(), rows("marka like '%Лист%'"));
        EXPECT_EQ(items().recNo(), 2);
        EXPECT_EQ(list.itemsGrid->currentRow(), 1);
        // "1,8" typed with a comma is stored as the number 1.8.
        EXPECT_EQ(value(QString("select thick from cmn_inventory_items.inventory_items where id = %1").arg(id)), "1.8");
    });
}

TEST_F(ItemListTest, DeleteAsksAndOnYesDeletesOrShowsTheDatabaseRefusal)
{
    // Two items with no process, so deleting them cannot be refused by the database.
    sql("insert into cmn_inventory_items.inventory_items (marka, id_type, id_msm) values ('Удаляемый А', 0, 1), "
        "('Удаляемый Б', 0, 1)");
    withList([&](ItemList& list) {
        list.searchBox->setText("Удаляемый");
        ASSERT_EQ(items().recordCount(), 2);
        items().setRecNo(2);
        // The question is answered No, so nothing is deleted and the position stays on record 2.
        prompter.answerNo("Удалить строку?");
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().title, "Удаление");
        EXPECT_EQ(items().recordCount(), 2);
        EXPECT_EQ(items().recNo(), 2);

        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(items().recordCount(), 1) << "the search filter survives the reopen";
        prompter.answerYes();
        list.deleteButton->click();
        // Three questions in total, No then Yes then Yes. A click on the empty list asks nothing,
        // so the count stays 3.
        EXPECT_EQ(items().recordCount(), 0) << "the last row is gone and nothing is positioned";
        list.deleteButton->click(); // an empty list: nothing to ask
        EXPECT_EQ(prompter.count(), 3);

        list.searchBox->clear();
        // Item 1 is the material of processes, so the database refuses to delete it. The list then
        // shows the error and keeps the row.
        ASSERT_TRUE(items().locate("id", 1)); // the material of two processes
        const int row = items().recNo();
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        EXPECT_EQ(items().recNo(), row);
    });
    // Only item 1 is left of the three: both inserted items are gone.
    EXPECT_EQ(value("select count(*) from cmn_inventory_items.inventory_items where marka like 'Удаляемый%' or id = 1"),
              "1");
}

TEST_F(ItemListTest, ItemWithTwoProcessesIsListedOncePerProcess)
{
    // A second process for item 12 makes it two rows. Both rows report tp_cnt 2, and each shows
    // the material of its own process.
    sql("insert into mnf_proc_tech.proc_tech (s_caption, id_inventory_items, id_gds) values ('Из трубы', 12, 3)");
    withList([&](ItemList& list) {
        list.searchBox->setText("Шкаф распределительный");
        ASSERT_EQ(items().recordCount(), 2);
        QSet<QString> materials;
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(items().fieldAt(row, "id").asInt(), 12);
            EXPECT_EQ(items().fieldAt(row, "tp_cnt").asInt(), 2);
            materials.insert(items().fieldAt(row, "s_caption_gds").asString());
        }
        EXPECT_EQ(materials, (QSet<QString>{"Заготовка корпуса ШР-1", "Труба профильная 40х20х2"}));
    });
}

TEST_F(ItemListTest, EllipsisOpensTheProcessesOfTheItem)
{
    ProcessListStandIn processes;
    itemList->processListStandIn = &processes;
    withList([&](ItemList& list) {
        ASSERT_TRUE(items().locate("id", 12));
        // While the process list is shown it has Tag 2. The shared process dataset is open and
        // filtered down to the one process of item 12, which has id 4.
        host.once<ProcessListStandIn>([&](ProcessListStandIn& shown) {
            EXPECT_EQ(shown.Tag, 2);
            EXPECT_EQ(shown.heldId, 12);
            EXPECT_EQ(shown.heldName, "Шкаф распределительный ШР-1");
            auto& pt = dataModule->processes;
            EXPECT_TRUE(pt.active());
            EXPECT_EQ(pt.recordCount(), 1);
            EXPECT_EQ(pt.field("id").asInt(), 4);
        });
        // The grid counts rows from 0 and the dataset from 1, hence recNo() - 1. Column 11 is the
        // ellipsis column.
        list.itemsGrid->clickEllipsis(items().recNo() - 1, 11);
        EXPECT_EQ(processes.Tag, 0);
        EXPECT_FALSE(dataModule->processes.active());
        EXPECT_FALSE(dataModule->processes.filtered());
    });
    itemList->processListStandIn = nullptr;
}

// The item's processes are shown on the shared process list with a filter of the item; a failure
// while that list is borrowed leaves it exactly as before, so the next process list shows every
// process, not the item's.
TEST_F(ItemListTest, FailureWhileTheProcessesAreShownLeavesTheSharedListAsItWas)
{
    // Throws from setHeldItem, after the list has started to borrow the shared process dataset.
    struct FailingProcessList : ProcessListStandIn {
        void setHeldItem(qint64, const QString&) override { throw platform::Error("сбой показа техпроцессов"); }
    } processes;
    itemList->processListStandIn = &processes;
    auto& pt = dataModule->processes;
    // The statement is saved beforehand so the test can check that the failure left it unchanged.
    const QString sql = pt.sql();
    withList([&](ItemList& list) {
        ASSERT_TRUE(items().locate("id", 12));
        list.itemsGrid->clickEllipsis(items().recNo() - 1, 11);
        EXPECT_TRUE(prompter.lastIsError("сбой показа техпроцессов"));
    });
    itemList->processListStandIn = nullptr;
    EXPECT_FALSE(pt.active());
    EXPECT_FALSE(pt.filtered());
    EXPECT_EQ(pt.filter(), "");
    EXPECT_EQ(pt.sql(), sql);
    pt.open();
    // Reopened on its own, the list must show more than item 12's single process, so no filter was
    // left behind.
    EXPECT_GT(pt.recordCount(), 1);
    pt.close();
}

TEST_F(ItemListTest, EachPickModeHandsBackWhatItsCallerExpects)
{
    // Names and units with blanks round them show which values are handed back trimmed.
    sql("update cmn_inventory_items.inventory_items set marka = '  ' || marka || ' ' where id in (1, 3, 12, 17)");
    // Items 1, 3, 12 and 17, and units 2 and 4, get blanks around them. Names come back trimmed in
    // every mode. Only the receipt line trims its unit ("м"); the order and purchase lines keep
    // "шт ".
    sql("update cmn_msm.msm set s_identification = s_identification || ' ' where id in (2, 4)");
    struct Case {
        const char* name;
        int mode;
        QString tail;
        QString filter;
        QString rowsWhere; // every row offered satisfies it
        int pick;
        QString handedBack;
    };
    // The comparison with rowsWhere proves the picker offers exactly the rows of its tail
    // statement that meet that condition. Example: the purchase line offers only items of type 0.
    const Case cases[] = {
        {"process product", 2, kPickTailProduct, {}, "id_type <> 0", 12,
         "product 'Шкаф распределительный ШР-1' 12; material '' -1; item '' -1 unit -1 '' paint -1 process material -1"},
        {"process material", 3, kPickTailMaterial, {}, "true", 1,
         "product '' -1; material 'Лист 08пс 1,5 мм' 1; item '' -1 unit -1 '' paint -1 process material -1"},
        {"receipt line", 4, kPickTailMaterial, {}, "true", 3,
         "product '' -1; material '' -1; item 'Труба профильная 40х20х2' 3 unit 2 'м' paint -1 process material -1"},
        {"order line", 5, kPickTailOrderLine, kPickFilterOrderLine, "tp_cnt > 0", 12,
         "product '' -1; material '' -1; item 'Шкаф распределительный ШР-1' 12 unit -1 'шт ' paint 1 process material 9"},
        {"purchase line", 63, kPickTailPurchase, {}, "id_type = 0", 17,
         "product '' -1; material '' -1; item 'Болт М8х20' 17 unit -1 'шт ' paint 0 process material 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickCallerStandIn caller;
        host.once<ItemList>([&](ItemList& list) {
            EXPECT_EQ(list.Tag, c.mode);
            EXPECT_TRUE(list.addButton->isHidden());
            EXPECT_TRUE(list.deleteButton->isHidden());
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            EXPECT_EQ(items().recordCount(),
                      value("select count(*) from (" + itemPickerSql(c.tail) + ") q where " + c.rowsWhere).toInt());
            ASSERT_TRUE(items().locate("id", c.pick));
            // A double click on the row picks it and closes the list. showAsPicker then returns
            // mrOk.
            list.itemsGrid->doubleClickRow(items().recNo() - 1);
            EXPECT_FALSE(list.isVisible());
        });
        const int result = itemList->showAsPicker(c.mode, itemPickerSql(c.tail), c.filter);
        EXPECT_EQ(result, mrOk);
        // The picked item outlives the closed list until the caller reads it.
        caller.take(c.mode, itemList->pickedItem);
        EXPECT_EQ(caller.handedBack(), c.handedBack);
        expectPutBack();
    }
    EXPECT_TRUE(prompter.noMessages());
}

// The order line's picker offers the items with a process, and a search looks within them; an
// item whose process is gone by the time it is chosen is refused.
TEST_F(ItemListTest, OrderLinePickSearchesWithinItemsWithAProcessAndRefusesOneWithout)
{
    PickCallerStandIn caller;
    host.once<ItemList>([&](ItemList& list) {
        const int offered = items().recordCount();
        // Item 16 has no process, so it is absent at first. Later it gets item 12's process.
        EXPECT_FALSE(items().locate("id", 16)) << "items without a process are not offered";
        testsupport::typeText(list.searchBox, QStringLiteral("КК-100"));
        EXPECT_EQ(items().recordCount(), 0) << "the search looks within the items with a process";
        // Ctrl+A selects the box's text, so the next typed text replaces it instead of being added
        // to it.
        QTest::keyClick(list.searchBox, Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(list.searchBox, QStringLiteral("Шкаф"));
        EXPECT_EQ(items().recordCount(),
                  value("select count(*) from (" + itemPickerSql(kPickTailOrderLine) +
                        ") q where tp_cnt > 0 and marka like '%Шкаф%'").toInt());
        ASSERT_TRUE(items().locate("id", 12));
        // The process is moved away after item 12 is already current. The choice must be checked
        // again at choose time, not only when the list was filtered.
        sql("update mnf_proc_tech.proc_tech set id_inventory_items = 16 where id_inventory_items = 12");
        list.changeButton->click();
        EXPECT_TRUE(prompter.lastIsError("Техпроцесс не найден!"));
        EXPECT_TRUE(list.isVisible());
        EXPECT_EQ(items().field("id").asInt(), 12);
        QTest::keyClick(list.searchBox, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(list.searchBox, Qt::Key_Backspace);
        EXPECT_EQ(items().recordCount(), offered) << "an emptied box offers what the picker offers";
        // Exiting without a pick gives nullopt. The caller then keeps -1 and an empty box, and the
        // search box is cleared.
        list.exitButton->click();
    });
    itemList->showAsPicker(ItemList::kModeOrderLine, itemPickerSql(kPickTailOrderLine), kPickFilterOrderLine);
    caller.take(ItemList::kModeOrderLine, itemList->pickedItem);
    EXPECT_EQ(caller.itemId, -1);
    EXPECT_TRUE(caller.itemBox.text().isEmpty());
    expectPutBack();
    EXPECT_TRUE(itemList->searchBox->text().isEmpty());
}

TEST_F(ItemListTest, PickerPutsBackAListTheCallerHadOpen)
{
    // A caller that opened the shared list with a filter of its own gets it back as it was.
    items().setFilter("id_nom=1");
    // The filter and open state set here act as those of a caller that already had the list open.
    items().setFiltered(true);
    items().open();
    const int kindRows = items().recordCount();
    // Closes the picker at once with cancel, so only the restoring of the list is tested.
    host.closeWith<ItemList>(platform::ui::mrCancel);
    itemList->showAsPicker(ItemList::kModePurchase, itemPickerSql(kPickTailPurchase));
    EXPECT_EQ(items().sql(), DataModule::itemsSql());
    EXPECT_TRUE(items().active());
    EXPECT_EQ(items().filter(), "id_nom=1");
    EXPECT_EQ(items().recordCount(), kindRows);
    EXPECT_EQ(itemList->Tag, 0);
    // Closes the list and clears the filter again, because the dataset is shared with the tests
    // that follow.
    items().close();
    items().setFiltered(false);
    items().setFilter({});
}

TEST_F(ItemListTest, SecondListPicksTheMaterialOfANewProcess)
{
    PickCallerStandIn caller;
    // The second list offers every item except types 1 and 3. Its first title click turns name
    // ascending into kind descending.
    host.once<SecondItemList>([&](SecondItemList& list) {
        EXPECT_EQ(list.windowTitle(), "ТМЦ (3)");
        EXPECT_EQ(list.chooseButton->text(), "Выбрать");
        EXPECT_EQ(list.inventoryItems.sort(), "marka, s_nom ASC");
        EXPECT_EQ(list.inventoryItems.recordCount(),
                  rows("ii.id_type <> 1 and ii.id_type <> 3"));
        list.searchBox->setText("08пс 2,0");
        ASSERT_EQ(list.inventoryItems.recordCount(), 1);
        list.itemsGrid->clickTitle(1);
        EXPECT_EQ(list.inventoryItems.sort(), "s_nom DESC, marka ASC");
        list.chooseButton->click();
    });
    // The second list's picker returns the pick directly. It is handed to take() as the material
    // of a new process.
    caller.take(SecondItemList::kModeMaterial, secondItemList->showAsPicker(itemPickerSql(kPickTailNewProcessMaterial)));
    EXPECT_EQ(caller.handedBack(),
              "product '' -1; material 'Лист 08пс 2,0 мм' 2; item '' -1 unit -1 '' paint -1 process material -1");
    EXPECT_FALSE(secondItemList->inventoryItems.active());
    EXPECT_EQ(secondItemList->chooseButton->text(), "Изменить");
    // After the pick the list is closed, its button reads "Изменить" again, and it keeps no pick.
    EXPECT_FALSE(secondItemList->pickedItem.has_value()) << "the list keeps nothing of the pick";
}

// Renders the item list, the item editor, the kinds list and card and the second list (set
// VELTRO_SCREENSHOT_DIR to keep the PNGs).
TEST_F(ItemListTest, Screenshot)
{
    // Without the variable the test is skipped, so screenshots are taken only when a directory is
    // given.
    const QString dir = qEnvironmentVariable("VELTRO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VELTRO_SCREENSHOT_DIR not set";
    // Each picture is written under the given directory, and a failed save fails the test.
    const auto shot = [&dir](QWidget* screen, const char* name) {
        EXPECT_TRUE(testsupport::saveScreenshot(screen, QDir(dir).filePath(name)));
    };
    withList([&](ItemList& list) {
        ASSERT_TRUE(items().locate("id", 12));
        shot(&list, "item_list.png");
        host.once<ItemEditor>([&](ItemEditor& editor) { shot(&editor, "item_editor.png"); });
        list.changeButton->click();
    });
    // Registered before the menu command is triggered, so the kinds list and its card are caught
    // as they open.
    host.once<NomenclatureKindList>([&](NomenclatureKindList& kinds) {
        shot(&kinds, "nomenclature.png");
        host.once<NomenclatureKindCard>([&](NomenclatureKindCard& card) { shot(&card, "nomenclature_card.png"); });
        kinds.changeButton->click();
    });
    mainWindowScreen->nomenclatureKindsCommand->trigger();
    host.once<SecondItemList>([&](SecondItemList& second) { shot(&second, "second_list.png"); });
    secondItemList->showAsPicker(itemPickerSql(kPickTailNewProcessMaterial));
}

} // namespace

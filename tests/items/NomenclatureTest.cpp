// Nomenclature kinds list and card: what reaches the database, what the list shows, and the item
// list opened on one kind (its items only, new items get the kind, nothing left behind).
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/ItemList.h"
#include "items/ItemEditor.h"
#include "reference/NomenclatureKindList.h"
#include "reference/NomenclatureKindCard.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

// Fixture over the demo app. kinds() and items() return the data module's own datasets, which the
// list screens share, so checks on recordCount, recNo and locate read the same rows the grids
// show.
class NomenclatureTest : public testsupport::DemoAppTest {
protected:
    platform::db::Dataset& kinds() { return dataModule->nomenclature; }
    platform::db::Dataset& items() { return dataModule->items; }

    // The one-shot handler is registered before the menu command fires, so it runs on the next
    // NomenclatureKindList shown. Every check in drive has to happen inside it, while the list is
    // open.
    void withList(const std::function<void(NomenclatureKindList&)>& drive)
    {
        // drive is captured by copy.
        host.once<NomenclatureKindList>([drive](NomenclatureKindList& list) { drive(list); });
        mainWindowScreen->nomenclatureKindsCommand->trigger();
    }
    // Adds a kind through the card.
    void add(NomenclatureKindList& list, const QString& name, qint64 store)
    {
        // Tag 1 is the card's add mode, and the card opens with an empty name. The change test
        // expects Tag 0 on a card filled from the current row.
        host.once<NomenclatureKindCard>([&](NomenclatureKindCard& card) {
            EXPECT_EQ(card.Tag, 1);
            EXPECT_TRUE(card.nameBox->text().isEmpty());
            card.nameBox->setText(name);
            card.storeBox->setKeyValue(store);
            card.saveButton->click();
            // A successful save hides the card. BlankNameIsRefused expects it to stay visible
            // after a refused save.
            EXPECT_FALSE(card.isVisible());
        });
        // The checks that follow add() need the card to have been handled, and saved, by the time
        // this click returns.
        list.addButton->click();
    }
    // "caption|store" of the newest kind.
    QString newest() const
    {
        // The row with the highest id is taken as the newest insert. It reads as "caption|store",
        // for example "Трубы|5". A kind saved with store 0 reads "Без склада|0".
        return value("select s_caption || '|' || id_department from cmn_inventory_items.nomenclature "
                     "where id = (select max(id) from cmn_inventory_items.nomenclature)");
    }
    // The rows of the shared item query for one kind.
    int itemRows(int kind) const
    {
        // This is the same left join as the item list, so an item with two processes counts twice
        // and one with none counts once. That makes the count comparable with the item dataset's
        // recordCount.
        return value(QString("select count(*) from cmn_inventory_items.inventory_items ii left join "
                             "mnf_proc_tech.proc_tech pt2 on ii.id = pt2.id_inventory_items where ii.id_nom = %1")
                         .arg(kind))
            .toInt();
    }
};

TEST_F(NomenclatureTest, ListShowsKindsWithTheirStoreAndSearchesByNameStart)
{
    withList([&](NomenclatureKindList& list) {
        // The title and the captions of the name and store columns.
        EXPECT_EQ(list.windowTitle(), "Номенклатура");
        EXPECT_EQ(list.kindsGrid->model()->headerData(0, Qt::Horizontal).toString(), "Наименование");
        EXPECT_EQ(list.kindsGrid->model()->headerData(1, Qt::Horizontal).toString(), "Подразделение");
        // Column 2 is the "..." cell that opens the item list on the kind of that row (see the
        // ellipsis test).
        EXPECT_TRUE(list.kindsGrid->gridColumn(2).ellipsis);
        EXPECT_TRUE(list.addButton->isDefault());
        // The unfiltered list matches the table count here. That holds only while every demo kind
        // has a store, since the list joins the stores.
        EXPECT_EQ(kinds().recordCount(), value("select count(*) from cmn_inventory_items.nomenclature").toInt());
        ASSERT_TRUE(kinds().locate("id", 2));
        // recNo is 1-based and grid rows are 0-based, hence the -1. Column 1 shows the store
        // caption of kind 2.
        EXPECT_EQ(cell(list.kindsGrid, kinds().recNo() - 1, 1), "Склад заготовок");
        // The search matches the start of the name, so "ме" leaves exactly two kinds.
        list.searchBox->setText("ме"); // Металлопрокат, Метизы
        EXPECT_EQ(kinds().recordCount(), 2);
        // Clearing the search brings back every listed kind.
        list.searchBox->clear();
        EXPECT_EQ(kinds().recordCount(), value("select count(*) from cmn_inventory_items.nomenclature").toInt());
    });
    // Closing the list closes its dataset.
    EXPECT_FALSE(kinds().active());
}

TEST_F(NomenclatureTest, AddStoresTheTrimmedNameAndTheStore)
{
    struct Case {
        const char* typed;
        qint64 store;
        const char* stored;
        bool listed; // a kind without a store is missing from the list, which joins the stores
    };
    // Blanks around the name are trimmed before storing. Store 0 is written but leaves the kind
    // out of the list. Quotes and SQL text are stored verbatim, so the name reaches the database
    // as a value.
    const Case cases[] = {
        {"  Трубы ", 5, "Трубы|5", true},
        {"Без склада", 0, "Без склада|0", false},
        {"Краски 'Премиум'; drop table x; --", 5, "Краски 'Премиум'; drop table x; --|5", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case opens the list afresh, and newest() is read only after it has closed.
        withList([&](NomenclatureKindList& list) {
            add(list, c.typed, c.store);
            // The trimmed name is both what is stored and what the list can find.
            const QString name = QString(c.typed).trimmed();
            // locate returns false exactly for the store-0 case, since that kind is not in the
            // joined list.
            EXPECT_EQ(kinds().locate("s_caption", name), c.listed);
            if (c.listed) {
                EXPECT_EQ(cell(list.kindsGrid, kinds().recNo() - 1, 0), name);
                // Store 5 shows under this caption in column 1.
                EXPECT_EQ(cell(list.kindsGrid, kinds().recNo() - 1, 1), "Склад сырья");
            }
        });
        EXPECT_EQ(newest(), c.stored);
    }
    // None of the three saves raised any message.
    EXPECT_TRUE(prompter.noMessages());
}

TEST_F(NomenclatureTest, BlankNameIsRefused)
{
    // Kept as text, so it can be compared with the later count without conversion.
    const QString before = value("select count(*) from cmn_inventory_items.nomenclature");
    withList([&](NomenclatureKindList& list) {
        host.once<NomenclatureKindCard>([&](NomenclatureKindCard& card) {
            // A name of blanks trims to empty and is refused, even though a store is set.
            card.nameBox->setText("   ");
            card.storeBox->setKeyValue(5);
            card.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError("Все поля должны быть заполнены!"));
            EXPECT_TRUE(card.isVisible());
        });
        list.addButton->click();
    });
    // The refused save inserted no row.
    EXPECT_EQ(value("select count(*) from cmn_inventory_items.nomenclature"), before);
}

TEST_F(NomenclatureTest, ChangeShowsTheKindUpdatesItAndReturnsToTheRow)
{
    withList([&](NomenclatureKindList& list) {
        // The row is remembered so that the list can be checked to return to it after the save
        // reloads the dataset.
        ASSERT_TRUE(kinds().locate("id", 4));
        const int row = kinds().recNo();
        host.once<NomenclatureKindCard>([&](NomenclatureKindCard& card) {
            // Tag 0 is change mode, with the card filled from kind 4.
            EXPECT_EQ(card.Tag, 0);
            EXPECT_EQ(card.nameBox->text(), "Метизы");
            EXPECT_EQ(card.storeBox->currentText(), "Склад сырья");
            // The blanks are trimmed on save (see the header check below).
            card.nameBox->setText(" Метизы и крепёж ");
            card.storeBox->setKeyValue(6);
            card.saveButton->click();
        });
        // Double-clicking the 0-based grid row opens the card on the current kind.
        list.kindsGrid->doubleClickRow(row - 1);
        EXPECT_EQ(kinds().recNo(), row);
        EXPECT_EQ(kinds().field("id").asInt(), 4);
        // s_department is the joined store caption. Store 6 now shows as "Склад заготовок".
        EXPECT_EQ(kinds().field("s_department").asString(), "Склад заготовок");
    });
    // The name is stored trimmed, and the store is now 6.
    EXPECT_EQ(value("select s_caption || '|' || id_department from cmn_inventory_items.nomenclature where id = 4"),
              "Метизы и крепёж|6");
}

TEST_F(NomenclatureTest, DeleteAsksAndOnYesDeletesOrShowsTheDatabaseRefusal)
{
    // A kind that no item uses, so deleting it succeeds.
    sql("insert into cmn_inventory_items.nomenclature (s_caption, id_department) values ('Лишний вид', 5)");
    withList([&](NomenclatureKindList& list) {
        ASSERT_TRUE(kinds().locate("s_caption", "Лишний вид"));
        // Answering No leaves the row in place.
        prompter.answerNo("Удалить строку?");
        list.deleteButton->click();
        EXPECT_TRUE(kinds().locate("s_caption", "Лишний вид"));
        prompter.answerYes("Удалить строку?");
        list.deleteButton->click();
        // The title of the question asked before deleting.
        EXPECT_EQ(prompter.last().title, "Удаление");
        EXPECT_FALSE(kinds().locate("s_caption", "Лишний вид"));

        // Items use kind 1, so the database refuses the delete and the list shows an error
        // instead.
        ASSERT_TRUE(kinds().locate("id", 1)); // items still use it
        // With no text given, this answers the next question whatever it says.
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
    });
    // Exactly one of the two rows remains: kind 1.
    EXPECT_EQ(value("select count(*) from cmn_inventory_items.nomenclature where s_caption = 'Лишний вид' or id = 1"),
              "1");
}

TEST_F(NomenclatureTest, EllipsisShowsOnlyTheKindsItemsAndNewItemsThereGetTheKind)
{
    withList([&](NomenclatureKindList& list) {
        ASSERT_TRUE(kinds().locate("id", 4)); // Метизы
        // Opened from a kind's "...", the item list is in its normal mode (Tag 0), and newItemKind
        // carries the kind's id for items added there.
        host.once<ItemList>([&](ItemList& items3) {
            EXPECT_EQ(items3.Tag, 0);
            EXPECT_EQ(items3.newItemKind, 4);
            // Equal to the kind's own item rows, so the list is filtered to kind 4.
            EXPECT_EQ(items().recordCount(), itemRows(4));
            for (int row = 0; row < items().recordCount(); ++row)
                EXPECT_EQ(items().fieldAt(row, "id_nom").asInt(), 4);
            host.once<ItemEditor>([&](ItemEditor& editor) {
                // The editor opens with the kind preset from newItemKind.
                EXPECT_EQ(editor.nomenclatureKindBox->keyValue(), 4);
                EXPECT_EQ(editor.nomenclatureKindBox->currentText(), "Метизы");
                editor.nameBox->setText("Гайка М8");
                editor.typeBox->setKeyValue(2);
                editor.unitBox->setKeyValue(4);
                editor.saveButton->click();
            });
            items3.addButton->click();
            // itemRows(4) now includes the new item, so equality shows it was saved under kind 4
            // and stays visible.
            EXPECT_EQ(items().recordCount(), itemRows(4)) << "the new item is listed under its kind";
            EXPECT_TRUE(items().locate("marka", "Гайка М8"));
            // Closing the list has to undo the kind filter and the preset; this is checked after
            // withList returns.
            items3.exitButton->click();
        });
        // Clicks the "..." cell (column 2) of the current row, which is kind 4.
        list.kindsGrid->clickEllipsis(kinds().recNo() - 1, 2);
    });
    // Read straight from the table, so it confirms the kind that was written.
    EXPECT_EQ(value("select id_nom from cmn_inventory_items.inventory_items where marka = 'Гайка М8'"), "4");
    // After closing, the dataset is inactive, its filter is off and empty, and newItemKind is back
    // to -1. Because of that, the menu's list opened next is not limited to kind 4.
    EXPECT_FALSE(items().active());
    EXPECT_FALSE(items().filtered());
    EXPECT_TRUE(items().filter().isEmpty());
    EXPECT_EQ(itemList->newItemKind, -1);

    // The menu's item list afterwards: every item, and no kind preset on add.
    host.once<ItemList>([&](ItemList& items3) {
        // The menu's list shows every row of the full join.
        EXPECT_EQ(items().recordCount(), value("select count(*) from cmn_inventory_items.inventory_items ii left join "
                                               "mnf_proc_tech.proc_tech pt2 on ii.id = pt2.id_inventory_items")
                                             .toInt());
        host.once<ItemEditor>([&](ItemEditor& editor) {
            // With newItemKind at -1, a new item has no kind preset.
            EXPECT_FALSE(editor.nomenclatureKindBox->hasValue());
            editor.cancelButton->click();
        });
        items3.addButton->click();
    });
    // Opens the item list from the menu, which runs the handler above.
    mainWindowScreen->itemsCommand->trigger();
}

} // namespace

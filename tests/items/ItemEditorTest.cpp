// Item editor: what it shows for an item, what reaches the database on add and change (trimmed
// name, numbers through toDbDecimal, the paint flag from the paint consumption), and the saves it
// refuses without writing anything.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/ItemList.h"
#include "items/ItemEditor.h"
#include "support/AppFixture.h"

#include <functional>

namespace {

// Fixture for the item editor. Each helper reaches the editor the way a user does: through the
// main window's items command, then the list's add or change button.
class ItemEditorTest : public testsupport::DemoAppTest {
protected:
    // The dataset behind the item list, shared with the data module. The tests locate rows in it
    // to check what the list shows.
    platform::db::Dataset& items() { return dataModule->items; }

    // The handler is registered before the command is triggered, because the list shows during the
    // trigger. The lambda copies drive, but drive's own captures still point into the caller's
    // frame.
    void withList(const std::function<void(ItemList&)>& drive)
    {
        host.once<ItemList>([drive](ItemList& list) { drive(list); });
        mainWindowScreen->itemsCommand->trigger();
    }
    // Adds an item through the editor, which the script fills.
    void add(const std::function<void(ItemEditor&)>& fill)
    {
        // The inner [&] captures of fill only hold while the list and the editor run inside the
        // trigger, before add returns.
        withList([&](ItemList& list) {
            // Registered before the click so that the editor opened by the add button runs the
            // script.
            host.once<ItemEditor>([&](ItemEditor& editor) { fill(editor); });
            list.addButton->click();
        });
    }
    // Changes one item through the editor.
    void change(int id, const std::function<void(ItemEditor&)>& fill)
    {
        withList([&](ItemList& list) {
            // A failed ASSERT returns only from this lambda, so a missing id skips the editor
            // instead of ending the test. The change button edits whichever row is current, which
            // is why the id is located first.
            ASSERT_TRUE(items().locate("id", id));
            host.once<ItemEditor>([&](ItemEditor& editor) { fill(editor); });
            list.changeButton->click();
        });
    }
    // Counts rows straight in the table, apart from the list, so a refused save can be shown to
    // add nothing.
    int count() const { return value("select count(*) from cmn_inventory_items.inventory_items").toInt(); }
    // "marka|id_nom|id_type|id_msm|massa|width|thick|ral|ral_cons" of an item (the newest by default).
    QString stored(const QString& id = QStringLiteral("(select max(id) from cmn_inventory_items.inventory_items)")) const
    {
        // In SQL, joining any NULL with || makes the whole result NULL. An expected string
        // therefore also proves that every one of the nine columns got a value. The id is pasted
        // into the query as text, so it may be a number or a subquery.
        return value("select marka||'|'||id_nom||'|'||id_type||'|'||id_msm||'|'||massa||'|'||width||'|'||thick||'|'||"
                     "ral||'|'||ral_cons from cmn_inventory_items.inventory_items where id = "
                     + id);
    }
};

// The number boxes show numbers with the workstation's decimal mark; compare them with a point.
QString withPoint(const QLineEdit* box)
{
    // Example: on a workstation that uses a comma, "3,1" is compared as "3.1".
    return box->text().replace(QLatin1Char(','), QLatin1Char('.'));
}

// The four cases take empty, comma and point inputs through to the stored row. Case one: "  Уголок
// 40х40 " is trimmed, "2,5" becomes 2.5, an empty length becomes 0, and an empty paint consumption
// gives flag false with consumption 0. The flag follows the consumption: "0,5" and "0.25" give
// true, while "0" gives false.
TEST_F(ItemEditorTest, AddSavesTheTrimmedNameTheNumbersAndThePaintFlagOfTheConsumption)
{
    struct Case {
        const char* name;
        const char* massa;
        const char* width;
        const char* ralCons;
        const char* stored;
    };
    // Every case stores id_nom 0, because no kind is chosen. Every case stores id_type 2 and
    // id_msm 4, from the key values set below, and thick 4.
    const Case cases[] = {
        {"  Уголок 40х40 ", "2,5", "", "", "Уголок 40х40|0|2|4|2.5|0|4|false|0"},
        {"Уголок 'Б'; 50х50", "", "6000", "0,5", "Уголок 'Б'; 50х50|0|2|4|0|6000|4|true|0.5"},
        {"Уголок 63", "3.75", "1,5", "0.25", "Уголок 63|0|2|4|3.75|1.5|4|true|0.25"},
        {"Уголок 75", "1", "2", "0", "Уголок 75|0|2|4|1|2|4|false|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        add([&](ItemEditor& editor) {
            // Tag 1 marks the editor as opened for adding. The change tests expect 2.
            EXPECT_EQ(editor.windowTitle(), "Ведение (7)");
            EXPECT_EQ(editor.Tag, 1);
            for (QLineEdit* box : {editor.nameBox, editor.massBox, editor.lengthBox, editor.thicknessBox, editor.paintUseBox})
                EXPECT_TRUE(box->text().isEmpty());
            // The message after << is printed only if the check fails. It explains that a kind
            // held by the menu's list is not carried into this editor.
            EXPECT_FALSE(editor.nomenclatureKindBox->hasValue()) << "the menu's list presets no kind";
            editor.nameBox->setText(c.name);
            editor.massBox->setText(c.massa);
            editor.lengthBox->setText(c.width);
            editor.thicknessBox->setText("4");
            editor.paintUseBox->setText(c.ralCons);
            editor.typeBox->setKeyValue(2);
            editor.unitBox->setKeyValue(4);
            editor.saveButton->click();
            // A save that is accepted closes the editor. The refused saves below expect the editor
            // to stay visible.
            EXPECT_FALSE(editor.isVisible());
            // Located by the trimmed name, because that is what reaches the list once it reopens
            // after the save.
            EXPECT_TRUE(items().locate("marka", QString(c.name).trimmed())) << "the list shows the new item";
        });
        // stored() with no argument reads the row with the highest id, which is the item this case
        // just added.
        EXPECT_EQ(stored(), c.stored);
    }
    // Checked after all four cases, so none of the accepted saves raised any message.
    EXPECT_TRUE(prompter.noMessages());
}

// Shows item 17 in the editor, cancels it, then adds a new item. The new item keeps that item's
// type 0 and unit 4 but not its kind, so it is stored with id_nom 0. Its numbers are left empty
// and are stored as 0.
TEST_F(ItemEditorTest, AddPresetsNoKindButTheTypeAndUnitShownLast)
{
    withList([&](ItemList& list) {
        ASSERT_TRUE(items().locate("id", 17)); // Болт М8х20: raw material (type 0), pieces
        // Consumed by the change click below, which closes the first editor with cancel. The once
        // handler registered after it serves the editor opened by the add click.
        host.closeWith<ItemEditor>(platform::ui::mrCancel);
        list.changeButton->click();
        host.once<ItemEditor>([&](ItemEditor& editor) {
            EXPECT_FALSE(editor.nomenclatureKindBox->hasValue());
            EXPECT_EQ(editor.typeBox->currentText(), "Сырьё");
            EXPECT_EQ(editor.unitBox->currentText(), "шт");
            editor.nameBox->setText("Шайба М8");
            editor.saveButton->click();
        });
        list.addButton->click();
    });
    EXPECT_EQ(stored(), "Шайба М8|0|0|4|0|0|0|false|0");
}

// Each case first checks the shown values, numbers with a point and the three menus by their text.
// It then renames the item with blanks around the name and types a paint consumption.
TEST_F(ItemEditorTest, ChangeShowsTheItemAndUpdatesIt)
{
    struct Case {
        int id;
        const char* shown;  // name|massa|width|thick|ral_cons|kind|type|unit as the editor shows them
        const char* ralCons; // typed
        const char* stored;
    };
    // An empty consumption on item 12 turns its 0.35 into 0 with the flag false. Item 17 keeps its
    // kind 4 and type 0 in the stored row.
    const Case cases[] = {
        {15, "Полка ПЛ-800|3.1|800|0.7|0|Готовая продукция|Готовая продукция|шт", "0,5",
         "Полка ПЛ-800М|3|2|4|3.1|800|0.7|true|0.5"},
        {12, "Шкаф распределительный ШР-1|1|600|1.5|0.35|Готовая продукция|Готовая продукция|шт", "",
         "Полка ПЛ-800М|3|2|4|1|600|1.5|false|0"},
        {17, "Болт М8х20|0|20|8|0|Метизы|Сырьё|шт", "0",
         "Полка ПЛ-800М|4|0|4|0|20|8|false|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        change(c.id, [&](ItemEditor& editor) {
            // Tag 2 marks the editor as opened for changing an existing item.
            EXPECT_EQ(editor.Tag, 2);
            const QStringList shown{editor.nameBox->text(),
                                    withPoint(editor.massBox),
                                    withPoint(editor.lengthBox),
                                    withPoint(editor.thicknessBox),
                                    withPoint(editor.paintUseBox),
                                    editor.nomenclatureKindBox->currentText(),
                                    editor.typeBox->currentText(),
                                    editor.unitBox->currentText()};
            EXPECT_EQ(shown.join('|'), c.shown);
            editor.nameBox->setText(" Полка ПЛ-800М ");
            editor.paintUseBox->setText(c.ralCons);
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        // Reads the changed row by its own id, because stored() with no argument would read the
        // newest item instead.
        EXPECT_EQ(stored(QString::number(c.id)), c.stored) << "the name is saved trimmed";
    }
}

// Each case makes exactly one field invalid and clicks save. It then expects an error message, an
// editor that stays open, and no write at all.
TEST_F(ItemEditorTest, RefusedSavesShowWhyAndWriteNothing)
{
    struct Case {
        const char* name;
        bool change; // change item 15, else add
        std::function<void(ItemEditor&)> fill;
        const char* message;
    };
    const Case cases[] = {
        {"empty name", false, [](ItemEditor& e) { e.nameBox->clear(); }, "Все поля должны быть заполнены!"},
        {"blank name", true, [](ItemEditor& e) { e.nameBox->setText("   "); }, "Все поля должны быть заполнены!"},
        {"mass 1,2,3 on add", false, [](ItemEditor& e) { e.massBox->setText("1,2,3"); },
         "Неверное число в поле «Масса»: 1,2,3"},
        {"mass 1,2,3 on change", true, [](ItemEditor& e) { e.massBox->setText("1,2,3"); },
         "Неверное число в поле «Масса»: 1,2,3"},
        {"paint 1..2", true, [](ItemEditor& e) { e.paintUseBox->setText("1..2"); },
         "Неверное число в поле «Расход краски»: 1..2"},
        {"length ,", false, [](ItemEditor& e) { e.lengthBox->setText(","); }, "Неверное число в поле «Длина (мм)»: ,"},
        {"no type", false, [](ItemEditor& e) { e.typeBox->setKeyValue(-1); }, "Не выбран тип ТМЦ!"},
        {"no unit", false, [](ItemEditor& e) { e.unitBox->setKeyValue(-1); }, "Не выбрана единица измерения!"},
    };
    // Item 15's row and the item count are taken before any case runs. The final checks then cover
    // every change and add attempt together.
    const QString before = stored("15");
    const int itemsBefore = count();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto script = [&](ItemEditor& editor) {
            // When adding, the name, type and unit are filled first. Only the case's own field can
            // then be the reason for the refusal.
            if (!c.change) {
                editor.nameBox->setText("Новая позиция");
                editor.typeBox->setKeyValue(2);
                editor.unitBox->setKeyValue(4);
            }
            c.fill(editor);
            editor.saveButton->click();
            // The message names the field and repeats the rejected text. Example: "1,2,3" in the
            // mass box gives «Масса»: 1,2,3.
            EXPECT_TRUE(prompter.lastIsError(c.message));
            EXPECT_TRUE(editor.isVisible()) << "the editor stays open";
            // Cancel closes the editor that was left open, so the next case starts from a fresh
            // list.
            editor.cancelButton->click();
        };
        if (c.change)
            change(15, script);
        else
            add(script);
    }
    // Neither the refused adds nor the refused changes of item 15 may have written anything.
    EXPECT_EQ(count(), itemsBefore);
    EXPECT_EQ(stored("15"), before);
}

} // namespace

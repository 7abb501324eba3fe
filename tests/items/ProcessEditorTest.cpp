// Process editor: saving the header in each mode and each branch, a new process started from an
// item, the product and material pickers (alone and over the item list), operations refused
// before product and material are known, and two workstations creating processes at once.
#include "items/ProcessScreens.h"

#include "items/ItemList.h"
#include "items/SecondItemList.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "support/Screenshot.h"
#include "support/Workstation.h"

#include <QDir>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The header's message for missing fields.
const QString kAllFilled = QStringLiteral("Все поля должны быть заполнены.");
const QString kSaveQuestion = QStringLiteral("Сохранить изменения?");
const QString kShelf = QStringLiteral("Короб кабельный КК-100"); // item 16: a product without a process

// Fixture that drives the process editor and the two item lists used as pickers.
class ProcessEditorTest : public processtest::ProcessScreensTest {
protected:
    platform::db::Dataset& items() { return dataModule->items; }

    // The process list as the item list's "..." opens it on one item (the item list beneath).
    void withProcessesOfItem(int itemId, const std::function<void(ProcessList&)>& drive)
    {
        // Item itemId is made current, and its "..." cell (column 11) opens the process list on
        // that item, with the item list still beneath.
        host.once<ItemList>([&](ItemList& list) {
            ASSERT_TRUE(items().locate("id", itemId));
            host.once<ProcessList>([&](ProcessList& processes) { drive(processes); });
            list.itemsGrid->clickEllipsis(items().recNo() - 1, 11);
        });
        // The menu opens the item list, which runs the handler above.
        mainWindowScreen->itemsCommand->trigger();
    }
    void withNewProcessOfItem(int itemId, const std::function<void(ProcessEditor&)>& drive)
    {
        withProcessesOfItem(itemId, [&](ProcessList& list) {
            host.once<ProcessEditor>([&](ProcessEditor& editor) { drive(editor); });
            // Adding from a process list opened on an item starts the editor in its new-of-item
            // mode.
            list.addButton->click();
        });
    }
    // Every listed row of a picker's dataset satisfies the condition on the item type.
    static bool everyType(platform::db::Dataset& list, const std::function<bool(int)>& ok)
    {
        // Returns false at the first row whose type fails the condition.
        for (int row = 0; row < list.recordCount(); ++row)
            if (!ok(list.fieldAt(row, "id_type").asInt()))
                return false;
        // An empty picker returns false, so an empty list cannot pass unchecked.
        return list.recordCount() > 0;
    }
};

TEST_F(ProcessEditorTest, HeaderSaveBranchesInEachMode)
{
    // The three ways into the editor: process 4 from the menu, a new process, and a new process
    // from an item's process list.
    enum class Mode { Existing, New, NewOfItem };
    enum class Reply { None, Yes, No };
    struct Case {
        const char* name;
        Mode mode;
        std::function<void(ProcessEditor&)> fill;
        Reply reply;
        bool refused;       // "Все поля должны быть заполнены."
        bool saveAndExit;   // "Сохранить и выйти" rather than "Сохранить"
        const char* stored; // the header written (process 4, or the new one); nullptr: no new process
    };
    // Process 4's header as header() returns it: "caption|product|material".
    const char* const demo4 = "Изготовление шкафа ШР-1|12|9";
    // Fills only the name.
    auto name = [](const char* text) { return [text](ProcessEditor& e) { e.nameBox->setText(text); }; };
    // Picks product 16 and material 2 through the pickers, then sets the name.
    auto full = [](const char* text) {
        return [text](ProcessEditor& e) {
            chooseItems(e, 16, kShelf, 2, "Лист 08пс 2,0 мм");
            e.nameBox->setText(text);
        };
    };
    // Sets the material text and id directly. In new-of-item mode the product already comes from
    // the item.
    auto material = [](const char* text) {
        return [text](ProcessEditor& e) {
            e.materialBox->setText("Лист оцинкованный 0,7 мм");
            e.materialId = 4;
            e.nameBox->setText(text);
        };
    };
    auto nothing = [](ProcessEditor&) {};
    // Refused cases show kAllFilled and write nothing. No writes nothing. Yes writes the trimmed
    // name. A new editor with nothing typed raises no message and creates no process.
    const Case cases[] = {
        {"new: nothing typed", Mode::New, nothing, Reply::None, false, false, nullptr},
        {"existing: nothing changed", Mode::Existing, nothing, Reply::None, false, false, demo4},
        {"existing: name blank", Mode::Existing, name("   "), Reply::None, true, false, demo4},
        {"existing: name empty, save and exit", Mode::Existing, name(""), Reply::None, true, true, demo4},
        {"new: no material", Mode::New,
         [](ProcessEditor& e) {
             // Material id 0 with an empty text counts as no material.
             chooseItems(e, 16, kShelf, 0, "");
             e.nameBox->setText("Короб");
         },
         Reply::None, true, false, nullptr},
        {"new of item: no material", Mode::NewOfItem, name("Короб"), Reply::None, true, false, nullptr},
        {"existing: No", Mode::Existing, name("Шкаф, вариант 2"), Reply::No, false, false, demo4},
        {"new: No", Mode::New, full("Короб"), Reply::No, false, false, nullptr},
        {"new of item: No", Mode::NewOfItem, material("Короб"), Reply::No, false, false, nullptr},
        {"existing: Yes", Mode::Existing,
         [](ProcessEditor& e) {
             // Changes product, material and name of process 4. The name is stored trimmed.
             chooseItems(e, 15, "Полка ПЛ-800", 4, "Лист оцинкованный 0,7 мм");
             e.nameBox->setText("  Полка из шкафа ");
         },
         Reply::Yes, false, false, "Полка из шкафа|15|4"},
        {"existing: Yes, save and exit", Mode::Existing, name("Шкаф 'ШР-1'"), Reply::Yes, false, true,
         "Шкаф 'ШР-1'|12|9"},
        {"new: Yes", Mode::New, full(" Короб КК-100 "), Reply::Yes, false, false, "Короб КК-100|16|2"},
        {"new of item: Yes", Mode::NewOfItem, material("Короб из оцинковки"), Reply::Yes, false, false,
         "Короб из оцинковки|16|4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restores process 4's header, since the Yes cases change it.
        sql("update mnf_proc_tech.proc_tech set s_caption = 'Изготовление шкафа ШР-1', id_inventory_items = 12, "
            "id_gds = 9 where id = 4");
        // Earlier cases' messages are dropped, and the reply for this case is queued before the
        // editor opens.
        prompter.clear();
        if (c.reply == Reply::Yes)
            prompter.answerYes(kSaveQuestion);
        if (c.reply == Reply::No)
            prompter.answerNo(kSaveQuestion);
        const int before = processCount();
        qint64 created = 0;
        auto drive = [&](ProcessEditor& editor) {
            const int mode = editor.Tag;
            // Tag is 0 for an existing process, 1 for a new one and 11 for a new one of an item.
            EXPECT_EQ(mode, c.mode == Mode::Existing ? 0 : c.mode == Mode::New ? 1 : 11);
            // Operations can be added only to a process that already exists.
            EXPECT_EQ(editor.addButton->isEnabled(), c.mode == Mode::Existing);
            c.fill(editor);
            (c.saveAndExit ? editor.saveAndCloseButton : editor.saveButton)->click();
            // Save and exit closes the editor here even when the save is refused (the empty-name
            // case).
            EXPECT_EQ(editor.isVisible(), !c.saveAndExit);
            const bool saved = c.reply == Reply::Yes;
            // The operation buttons and save-and-exit are enabled once a process exists: in
            // existing mode, or after Yes has saved a new one.
            for (QPushButton* button : {editor.addButton, editor.changeButton, editor.deleteButton, editor.saveAndCloseButton})
                EXPECT_EQ(button->isEnabled(), saved || c.mode == Mode::Existing);
            if (c.mode != Mode::Existing) {
                // processId stays 0 when no new process was saved (checked below).
                created = editor.processId;
                // A saved new process switches to mode 0 and shows its number in the title.
                EXPECT_EQ(editor.Tag, saved ? 0 : mode);
                EXPECT_EQ(editor.headerGroup->title(),
                          saved ? QStringLiteral("Техпроцесс № %1").arg(created) : QStringLiteral("Техпроцесс № "));
                if (saved) {
                    // Both the operations and the total queries are rebound to the new process's
                    // id.
                    EXPECT_EQ(operations().param("id_proc_tech").toWire(), std::to_string(created));
                    EXPECT_EQ(editor.totalPrice.param("id_pt").toWire(), std::to_string(created));
                }
            }
        };
        if (c.mode == Mode::Existing)
            withProcess(4, drive);
        else if (c.mode == Mode::New)
            withNewProcess(drive);
        else
            withNewProcessOfItem(16, drive);

        if (c.refused)
            EXPECT_TRUE(prompter.lastIsError(kAllFilled));
        else if (c.reply != Reply::None)
            EXPECT_TRUE(prompter.lastIs(platform::ui::MessageKind::Question, "Сохраннение", kSaveQuestion));
        else
            EXPECT_TRUE(prompter.noMessages());
        // Exactly one message when the save is refused or asked about, and none otherwise.
        EXPECT_EQ(prompter.count(), c.refused || c.reply != Reply::None ? 1 : 0);
        if (c.mode == Mode::Existing) {
            // The header changes only in the Yes cases.
            EXPECT_EQ(header(4), c.stored);
            EXPECT_EQ(processCount(), before);
        } else {
            // The process count grows by one only when a new header is expected.
            EXPECT_EQ(processCount(), before + (c.stored ? 1 : 0));
            EXPECT_EQ(created != 0, c.stored != nullptr);
            if (c.stored) {
                EXPECT_EQ(header(created), c.stored);
            }
        }
    }
}

// A process header another workstation changed after the editor opened it is not written over: the
// editor says so, stays open and shows the current header, which then closes it unchanged.
TEST_F(ProcessEditorTest, HeaderChangedAtAnotherWorkstationIsNotWrittenOver)
{
    testsupport::OtherWorkstation other(*db);
    withProcess(4, [&](ProcessEditor& editor) {
        editor.nameBox->setText("Шкаф, вариант 2");
        // Committed by the other connection after the editor had loaded process 4.
        other.connection().exec("update mnf_proc_tech.proc_tech set s_caption = 'Шкаф ШР-1 (новый)' where id = 4");
        prompter.answerYes(kSaveQuestion);
        // The second queued answer asks the editor to show the current values.
        prompter.answerYes("Запись изменена другим пользователем. Показать текущие значения?");
        editor.saveAndCloseButton->click();
        EXPECT_TRUE(editor.isVisible()) << "the editor stays open";
        // The other change is kept; the editor's name is not written.
        EXPECT_EQ(header(4), "Шкаф ШР-1 (новый)|12|9") << "the other change is kept";
        EXPECT_EQ(editor.nameBox->text(), "Шкаф ШР-1 (новый)");
        // With the refreshed header there is nothing to save, so this click asks nothing. That is
        // why only two messages are counted.
        editor.saveAndCloseButton->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(prompter.count(), 2);
}

// From the item list's "..." a new process has the item as its product, and its material comes
// from the second item list with the narrower choice (no blanks, no paints).
TEST_F(ProcessEditorTest, NewProcessOfAnItemHasItAsProductAndPicksAMaterialFromTheSecondList)
{
    qint64 created = 0;
    withProcessesOfItem(16, [&](ProcessList& list) {
        EXPECT_EQ(processes().recordCount(), 0) << "item 16 has no process yet";
        host.once<ProcessEditor>([&](ProcessEditor& editor) {
            // The item becomes the product, and only the material is picked.
            EXPECT_EQ(editor.Tag, ProcessEditor::kModeNewOfItem);
            EXPECT_EQ(editor.productBox->text(), kShelf);
            EXPECT_EQ(editor.productId, 16);
            host.once<SecondItemList>([&](SecondItemList& second) {
                EXPECT_TRUE(itemList->isVisible()) << "the item list is beneath";
                EXPECT_EQ(second.Tag, SecondItemList::kModeMaterial);
                EXPECT_EQ(second.chooseButton->text(), "Выбрать");
                // The material query ends with the narrower tail used for a new process.
                EXPECT_TRUE(second.inventoryItems.sql().endsWith(kPickTailNewProcessMaterial));
                // Types 1 and 3 are excluded.
                EXPECT_TRUE(everyType(second.inventoryItems, [](int type) { return type != 1 && type != 3; }));
                ASSERT_TRUE(second.inventoryItems.locate("id", 4));
                second.chooseButton->click();
            });
            editor.pickMaterialButton->click();
            EXPECT_EQ(editor.materialBox->text(), "Лист оцинкованный 0,7 мм");
            EXPECT_EQ(editor.materialId, 4);
            editor.nameBox->setText("Изготовление короба КК-100");
            prompter.answerYes(kSaveQuestion);
            // The save assigns processId, which is read before closing.
            editor.saveButton->click();
            created = editor.processId;
            editor.saveAndCloseButton->click();
        });
        list.addButton->click();
        // The process list reloads and shows the item's new process.
        EXPECT_EQ(processes().recordCount(), 1) << "the list shows the item's new process";
        EXPECT_EQ(processes().field("id").asInt64(), created);
    });
    EXPECT_EQ(header(created), "Изготовление короба КК-100|16|4");
    // The second list clears its pick once it has been handed back.
    EXPECT_FALSE(secondItemList->pickedItem.has_value()) << "the list keeps nothing of the pick";
}

TEST_F(ProcessEditorTest, PickersFromTheMenuUseTheItemListAndPutItBack)
{
    withProcess(4, [&](ProcessEditor& editor) {
        host.once<ItemList>([&](ItemList& list) {
            // In product mode, change reads "Выбрать" and picks, and add and delete are hidden.
            EXPECT_EQ(list.Tag, ItemList::kModeProduct);
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            EXPECT_TRUE(list.addButton->isHidden());
            EXPECT_TRUE(list.deleteButton->isHidden());
            // Type 0 is excluded for products.
            EXPECT_TRUE(everyType(items(), [](int type) { return type != 0; })) << "raw materials are no products";
            ASSERT_TRUE(items().locate("id", 15));
            list.changeButton->click();
        });
        editor.pickProductButton->click();
        host.once<ItemList>([&](ItemList& list) {
            EXPECT_EQ(list.Tag, ItemList::kModeMaterial);
            // Material mode narrows the list by a SQL tail.
            EXPECT_TRUE(items().sql().endsWith(kPickTailMaterial));
            ASSERT_TRUE(items().locate("id", 4));
            // Double-clicking a row picks it as well.
            list.itemsGrid->doubleClickRow(items().recNo() - 1);
        });
        editor.pickMaterialButton->click();
        EXPECT_EQ(editor.productBox->text(), "Полка ПЛ-800");
        EXPECT_EQ(editor.materialBox->text(), "Лист оцинкованный 0,7 мм");
        prompter.answerYes(kSaveQuestion);
        editor.saveButton->click();
    });
    // The name is unchanged; product 15 and material 4 were written.
    EXPECT_EQ(header(4), "Изготовление шкафа ШР-1|15|4");
    // After both picks the item list is back to normal: full SQL, dataset closed, add visible,
    // change relabelled, Tag 0.
    EXPECT_EQ(items().sql(), DataModule::itemsSql());
    EXPECT_FALSE(items().active());
    EXPECT_FALSE(itemList->addButton->isHidden());
    EXPECT_EQ(itemList->changeButton->text(), "Изменить");
    EXPECT_EQ(itemList->Tag, 0);
}

// Reached through the item list, which cannot be shown twice, both pickers use the second list.
TEST_F(ProcessEditorTest, PickersOverTheItemListUseTheSecondList)
{
    // The process list was opened over the item list, so both pickers here must use the second
    // list.
    withProcessesOfItem(12, [&](ProcessList& list) {
        host.once<ProcessEditor>([&](ProcessEditor& editor) {
            host.once<SecondItemList>([&](SecondItemList& second) {
                EXPECT_TRUE(everyType(second.inventoryItems, [](int type) { return type != 0; }));
                ASSERT_TRUE(second.inventoryItems.locate("id", 19));
                second.chooseButton->click();
            });
            editor.pickProductButton->click();
            host.once<SecondItemList>([&](SecondItemList& second) {
                EXPECT_TRUE(second.inventoryItems.sql().endsWith(kPickTailMaterial));
                ASSERT_TRUE(second.inventoryItems.locate("id", 10));
                second.chooseButton->click();
            });
            editor.pickMaterialButton->click();
            EXPECT_EQ(editor.productBox->text(), "Шкаф ШР-1 в сборе с панелью");
            EXPECT_EQ(editor.productId, 19);
            EXPECT_EQ(editor.materialBox->text(), "Заготовка двери ШР-1");
            EXPECT_EQ(editor.materialId, 10);
        });
        // Change opens item 12's process, which is process 4.
        list.changeButton->click();
    });
    // The item list was shown only once, by withProcessesOfItem.
    EXPECT_EQ(host.shows<ItemList>(), 1);
    EXPECT_EQ(header(4), "Изготовление шкафа ШР-1|12|9") << "nothing saved";
}

TEST_F(ProcessEditorTest, OperationsNeedTheProductAndTheMaterialFirst)
{
    struct Case {
        const char* name;
        const char* insert;
    };
    // One process lacks a material and the other lacks a product. The inserts return the new ids.
    const Case cases[] = {
        {"no material", "insert into mnf_proc_tech.proc_tech (s_caption, id_inventory_items) values ('Без материала', "
                        "16) returning id"},
        {"no product", "insert into mnf_proc_tech.proc_tech (s_caption, id_gds) values ('Без изделия', 2) returning id"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int id = value(c.insert).toInt();
        withProcess(id, [&](ProcessEditor& editor) {
            // Adding an operation is refused before any operation editor opens.
            editor.addButton->click();
            EXPECT_TRUE(prompter.lastIsError("Необходимо выбрать издение и материал."));
        });
        EXPECT_EQ(operationsOf(id), "");
    }
    // No operation editor opened in either case.
    EXPECT_EQ(host.shows<OperationEditor>(), 0);
}

// Two workstations save a new process at the same moment: the other one takes its number after
// this one's insert has taken its own and before this one could read anything back, so the
// sequence's last value is the other's. Each editor still shows its own process.
TEST_F(ProcessEditorTest, TwoWorkstationsCreatingProcessesAtOnceEachGetTheirOwnNumber)
{
    // A separate connection opened straight from the test database settings.
    platform::db::Connection other;
    other.open(db->settings());
    // The other workstation holds the product row, so this workstation's insert waits (on its
    // reference check) after taking its number.
    other.exec("begin");
    // The row lock on item 16 is held until the commit or rollback in the thread.
    platform::db::scalar(other, "select id from cmn_inventory_items.inventory_items where id = 16 for update");
    qint64 othersId = 0;
    std::string othersError;
    // The thread waits until some session waits on a lock, then inserts on the connection holding
    // the lock. That takes the next sequence number, and the commit releases the lock so this
    // workstation's insert can finish.
    std::thread second([&] {
        try {
            platform::db::Connection watcher;
            watcher.open(db->settings());
            // 500 tries of 20 ms each make 10 s. If nothing waits by then, the thread inserts
            // anyway.
            for (int i = 0; i < 500; ++i) { // until this workstation's insert waits (10 s at most)
                if (platform::db::scalar(watcher, "select count(*) from pg_stat_activity where datname = "
                                                  "current_database() and wait_event_type = 'Lock'")
                        .toInt()
                    > 0)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            // Runs on the connection that holds the lock, so it does not wait on itself.
            othersId = platform::db::scalar(other,
                                            "insert into mnf_proc_tech.proc_tech(s_caption, id_inventory_items, "
                                            "id_gds) values ('Вторая станция', 16, 2) returning id")
                           .toLongLong();
            other.exec("commit");
        } catch (const std::exception& e) {
            // The error is recorded for the check after join. The rollback releases the lock so
            // the editor's save can finish.
            othersError = e.what();
            other.exec("rollback");
        }
    });
    qint64 ownId = 0;
    // Runs on this thread; the save blocks until the other connection commits.
    withNewProcess([&](ProcessEditor& editor) {
        chooseItems(editor, 16, kShelf, 2, "Лист 08пс 2,0 мм");
        editor.nameBox->setText("Первая станция");
        prompter.answerYes(kSaveQuestion);
        editor.saveButton->click();
        // The editor must keep its own id, even though the sequence has moved on.
        ownId = editor.processId;
        EXPECT_EQ(editor.headerGroup->title(), QStringLiteral("Техпроцесс № %1").arg(ownId));
        EXPECT_EQ(operations().param("id_proc_tech").toWire(), std::to_string(ownId));
    });
    second.join();
    ASSERT_EQ(othersError, "");
    EXPECT_GT(othersId, ownId) << "the other workstation took its number after this one";
    // The sequence's last value belongs to the other workstation, so reading it back would give
    // the wrong id.
    EXPECT_EQ(value("select pg_sequence_last_value('mnf_proc_tech.proc_tech_id_seq')").toLongLong(), othersId);
    EXPECT_EQ(header(ownId), "Первая станция|16|2");
    EXPECT_EQ(header(othersId), "Вторая станция|16|2");
}

// Renders the editor on a process with operations (set VELTRO_SCREENSHOT_DIR to keep the PNG).
TEST_F(ProcessEditorTest, Screenshot)
{
    // The test is skipped unless the directory is set.
    const QString dir = qEnvironmentVariable("VELTRO_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "VELTRO_SCREENSHOT_DIR not set";
    withProcess(4, [&](ProcessEditor& editor) {
        EXPECT_TRUE(testsupport::saveScreenshot(&editor, QDir(dir).filePath("process_editor.png")));
        host.once<OperationEditor>([&](OperationEditor& operation) {
            EXPECT_TRUE(testsupport::saveScreenshot(&operation, QDir(dir).filePath("operation_editor.png")));
        });
        editor.changeButton->click();
    });
    // The process list on its own, opened through the fixture's withList.
    withList([&](ProcessList& list) { EXPECT_TRUE(testsupport::saveScreenshot(&list, QDir(dir).filePath("process_list.png"))); });
}

} // namespace

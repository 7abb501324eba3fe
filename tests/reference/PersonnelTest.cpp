// Personnel list and worker card: what the user sees, what reaches the database, and the worker
// picker's hand-back in modes 11, 43 and 61.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/WorkerCard.h"
#include "reference/WorkerList.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"
#include "support/Screenshot.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

using platform::ui::mrCancel;
using platform::ui::mrOk;

// The message shown when a required field is empty or blank.
const QString kFilled = QStringLiteral("Все поля должны быть заполнены!");

// Fixture for the personnel screens. Helpers compare the workers dataset with person rows flagged
// as employees, and add workers through the card as a user would.
class PersonnelTest : public testsupport::DemoAppTest {
protected:
    // This is the dataset the list shows. The menu path closes it once the list closes.
    platform::db::Dataset& workers() { return dataModule->workers; }

    // Opens the list from the main menu, lets drive act on it, and closes it.
    void withList(const std::function<void(WorkerList&)>& drive)
    {
        // The handler is registered before trigger(), because the list runs it while shown.
        host.once<WorkerList>([drive](WorkerList& list) { drive(list); });
        mainWindowScreen->personnelCommand->trigger();
    }
    // Makes the worker with this id the list's current row; returns its record number.
    int select(int id)
    {
        // Returns the worker's 1-based record number after making it current.
        EXPECT_TRUE(workers().locate("id", id)) << "worker " << id << " not listed";
        return workers().recNo();
    }
    // Counts persons flagged b_employee. The list also leaves out an employee who lacks a
    // position, department or role, so comparing with this count assumes every demo employee has
    // all three.
    int employees() const
    {
        return value("select count(*) from cmn_contractor.person where b_employee").toInt();
    }
    // column is spliced into the SQL as given, so callers can pass an expression as well as a
    // column name.
    QString person(int id, const QString& column) const
    {
        return value(QStringLiteral("select %1 from cmn_contractor.person where id = %2").arg(column).arg(id));
    }
    // Reads the row with the highest id, which the tests take to be the person just added.
    QString newestPerson(const QString& column) const
    {
        return value(QStringLiteral("select %1 from cmn_contractor.person order by id desc limit 1").arg(column));
    }
    // Fills all six required fields with valid values, so a test can blank exactly one of them.
    static void fillCard(WorkerCard& card, const QString& f, const QString& i, const QString& o)
    {
        card.surnameBox->setText(f);
        card.firstNameBox->setText(i);
        card.patronymicBox->setText(o);
        card.positionBox->setKeyValue(6);   // Маляр
        card.departmentBox->setKeyValue(4); // Участок покраски
        card.roleBox->setKeyValue(3);      // Рабочий
    }
    // Adds a worker through the card with these texts typed; the list is left open for checks.
    void addWorker(WorkerList& list, const QString& f, const QString& i, const QString& o)
    {
        // The handler is registered before the click that opens the card.
        host.once<WorkerCard>([&](WorkerCard& card) {
            fillCard(card, f, i, o);
            card.saveButton->click();
        });
        list.addButton->click();
    }
};

// Checks the title, mode 0 with Add and Delete visible, the four headers and the cells of worker
// 9. Former employees must be absent.
TEST_F(PersonnelTest, MenuShowsEmployeesWithPositionDepartmentAndRole)
{
    // Person 5 stops being an employee, so the list must leave him out.
    sql("update cmn_contractor.person set b_employee = false where id = 5");
    withList([&](WorkerList& list) {
        EXPECT_EQ(list.windowTitle(), "Список рабочих (5)");
        EXPECT_EQ(list.Tag, 0);
        EXPECT_TRUE(list.addButton->isVisible());
        EXPECT_TRUE(list.deleteButton->isVisible());
        const QStringList titles{"ФИО", "Должность", "Подразделение", "Роль"};
        ASSERT_EQ(list.workersGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.workersGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        // Former employees are not listed.
        EXPECT_EQ(workers().recordCount(), employees());
        // Both person 5, just unmarked, and person 16 are missing from the list.
        EXPECT_FALSE(workers().locate("id", 5));
        EXPECT_FALSE(workers().locate("id", 16));
        // Worker 9's row shows position, department and role as captions.
        const int row = select(9) - 1;
        EXPECT_EQ(cell(list.workersGrid, row, 0), "Степанов Виктор Павлович");
        EXPECT_EQ(cell(list.workersGrid, row, 1), "Сварщик");
        EXPECT_EQ(cell(list.workersGrid, row, 2), "Участок заготовки");
        EXPECT_EQ(cell(list.workersGrid, row, 3), "Рабочий");
    });
    EXPECT_FALSE(workers().active()) << "the menu closes the list's data after the screen";
}

TEST_F(PersonnelTest, AddStoresTrimmedNamesJoinedWithSingleBlanksAsAnEmployee)
{
    const int before = employees();
    withList([&](WorkerList& list) {
        // Moves off the first record before the add, so the new-row-is-current check proves the
        // cursor moved.
        workers().setRecNo(7);
        host.once<WorkerCard>([&](WorkerCard& card) {
            EXPECT_EQ(card.windowTitle(), "Заведение данных нового работника");
            EXPECT_EQ(card.Tag, 1);
            EXPECT_TRUE(card.surnameBox->text().isEmpty());
            // Leading and trailing blanks and a tab must all be trimmed, and the caption joins the
            // three parts with single blanks.
            fillCard(card, "  Иванов ", "\tИван", "Иванович   ");
            card.saveButton->click();
            EXPECT_FALSE(card.isVisible());
        });
        list.addButton->click();
        EXPECT_EQ(workers().field("s_caption").asString().trimmed(), "Иванов Иван Иванович") << "the row added is the current one";
        // The grid's current row follows the dataset cursor to the added worker.
        EXPECT_EQ(list.workersGrid->currentRow(), workers().recNo() - 1);
        EXPECT_TRUE(workers().locate("s_caption", "Иванов Иван Иванович"));
    });
    // Exactly one employee was added.
    EXPECT_EQ(employees(), before + 1);
    EXPECT_EQ(newestPerson("s_caption"), "Иванов Иван Иванович");
    // The three parts are stored in their own columns, each trimmed.
    EXPECT_EQ(newestPerson("s_second_name || '|' || s_first_name || '|' || s_third_name"), "Иванов|Иван|Иванович");
    // b_employee reads back as "t", so the card creates the person as an employee.
    EXPECT_EQ(newestPerson("b_employee"), "t");
    // The position, department and role keys set by fillCard (6, 4, 3) reached the row.
    EXPECT_EQ(newestPerson("id_staffpos || ',' || id_department || ',' || id_role"), "6,4,3");
}

TEST_F(PersonnelTest, NameWithQuoteAndSemicolonRoundTripsIntoTheList)
{
    const QString surname = QStringLiteral("O'Коннор; drop table x; --");
    withList([&](WorkerList& list) {
        addWorker(list, surname, "Шон", "д'Арк");
        // The caption is surname, first name and patronymic joined by single blanks.
        const QString caption = surname + " Шон д'Арк";
        ASSERT_TRUE(workers().locate("s_caption", caption));
        EXPECT_EQ(cell(list.workersGrid, workers().recNo() - 1, 0), caption);
    });
    EXPECT_TRUE(prompter.noMessages());
    // The surname column keeps the quote, semicolon and "--" exactly as typed.
    EXPECT_EQ(newestPerson("s_second_name"), surname);
}

TEST_F(PersonnelTest, OverlongNameIsRefusedNamingItsBoxAndFullLengthNamesFitTheCaption)
{
    // Each name box holds what a third of the caption can (84 characters): more is refused, not cut.
    const QString part(WorkerCard::kNameLength, QChar(0x0416)); // Ж
    // Only the first-name box is overlong, at 300 characters. The other two are at the limit and
    // pass.
    const QString longName(300, QChar(0x0416));
    const int before = employees();
    withList([&](WorkerList& list) {
        host.once<WorkerCard>([&](WorkerCard& card) {
            fillCard(card, part, longName, part);
            card.saveButton->click();
            // The message names the box «Имя» and gives the typed length 300 and the limit 84.
            EXPECT_TRUE(prompter.lastIsError("Слишком длинный текст в поле «Имя»: 300 знаков, не более 84."));
            EXPECT_TRUE(card.isVisible()) << "the card stays open";
            // The refusal moves focus to the box at fault.
            EXPECT_EQ(card.focusWidget(), card.firstNameBox) << "the focus is on the box";
            EXPECT_EQ(card.firstNameBox->text(), longName) << "the box keeps the whole text";
        });
        list.addButton->click();
    });
    // The refused save wrote nothing.
    EXPECT_EQ(employees(), before);

    // Forgets the refusal so noMessages judges only the next add.
    prompter.clear();
    // Three parts at full length are accepted without a message.
    withList([&](WorkerList& list) { addWorker(list, part, part, part); });
    EXPECT_TRUE(prompter.noMessages());
    EXPECT_EQ(newestPerson("s_second_name"), part);
    // The caption holds all three parts unshortened: 84 + 1 + 84 + 1 + 84 gives 254 characters.
    EXPECT_EQ(newestPerson("s_caption"), part + " " + part + " " + part);
}

TEST_F(PersonnelTest, RequiredFieldMissingShowsMessageAndWritesNothing)
{
    const int before = employees();
    // Each entry empties one field of an otherwise full card: a cleared text, a blank-only text,
    // key -1 for position and department, and key 0 for the role. Each of these counts as missing.
    const std::vector<std::function<void(WorkerCard&)>> blanks{
        [](WorkerCard& c) { c.surnameBox->clear(); },
        [](WorkerCard& c) { c.firstNameBox->setText("   "); },
        [](WorkerCard& c) { c.patronymicBox->clear(); },
        [](WorkerCard& c) { c.positionBox->setKeyValue(-1); },
        [](WorkerCard& c) { c.departmentBox->setKeyValue(-1); },
        [](WorkerCard& c) { c.roleBox->setKeyValue(0); },
    };
    withList([&](WorkerList& list) {
        for (std::size_t n = 0; n < blanks.size(); ++n) {
            SCOPED_TRACE(n);
            // Forgets the previous case's message, so lastIsError sees only this case's refusal.
            prompter.clear();
            host.once<WorkerCard>([&](WorkerCard& card) {
                fillCard(card, "Иванов", "Иван", "Иванович");
                blanks[n](card);
                card.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(kFilled));
                EXPECT_TRUE(card.isVisible()) << "the card stays open";
            });
            list.addButton->click();
        }
    });
    // None of the six refused saves added an employee.
    EXPECT_EQ(employees(), before);
}

TEST_F(PersonnelTest, ChangeFillsTheCardUpdatesTheWorkerAndReturnsToHisRow)
{
    struct Case {
        const char* how;
        bool save;
    };
    // Three runs: save by the button, save after a double click, and cancel by the button.
    for (const Case c : {Case{"button", true}, Case{"double click", true}, Case{"button", false}}) {
        SCOPED_TRACE(std::string(c.how) + (c.save ? ", saved" : ", cancelled"));
        // Restores worker 9's caption, patronymic and role, so every run starts from the same row.
        sql("update cmn_contractor.person set s_caption = 'Степанов Виктор Павлович', s_third_name = "
            "'Павлович', id_role = 3 where id = 9");
        withList([&](WorkerList& list) {
            const int row = select(9);
            // Worker 9 must not be the first row, so returning to row 1 could not pass for
            // returning to his row.
            ASSERT_GT(row, 1);
            host.once<WorkerCard>([&](WorkerCard& card) {
                EXPECT_EQ(card.windowTitle(), "Изменение данных работника");
                EXPECT_EQ(card.Tag, 2);
                // The card carries the id of the person being edited.
                EXPECT_EQ(card.editedPersonId, 9);
                EXPECT_EQ(card.surnameBox->text(), "Степанов");
                EXPECT_EQ(card.firstNameBox->text(), "Виктор");
                EXPECT_EQ(card.patronymicBox->text(), "Павлович");
                EXPECT_EQ(card.positionBox->currentText(), "Сварщик");
                EXPECT_EQ(card.departmentBox->keyValue(), 3);
                EXPECT_EQ(card.roleBox->keyValue(), 3);
                // The padded patronymic must be stored trimmed. Role 2 replaces role 3.
                card.patronymicBox->setText(" Петрович ");
                card.roleBox->setKeyValue(2);
                (c.save ? card.saveButton : card.cancelButton)->click();
            });
            // Both paths open the same card. doubleClickRow takes the 0-based grid row.
            if (std::string(c.how) == "button")
                list.changeButton->click();
            else
                list.workersGrid->doubleClickRow(row - 1);
            EXPECT_EQ(workers().recNo(), row);
            EXPECT_EQ(list.workersGrid->currentRow(), row - 1);
            EXPECT_EQ(workers().field("id").asInt(), 9);
            // The role caption in the dataset changes only when the save went through, which shows
            // the list was refreshed.
            EXPECT_EQ(workers().field("s_role").asString(), c.save ? "Мастер производства" : "Рабочий")
                << "the list shows the change";
        });
        // The caption is rebuilt from the parts with the new patronymic. Cancelling keeps the old
        // one.
        EXPECT_EQ(person(9, "s_caption"), c.save ? "Степанов Виктор Петрович" : "Степанов Виктор Павлович");
        EXPECT_EQ(person(9, "id_role"), c.save ? "2" : "3");
    }
}

TEST_F(PersonnelTest, DeleteAsksAndOnYesDeletesKeepingTheRowNumber)
{
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        const int before = employees();
        withList([&](WorkerList& list) {
            const int row = select(1); // Соколов: nothing refers to him
            // The caption at index row is the following record, which should become current after
            // the delete.
            const QString next = workers().fieldAt(row, "s_caption").asString();
            // The answer is queued before the click that asks this question.
            yes ? prompter.answerYes("Удалить работника?") : prompter.answerNo("Удалить работника?");
            list.deleteButton->click();
            EXPECT_EQ(prompter.last().title, "Удаление");
            EXPECT_EQ(workers().recNo(), row);
            // The grid row stays the same as well.
            EXPECT_EQ(list.workersGrid->currentRow(), row - 1);
            EXPECT_EQ(workers().field("s_caption").asString(), yes ? next : "Соколов Андрей Викторович");
        });
        // Only the Yes pass removes an employee.
        EXPECT_EQ(employees(), yes ? before - 1 : before);
    }
    // After the Yes pass, person 1 is gone from the table, not merely unflagged as an employee.
    EXPECT_EQ(value("select count(*) from cmn_contractor.person where id = 1"), "0");
}

TEST_F(PersonnelTest, DeleteRefusedByTheDatabaseShowsItsMessageAndKeepsTheList)
{
    const int before = employees();
    withList([&](WorkerList& list) {
        // Worker 15 is referenced, so the database must refuse the delete.
        const int row = select(15); // Орлова: her orders and requests refer to her
        const int count = workers().recordCount();
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        // The refusal is titled "Ошибка".
        EXPECT_EQ(prompter.last().title, "Ошибка");
        EXPECT_TRUE(prompter.lastIsRefusal(testsupport::kRecordInUse, "violates foreign key constraint"));
        // The dataset is still open after the refusal.
        EXPECT_TRUE(workers().active());
        // The list keeps the same number of rows as before the refused delete.
        EXPECT_EQ(workers().recordCount(), count);
        EXPECT_EQ(workers().recNo(), row);
        EXPECT_EQ(workers().field("id").asInt(), 15);
    });
    EXPECT_EQ(employees(), before);
}

TEST_F(PersonnelTest, SearchFiltersByCaptionStartAndUpDownMoveTheList)
{
    withList([&](WorkerList& list) {
        list.searchBox->setText("с"); // Семёнов, Соколов, Степанов
        EXPECT_EQ(workers().recordCount(), 3);
        // Filtering leaves the first match current.
        EXPECT_EQ(workers().recNo(), 1);
        pressKey(list.searchBox, Qt::Key_Down);
        // Two Downs move from record 1 to record 3, which is grid row 2.
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(workers().recNo(), 3);
        EXPECT_EQ(list.workersGrid->currentRow(), 2);
        pressKey(list.searchBox, Qt::Key_Up);
        // Up moves back to the second of the three matches.
        EXPECT_EQ(workers().field("s_caption").asString(), "Соколов Андрей Викторович");
        list.searchBox->setCursorPosition(1);
        pressKey(list.searchBox, Qt::Key_Left); // swallowed in this box
        EXPECT_EQ(list.searchBox->cursorPosition(), 1);
        // A search text containing a quote matches no rows and raises no message, which the check
        // at the end confirms.
        list.searchBox->setText("O'");
        EXPECT_EQ(workers().recordCount(), 0);
        list.searchBox->clear();
        // Clearing the box brings back all employees.
        EXPECT_EQ(workers().recordCount(), employees());
    });
    EXPECT_TRUE(prompter.noMessages());
}

TEST_F(PersonnelTest, WorkerIsMissingWhenHisPositionDepartmentOrRoleIsMissing)
{
    for (const char* column : {"id_staffpos", "id_department", "id_role"}) {
        SCOPED_TRACE(column);
        // Gives worker 9 all three keys before nulling one, so each pass leaves exactly one link
        // missing.
        sql("update cmn_contractor.person set id_staffpos = 5, id_department = 3, id_role = 3 where id = 9");
        // The column name is spliced into the update text.
        sql(QStringLiteral("update cmn_contractor.person set %1 = null where id = 9").arg(column));
        withList([&](WorkerList&) {
            // Exactly one employee, worker 9, drops out of the list.
            EXPECT_EQ(workers().recordCount(), employees() - 1);
            EXPECT_FALSE(workers().locate("id", 9));
        });
    }
}

// The shift record entry as far as the worker picker sees it (mode 11): it lends the picker the
// worker of its saved record and writes its name box and worker from what comes back.
struct ShiftRecordStandIn {
    // The worker of the saved record. The picker receives it as heldWorkerId.
    int RecordWorkerId = 0;
    // WorkerId and MemberId are both set from the same handed-back id.
    int WorkerId = 0;
    int MemberId = 0;
    // Shows the picked worker's caption. It keeps its text when nothing is handed back.
    QLineEdit nameBox;

    // What the entry does on "...": returns the picker's answer.
    int pickWorker()
    {
        // Mode 11 makes Change a pick rather than opening the card.
        workerList->Tag = 11;
        // The picker refuses to hand back this worker, as the second case shows.
        workerList->heldWorkerId = RecordWorkerId;
        // The caller opens the workers dataset around the modal run and closes it once the run
        // ends.
        dataModule->workers.open();
        // Relabels Change as the default "Выбрать", hides Add and Delete, and shows an empty
        // search box.
        workerList->changeButton->setText("Выбрать");
        workerList->changeButton->setDefault(true);
        workerList->addButton->hide();
        workerList->deleteButton->hide();
        workerList->searchBox->show();
        workerList->searchBox->clear();
        // Blocks until the picker closes.
        workerList->showModal();
        dataModule->workers.close();
        // Only the parts that are set are copied, so an empty pick leaves the box and both ids
        // unchanged.
        const ui::PickedWorker& worker = workerList->chosenWorker;
        if (worker.name)
            nameBox.setText(*worker.name);
        if (worker.id)
            WorkerId = MemberId = *worker.id;
        // Per the cases, this is 1 when a worker was handed back and 0 otherwise.
        return workerList->workerPicked;
    }
};

TEST_F(PersonnelTest, Mode11HandsBackTheWorkerUnlessHeIsTheRecordsOwn)
{
    struct Case {
        const char* name;
        int recordWorker;
        const char* search; // typed into the picker's search box
        int picked;
        int worker;
        const char* edit1;
    };
    // Worker 9 is handed back for a new record (0) or for a record owned by worker 2. He is not
    // handed back when he owns the record himself, nor when the search leaves no rows.
    const Case cases[] = {
        {"new record: name and worker", 0, "", 1, 9, "Степанов Виктор Павлович"},
        {"the record's own worker", 9, "", 0, 0, "Кузнецов Игорь Петрович"},
        {"a brigade member", 2, "", 1, 9, "Кузнецов Игорь Петрович"},
        {"no rows", 0, "zzz", 0, 0, "Кузнецов Игорь Петрович"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShiftRecordStandIn entry;
        entry.RecordWorkerId = c.recordWorker;
        entry.nameBox.setText("Кузнецов Игорь Петрович");
        host.once<WorkerList>([&](WorkerList& list) {
            EXPECT_FALSE(list.addButton->isVisible());
            // The "zzz" search leaves no rows.
            list.searchBox->setText(QString::fromUtf8(c.search));
            // With no rows, Change is clicked with no current record.
            if (!workers().isEmpty())
                select(9);
            list.changeButton->click();
            // The picker closes in every case, including those where nothing is handed back.
            EXPECT_FALSE(list.isVisible()) << "the picker closes";
        });
        EXPECT_EQ(entry.pickWorker(), c.picked);
        EXPECT_EQ(entry.WorkerId, c.worker);
        EXPECT_EQ(entry.MemberId, c.worker);
        // The name box keeps "Кузнецов Игорь Петрович" unless a worker was handed back.
        EXPECT_EQ(entry.nameBox.text(), c.edit1);
    }
    // Mode 11 never shows the card.
    EXPECT_EQ(host.shows<WorkerCard>(), 0) << "picking never opens the card";
}

// A header editor as far as the worker picker sees it (modes 43 and 61): it lends the picker the
// person it holds and writes its person and name box from what comes back.
struct HeaderEditorStandIn {
    // The person lent to the picker. It is replaced only when a pick hands back an id.
    int HeldPersonId = 0;
    QLineEdit personNameBox;

    // mode is 43 or 61. Unlike pickWorker, no picked flag is returned, and the name box changes
    // only on a hand-back.
    void pickPerson(int mode)
    {
        workerList->Tag = mode;
        workerList->heldWorkerId = HeldPersonId;
        dataModule->workers.open();
        workerList->changeButton->setText("Выбрать");
        workerList->addButton->hide();
        workerList->deleteButton->hide();
        // Change is shown explicitly, so it is visible whatever state the previous run left.
        workerList->changeButton->show();
        workerList->changeButton->setDefault(true);
        workerList->searchBox->show();
        workerList->searchBox->clear();
        workerList->showModal();
        dataModule->workers.close();
        const ui::PickedWorker& person = workerList->chosenWorker;
        if (person.id)
            HeldPersonId = *person.id;
        if (person.name)
            personNameBox.setText(*person.name);
    }
};

TEST_F(PersonnelTest, Modes43And61HandBackThePersonAndHisName)
{
    struct Case {
        int mode;
        int held;
        bool doubleClick;
        const char* search;
        int heldAfter;
        const char* edit2;
    };
    // Holding 9 and picking 9 still hands him back, unlike mode 11. With no rows, held 4 and
    // "прежний" stay.
    const Case cases[] = {
        {43, 0, false, "", 9, "Степанов Виктор Павлович"},
        {61, 4, true, "", 9, "Степанов Виктор Павлович"},
        {43, 9, true, "", 9, "Степанов Виктор Павлович"},
        {61, 4, false, "zzz", 4, "прежний"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", held " << c.held << ", search " << c.search);
        HeaderEditorStandIn editor;
        editor.HeldPersonId = c.held;
        editor.personNameBox.setText("прежний");
        host.once<WorkerList>([&](WorkerList& list) {
            list.searchBox->setText(QString::fromUtf8(c.search));
            // With no rows, row is 0, so the double click targets row -1 and the button is clicked
            // with no current record.
            const int row = workers().isEmpty() ? 0 : select(9);
            if (c.doubleClick)
                list.workersGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            EXPECT_FALSE(list.isVisible()) << "the picker closes";
        });
        editor.pickPerson(c.mode);
        EXPECT_EQ(editor.HeldPersonId, c.heldAfter);
        EXPECT_EQ(editor.personNameBox.text(), QString::fromUtf8(c.edit2));
    }
}

// After a mode 43 pick, the menu path resets Tag to 0 and shows Add and Delete again. Change keeps
// the "Выбрать" text, yet in mode 0 it opens the card with Tag 2.
TEST_F(PersonnelTest, AfterAPickTheMenuShowsAddAndDeleteAndSelectStillOpensTheCard)
{
    HeaderEditorStandIn editor;
    // Change picks whatever row is current when the list opens.
    host.once<WorkerList>([&](WorkerList& list) { list.changeButton->click(); });
    editor.pickPerson(43);
    // A person was handed back, so the pick itself worked before the menu is checked.
    ASSERT_NE(editor.HeldPersonId, 0);

    withList([&](WorkerList& list) {
        EXPECT_EQ(list.Tag, 0);
        EXPECT_TRUE(list.addButton->isVisible());
        EXPECT_TRUE(list.deleteButton->isVisible());
        EXPECT_EQ(list.changeButton->text(), "Выбрать");
        host.once<WorkerCard>([](WorkerCard& card) { EXPECT_EQ(card.Tag, 2); });
        list.changeButton->click();
    });
    // Only the menu run opened the card. The pick opened none.
    EXPECT_EQ(host.shows<WorkerCard>(), 1);
}

// Tag 7 is none of 0, 11, 43 and 61, so neither Change nor a double click closes the list or opens
// the card.
TEST_F(PersonnelTest, OtherModesMakeChangeDoNothing)
{
    host.once<WorkerList>([&](WorkerList& list) {
        list.changeButton->click();
        list.workersGrid->doubleClickRow(0);
        EXPECT_TRUE(list.isVisible());
    });
    workerList->Tag = 7;
    dataModule->workers.open();
    workerList->showModal();
    dataModule->workers.close();
    // Neither action in mode 7 showed the card.
    EXPECT_EQ(host.shows<WorkerCard>(), 0);
}

TEST_F(PersonnelTest, ScreenshotsOfTheListAndTheCard)
{
    // The environment variable chooses where the images go. Without it they go to a temporary
    // folder that is removed when temp goes out of scope.
    const QByteArray dir = qgetenv("VELTRO_SCREENSHOT_DIR");
    QTemporaryDir temp;
    const QString base = dir.isEmpty() ? temp.path() : QString::fromLocal8Bit(dir);
    withList([&](WorkerList& list) {
        select(9);
        // Worker 9 is selected first, so the image shows a chosen row and the card below opens for
        // him.
        ASSERT_TRUE(testsupport::saveScreenshot(&list, base + "/personnel_list.png"));
        host.once<WorkerCard>([&](WorkerCard& card) {
            ASSERT_TRUE(testsupport::saveScreenshot(&card, base + "/worker_card.png"));
        });
        list.changeButton->click();
    });
    // Each image is more than 1000 bytes, so neither file is empty or a bare header.
    EXPECT_GT(QFileInfo(base + "/personnel_list.png").size(), 1000);
    EXPECT_GT(QFileInfo(base + "/worker_card.png").size(), 1000);
}

} // namespace

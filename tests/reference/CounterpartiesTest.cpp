// Counterparty list and card: what the user sees, what reaches the database (texts as typed),
// and the picker's hand-back in modes 43, 60 and 61.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/CounterpartyCard.h"
#include "reference/CounterpartyList.h"
#include "support/AppFixture.h"
#include "ui/ListScreen.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QTest>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

using platform::ui::mrOk;

// The error the card raises when the full name is empty or only blanks; FullNameIsRequired expects
// it as the last prompt.
const QString kFilled = QStringLiteral("Все поля должны быть заполнены!");

// Stands in for a header editor (order header 43, purchase request header 61): it writes its
// held id and its name box from what the picker hands back.
struct HeaderEditorStandIn {
    // The counterparty id the editor holds, 0 when none; tests copy it into
    // counterpartyList->heldCounterpartyId so the picker can compare it with the pick.
    int held = 0;
    // Counts how often take wrote the id, so a case can tell a pick of the firm already held (0
    // writes) from a pick of another firm (1 write).
    int sets = 0;
    QLineEdit nameBox;
    // The id and the name are applied on their own: an empty optional leaves that part as it was.
    // A pick from an empty list is expected to hand back neither, so held 3 and "ООО
    // «Колор-Маркет»" survive it.
    void take(const ui::PickedCounterparty& picked)
    {
        if (picked.id) {
            held = *picked.id;
            ++sets;
        }
        if (picked.name)
            nameBox.setText(*picked.name);
    }
};

// Stands in for the purchase request list (60) with its own requests dataset: the counterparty
// picked becomes the supplier of its current request at once, as the request list writes it.
struct RequestListStandIn {
    // Built on the data module's shared connection; the test opens it before the pick, since the
    // constructor only sets the query.
    platform::db::Dataset purchase_doc{dataModule->connection};
    RequestListStandIn()
    {
        // Ordering by id keeps the row numbers stable, so the test can compare recNo before and
        // after the reopen.
        purchase_doc.setSql("select pd.id, pd.id_jur_person from stk_purchase.purchase_doc pd order by pd.id");
    }
    void take(const std::optional<int>& supplier)
    {
        // No supplier (the pick from an empty list) writes nothing, so request 3 keeps supplier 7
        // in the second half of the request list test.
        if (!supplier)
            return;
        // The current request's id is read before the write, while the dataset still stands on
        // that row.
        const platform::db::Params params{{QStringLiteral("id_jur_person"), *supplier},
                                          {QStringLiteral("id"), purchase_doc.field("id").asInt()}};
        // The test then expects the reopened dataset back on the same record number, showing the
        // new supplier.
        ui::writeAndReopen(purchase_doc, [&](platform::db::UnitOfWork& work) {
            work.exec("UPDATE stk_purchase.purchase_doc SET id_jur_person=:id_jur_person where id=:id", params);
        });
    }
};

class CounterpartiesTest : public testsupport::DemoAppTest {
protected:
    // The list's shared dataset; tests read its recNo and recordCount as what the list shows and
    // where it stands.
    platform::db::Dataset& counterparties() { return dataModule->counterparties; }

    // The driver is registered before the command runs, so it is in place when the command shows
    // the list.
    void withList(const std::function<void(CounterpartyList&)>& drive)
    {
        host.once<CounterpartyList>([drive](CounterpartyList& list) { drive(list); });
        mainWindowScreen->counterpartiesCommand->trigger();
    }
    // Opens the list as a picker does: the mode and caller set, the shared counterparties open,
    // add and delete hidden; closes the counterparties afterwards. Returns the list's result.
    int asPicker(int mode, const std::function<void(CounterpartyList&)>& drive)
    {
        // Tag is the mode the list reads to decide what change, double click and Enter do; mode 5
        // in the last test leaves both idle.
        counterpartyList->Tag = mode;
        // Opened here and closed after the modal list returns, so the dataset ends inactive as it
        // does after the main window's list closes.
        counterparties().open();
        counterpartyList->addButton->setVisible(false);
        counterpartyList->deleteButton->setVisible(false);
        // Clears any filter a previous case left (such as "нет такого"), so select can find every
        // counterparty.
        counterpartyList->searchBox->clear();
        host.once<CounterpartyList>([drive](CounterpartyList& list) { drive(list); });
        // Returns only once the list has closed; a pick is expected to give mrOk.
        const int result = counterpartyList->showModal();
        counterparties().close();
        return result;
    }
    // Returns the 1-based record number; callers subtract 1 for the grid row, e.g. select(6) - 1.
    int select(int id)
    {
        EXPECT_TRUE(counterparties().locate("id", id)) << "counterparty " << id << " not listed";
        return counterparties().recNo();
    }
    // Counted in the database, so it ignores whatever filter the list has.
    int count() const { return value("select count(*) from cmn_contractor.jur_person").toInt(); }
    // "[short]|[full]|[ogrn]|[inn]": brackets show blanks kept around the texts.
    QString stored(const QString& where) const
    {
        // concat takes a NULL as empty text, so a field never set shows as "[]".
        return value("select concat('[', s_caption, ']|[', s_full_caption, ']|[', s_ogrn, ']|[', s_inn, ']') "
                     "from cmn_contractor.jur_person where "
                     + where);
    }
};

TEST_F(CounterpartiesTest, ListShowsFullNamesAndSearchesByShortName)
{
    withList([&](CounterpartyList& list) {
        EXPECT_EQ(list.windowTitle(), "Контрагенты");
        const QStringList titles{"Наименование", "ОГРН", "ИНН"};
        ASSERT_EQ(list.counterpartiesGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.counterpartiesGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);
        EXPECT_EQ(counterparties().recordCount(), count());
        // Row 5 of counterparty 6 would be grid row 4: the grid is 0-based, recNo 1-based.
        const int row = select(6) - 1;
        EXPECT_EQ(cell(list.counterpartiesGrid, row, 0), "Акционерное общество «ТеплоСтрой»");
        EXPECT_EQ(cell(list.counterpartiesGrid, row, 1), "1027700132195");
        EXPECT_EQ(cell(list.counterpartiesGrid, row, 2), "7703567890");

        list.searchBox->setText("ао"); // the short name "АО «ТеплоСтрой»"; no full name starts so
        EXPECT_EQ(counterparties().recordCount(), 1);
        list.searchBox->setText("ооо");
        // The demo has five short names starting with "ООО"; the search ignores case.
        EXPECT_EQ(counterparties().recordCount(), 5);
        // Down in the search box moves the record, not the cursor: two presses go from record 1 to
        // 3, grid row 2.
        pressKey(list.searchBox, Qt::Key_Down);
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(counterparties().recNo(), 3);
        EXPECT_EQ(list.counterpartiesGrid->currentRow(), 2);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(counterparties().recNo(), 2);
        // The arrow keys leave the search text as typed.
        EXPECT_EQ(list.searchBox->text(), "ооо");
        list.searchBox->clear();
        EXPECT_EQ(counterparties().recordCount(), count());
    });
    // Closing the main window's list also closes its dataset.
    EXPECT_FALSE(counterparties().active());
}

// Opened as a picker, the list's search box has the focus: the user types part of the name the
// grid shows, and Enter picks the firm found. Ctrl+A selects the text to type over it.
TEST_F(CounterpartiesTest, PickerFindsTheFirmByTheNameItShows)
{
    // Holds nothing (id 0), so the pick below must write the id once.
    HeaderEditorStandIn header;
    host.once<CounterpartyList>([&](CounterpartyList& list) {
        ASSERT_EQ(list.focusWidget(), list.searchBox);
        testsupport::typeText(list.focusWidget(), "строй");
        EXPECT_EQ(counterparties().recordCount(), 2) << "«СтройДом» and «ТеплоСтрой»";
        // Ctrl+A selects "строй" so the next typing replaces it instead of appending.
        QTest::keyClick(list.focusWidget(), Qt::Key_A, Qt::ControlModifier);
        testsupport::typeText(list.focusWidget(), "Сталь");
        EXPECT_EQ(list.searchBox->text(), "Сталь");
        EXPECT_EQ(counterparties().recordCount(), 1);
        // With one firm found, Enter picks it and closes the list.
        QTest::keyClick(list.focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(list.isVisible());
    });
    header.take(ui::pickers().counterpartyForHeader(43, header.held));
    EXPECT_EQ(header.held, 2);
    EXPECT_EQ(header.nameBox.text(), "Общество с ограниченной ответственностью «СтальПрофи»");
    EXPECT_TRUE(prompter.noMessages());
}

TEST_F(CounterpartiesTest, AddStoresTextsAsTypedAndNeedsOnlyTheFullName)
{
    struct Case {
        const char* name;
        const char* shortName;
        const char* fullName;
        const char* inn;
        const char* ogrn;
        const char* stored;
    };
    // The first case checks blanks at both ends are kept in every field; the second that the other
    // fields may stay empty and are stored as empty text.
    const Case cases[] = {
        {"every field, blanks kept", "  ООО «Вектор» ", " Общество «Вектор»  ", " 7712345678", "1027700000001 ",
         "[  ООО «Вектор» ]|[ Общество «Вектор»  ]|[1027700000001 ]|[ 7712345678]"},
        {"only the full name", "", "Общество «Вектор»", "", "", "[]|[Общество «Вектор»]|[]|[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the row an earlier case added, so each case starts from the demo and stored
        // finds a single row.
        sql("delete from cmn_contractor.jur_person where s_full_caption like '%Общество «Вектор»%'");
        withList([&](CounterpartyList& list) {
            // Moves off the first row, so the check after the add shows the list went back to row
            // 1.
            counterparties().setRecNo(4);
            host.once<CounterpartyCard>([&](CounterpartyCard& card) {
                EXPECT_EQ(card.windowTitle(), "Ведение контрагентов");
                // Tag is 1 on an add; the change test expects 0.
                EXPECT_EQ(card.Tag, 1);
                // An add starts from empty boxes, whatever row is current.
                for (QLineEdit* edit : {card.fullNameBox, card.shortNameBox, card.innBox, card.ogrnBox})
                    EXPECT_TRUE(edit->text().isEmpty());
                card.shortNameBox->setText(c.shortName);
                card.fullNameBox->setText(c.fullName);
                card.innBox->setText(c.inn);
                card.ogrnBox->setText(c.ogrn);
                card.saveButton->click();
                EXPECT_FALSE(card.isVisible());
            });
            list.addButton->click();
            EXPECT_EQ(counterparties().recNo(), 1) << "after an add the list starts at its first row";
            EXPECT_TRUE(counterparties().locate("s_full_caption", c.fullName));
        });
        EXPECT_EQ(stored("s_full_caption like '%Общество «Вектор»%'"), c.stored);
    }
}

TEST_F(CounterpartiesTest, FullNameIsRequired)
{
    const int before = count();
    withList([&](CounterpartyList& list) {
        // A full name of only blanks is refused like an empty one, though saved texts keep their
        // blanks.
        for (const char* fullName : {"", "   "}) {
            host.once<CounterpartyCard>([&](CounterpartyCard& card) {
                card.shortNameBox->setText("ООО «Вектор»");
                card.fullNameBox->setText(fullName);
                card.innBox->setText("7712345678");
                card.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(kFilled));
                EXPECT_TRUE(card.isVisible());
            });
            list.addButton->click();
        }
    });
    // No refused attempt reached the database.
    EXPECT_EQ(count(), before);
}

TEST_F(CounterpartiesTest, ChangeShowsTrimmedTextsStoresThemAsTypedAndReturnsToTheRow)
{
    struct Case {
        const char* name;
        bool doubleClick;
        bool save;
        const char* stored;
    };
    // The card shows texts trimmed and saves each box as it stands: the full name loaded as "
    // Общество «Метиз-Центр»" is stored trimmed, while the retyped short name and ИНН keep their
    // blanks. Cancel leaves the row as the update set it.
    const Case cases[] = {
        {"button", false, true, "[ООО «Метиз-Центр»   ]|[Общество «Метиз-Центр»]|[1185260007891]|[ 5260456789]"},
        {"double click", true, true, "[ООО «Метиз-Центр»   ]|[Общество «Метиз-Центр»]|[1185260007891]|[ 5260456789]"},
        {"cancel", false, false, "[ООО «Метиз-Центр» ]|[  Общество «Метиз-Центр»]|[1185260007891]|[5260456789]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Resets row 5 with padded texts before each case, so the trimming on display can be seen.
        sql("update cmn_contractor.jur_person set s_caption = 'ООО «Метиз-Центр» ', "
            "s_full_caption = '  Общество «Метиз-Центр»', s_inn = '5260456789' where id = 5");
        withList([&](CounterpartyList& list) {
            const int row = select(5);
            // A row after the first, so returning to it differs from falling back to the start.
            ASSERT_GT(row, 1);
            host.once<CounterpartyCard>([&](CounterpartyCard& card) {
                // Tag 0 marks the card as opened to change.
                EXPECT_EQ(card.Tag, 0);
                EXPECT_EQ(card.shortNameBox->text(), "ООО «Метиз-Центр»");
                EXPECT_EQ(card.fullNameBox->text(), "Общество «Метиз-Центр»");
                EXPECT_EQ(card.innBox->text(), "5260456789");
                EXPECT_EQ(card.ogrnBox->text(), "1185260007891");
                // The user types blanks back in; only a save stores them.
                card.shortNameBox->setText("ООО «Метиз-Центр»   ");
                card.innBox->setText(" 5260456789");
                (c.save ? card.saveButton : card.cancelButton)->click();
            });
            if (c.doubleClick)
                list.counterpartiesGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            // After the card closes, saved or cancelled, the list stands on the same record and
            // the same grid row.
            EXPECT_EQ(counterparties().recNo(), row);
            EXPECT_EQ(list.counterpartiesGrid->currentRow(), row - 1);
            EXPECT_EQ(counterparties().field("id").asInt(), 5);
        });
        EXPECT_EQ(stored("id = 5"), c.stored);
    }
}

// The add leaves the list on its first row; the change must then edit the row selected afterwards,
// counterparty 3, not the new one.
TEST_F(CounterpartiesTest, ChangeAfterAnAddChangesThatRow)
{
    const int before = count();
    withList([&](CounterpartyList& list) {
        host.once<CounterpartyCard>([&](CounterpartyCard& card) {
            card.fullNameBox->setText("Общество «Вектор»");
            card.saveButton->click();
        });
        list.addButton->click();
        select(3);
        host.once<CounterpartyCard>([&](CounterpartyCard& card) {
            card.innBox->setText("7800000000");
            card.saveButton->click();
        });
        list.changeButton->click();
    });
    EXPECT_EQ(count(), before + 1);
    // One row added, and the ИНН change went to counterparty 3.
    EXPECT_EQ(value("select s_inn from cmn_contractor.jur_person where id = 3"), "7800000000");
}

TEST_F(CounterpartiesTest, CardOpensWithTheFocusInItsFirstBoxWhereverTheUserLeftIt)
{
    withList([&](CounterpartyList& list) {
        select(5);
        // Opened to change, left from ИНН; opened again to change, then to add.
        for (QPushButton* opener : {list.changeButton, list.changeButton, list.addButton}) {
            host.once<CounterpartyCard>([&](CounterpartyCard& card) {
                QApplication::processEvents(); // the window system activates the card
                // Checked on each opening: the first after the list, the second after the user
                // left the focus in ИНН, the third on an add.
                EXPECT_EQ(QApplication::focusWidget(), card.shortNameBox) << "the short name comes first";
                card.innBox->setFocus();
                ASSERT_EQ(QApplication::focusWidget(), card.innBox);
                card.cancelButton->click();
            });
            opener->click();
        }
    });
}

TEST_F(CounterpartiesTest, DeleteAsksAndOnYesDeletesKeepingTheRowNumber)
{
    // A row with no references, so the database lets it go.
    sql("insert into cmn_contractor.jur_person (s_caption, s_full_caption) values ('ООО «Лишний»', 'Общество «Лишний»')");
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        withList([&](CounterpartyList& list) {
            ASSERT_TRUE(counterparties().locate("s_caption", "ООО «Лишний»"));
            const int row = counterparties().recNo();
            // The caption the test expects at the same record number once the row is deleted.
            const QString next = counterparties().fieldAt(row, "s_caption").asString();
            // The answer is set before the click; the question's text is checked as it is asked.
            yes ? prompter.answerYes("Удалить строку?") : prompter.answerNo("Удалить строку?");
            list.deleteButton->click();
            // The question comes under the title "Удаление" in both cases.
            EXPECT_EQ(prompter.last().title, "Удаление");
            EXPECT_EQ(counterparties().recNo(), row);
            // On No the list stays on the row; on Yes the same number now shows the row that
            // followed.
            EXPECT_EQ(counterparties().field("s_caption").asString(), yes ? next : "ООО «Лишний»");
        });
        EXPECT_EQ(value("select count(*) from cmn_contractor.jur_person where s_caption = 'ООО «Лишний»'"),
                  yes ? "0" : "1");
    }
}

TEST_F(CounterpartiesTest, DeleteRefusedByTheDatabaseShowsItsMessageAndKeepsTheList)
{
    const int before = count();
    withList([&](CounterpartyList& list) {
        const int row = select(6); // АО «ТеплоСтрой» has orders
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(prompter.last().kind, platform::ui::MessageKind::Error);
        // The user sees the in-use message; the server's foreign key text is kept with it.
        EXPECT_TRUE(prompter.lastIsRefusal(testsupport::kRecordInUse, "violates foreign key constraint"));
        // Support sees the server's own words, then the statement, its values and the SQLSTATE.
        const QStringList details = prompter.last().details.split('\n');
        // At least the server's message, the query, its values and the SQLSTATE, one per line.
        ASSERT_GE(details.size(), 4) << prompter.last().details.toStdString();
        EXPECT_TRUE(details.front().startsWith(R"(update or delete on table "jur_person" violates foreign key constraint)"))
            << details.front().toStdString();
        // (the delete goes only while the row is as the list showed it: its version is a value too)
        EXPECT_EQ(details.filter(QRegularExpression("^Запрос: delete from cmn_contractor.jur_person where id=\\$1 and not exists ")).size(), 1)
            << prompter.last().details.toStdString();
        // The values are the id, the row as the list last read it (with its short name) and the
        // table name.
        EXPECT_EQ(details.filter(QRegularExpression("^Значения: 6, \\[.*\"АО «ТеплоСтрой»\".*\\], cmn_contractor.jur_person$")).size(), 1)
            << prompter.last().details.toStdString();
        // 23503 is the PostgreSQL code for a foreign key violation.
        EXPECT_EQ(details.back(), "SQLSTATE: 23503");
        // A refused delete leaves the list as it was: same count, same record, same firm.
        EXPECT_EQ(counterparties().recordCount(), before);
        EXPECT_EQ(counterparties().recNo(), row);
        EXPECT_EQ(counterparties().field("id").asInt(), 6);
    });
    EXPECT_EQ(count(), before);
}

TEST_F(CounterpartiesTest, NameWithQuoteAndSemicolonRoundTripsIntoTheList)
{
    // A name with quotes, a semicolon and statement text must be stored and shown literally.
    const QString name = QStringLiteral("ООО 'Рога; и копыта'); delete from cmn_contractor.jur_person; --");
    withList([&](CounterpartyList& list) {
        host.once<CounterpartyCard>([&](CounterpartyCard& card) {
            card.shortNameBox->setText("O'Hara; Ltd");
            card.fullNameBox->setText(name);
            card.saveButton->click();
        });
        list.addButton->click();
        ASSERT_TRUE(counterparties().locate("s_full_caption", name));
        EXPECT_EQ(cell(list.counterpartiesGrid, counterparties().recNo() - 1, 0), name);
        list.searchBox->setText("O'H"); // the search takes a quote literally
        // Only the new short name starts with "O'H", so exactly one row is found.
        EXPECT_EQ(counterparties().recordCount(), 1);
        EXPECT_EQ(cell(list.counterpartiesGrid, 0, 0), name);
    });
    // Nothing went wrong, so no message was shown.
    EXPECT_TRUE(prompter.noMessages());
}

// Modes 43 and 61: the header editor gets the id (set only when it differs) and the trimmed full name.
TEST_F(CounterpartiesTest, HeaderEditorPicksGetTheIdAndTheTrimmedFullName)
{
    // The full name is padded in the database, so each case sees it come back trimmed.
    sql("update cmn_contractor.jur_person set s_full_caption = '  Общество «СтройДом» ' where id = 4");
    struct Case {
        const char* name;
        int mode;
        int held;
        bool doubleClick;
        int sets; // how often the held id was set
    };
    // sets is 0 only where the held id is already 4, the firm picked.
    const Case cases[] = {
        {"43, nothing held", 43, 0, false, 1},
        {"43, another held", 43, 2, true, 1},
        {"43, the same held", 43, 4, false, 0},
        {"61, nothing held", 61, 0, true, 1},
        {"61, the same held", 61, 4, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HeaderEditorStandIn editor;
        editor.held = c.held;
        // The picker compares the pick with this id to decide whether to hand the id back.
        counterpartyList->heldCounterpartyId = editor.held;
        const int result = asPicker(c.mode, [&](CounterpartyList& list) {
            const int row = select(4);
            if (c.doubleClick)
                list.counterpartiesGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            EXPECT_FALSE(list.isVisible()) << "the list closes after the pick";
        });
        EXPECT_EQ(result, mrOk);
        // The pick leaves its result in chosenCounterparty for the caller to apply.
        editor.take(counterpartyList->chosenCounterparty);
        EXPECT_EQ(editor.held, 4);
        EXPECT_EQ(editor.sets, c.sets);
        EXPECT_EQ(editor.nameBox.text(), "Общество «СтройДом»");
    }
    // Counted over all five cases: a pick never opens the card.
    EXPECT_EQ(host.shows<CounterpartyCard>(), 0) << "a pick opens no card";
}

TEST_F(CounterpartiesTest, HeaderEditorPickFromAnEmptyListOnlyCloses)
{
    HeaderEditorStandIn editor;
    // Counterparty 3 is held, with its short name in the box, before a pick from an empty list.
    editor.held = 3;
    editor.nameBox.setText("ООО «Колор-Маркет»");
    counterpartyList->heldCounterpartyId = editor.held;
    asPicker(43, [&](CounterpartyList& list) {
        list.searchBox->setText("нет такого");
        ASSERT_TRUE(counterparties().isEmpty());
        list.changeButton->click();
        EXPECT_FALSE(list.isVisible());
    });
    editor.take(counterpartyList->chosenCounterparty);
    // Nothing was handed back, so the id, the write count and the name stay as set.
    EXPECT_EQ(editor.held, 3);
    EXPECT_EQ(editor.sets, 0);
    EXPECT_EQ(editor.nameBox.text(), "ООО «Колор-Маркет»");
}

// Mode 60: the picked counterparty becomes the supplier of the request list's current request at
// once, and the request list is reopened on the same row.
TEST_F(CounterpartiesTest, RequestListPickSetsTheSupplierOfTheCurrentRequest)
{
    RequestListStandIn requests;
    requests.purchase_doc.open();
    ASSERT_TRUE(requests.purchase_doc.locate("id", 3)); // raised by production, no supplier
    const int requestRow = requests.purchase_doc.recNo();
    const int result = asPicker(60, [&](CounterpartyList& list) {
        // Counterparty 7 is picked by a double click on its grid row.
        list.counterpartiesGrid->doubleClickRow(select(7) - 1);
        EXPECT_FALSE(list.isVisible());
    });
    EXPECT_EQ(result, mrOk);
    requests.take(counterpartyList->chosenCounterparty.id);
    EXPECT_EQ(value("select id_jur_person from stk_purchase.purchase_doc where id = 3"), "7");
    // No other request has supplier 7, so exactly one row changed.
    EXPECT_EQ(value("select count(*) from stk_purchase.purchase_doc where id_jur_person = 7"), "1")
        << "only the current request changes";
    EXPECT_EQ(requests.purchase_doc.recNo(), requestRow);
    EXPECT_EQ(requests.purchase_doc.field("id_jur_person").asInt(), 7) << "the request list shows the new supplier";

    // With no counterparties listed the pick only closes the list.
    asPicker(60, [&](CounterpartyList& list) {
        // The filter matches nothing, so the change button has no firm to pick.
        list.searchBox->setText("нет такого");
        list.changeButton->click();
        EXPECT_FALSE(list.isVisible());
    });
    requests.take(counterpartyList->chosenCounterparty.id);
    EXPECT_EQ(value("select id_jur_person from stk_purchase.purchase_doc where id = 3"), "7");
    // Neither pick raised a message.
    EXPECT_TRUE(prompter.noMessages());
}

TEST_F(CounterpartiesTest, OtherModesMakeChangeDoNothing)
{
    const QString before = stored("id = 2");
    asPicker(5, [&](CounterpartyList& list) {
        // In mode 5 neither the button nor the double click picks or opens a card; the list stays
        // open until the exit button closes it.
        list.changeButton->click();
        list.counterpartiesGrid->doubleClickRow(0);
        EXPECT_TRUE(list.isVisible());
        list.exitButton->click();
    });
    // No card was shown and counterparty 2 is unchanged.
    EXPECT_EQ(host.shows<CounterpartyCard>(), 0);
    EXPECT_EQ(stored("id = 2"), before);
}

} // namespace

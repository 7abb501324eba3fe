// Roles list, role administration and role card: what the user sees, what reaches the database,
// the validity dates on activation and deactivation, and that roles are never deleted.
#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "reference/RoleList.h"
#include "reference/RoleAdministration.h"
#include "reference/RoleCard.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"

#include <QApplication>
#include <QDate>
#include <QKeyEvent>
#include <functional>

using testsupport::cell;
using testsupport::pressKey;

namespace {

// The refusal shown when a required field is empty or blank.
const QString kFilled = QStringLiteral("Все поля должны быть заполнены!");

// Header captions in column order, read from the grid's model.
QStringList titles(platform::ui::Grid* grid)
{
    QStringList result;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        result << grid->model()->headerData(c, Qt::Horizontal).toString();
    return result;
}

// Fixture for the two role lists and the role card. Both lists work on the same roles dataset, so
// a filter or record position set in one can matter to the other.
class RolesTest : public testsupport::DemoAppTest {
protected:
    // Shared by RoleList and RoleAdministration, so recNo and fields show what either grid shows.
    platform::db::Dataset& roles() { return dataModule->roles; }

    // "Роли" from the main menu: the read-only list.
    void withRolesList(const std::function<void(RoleList&)>& drive)
    {
        // The handler copies drive and is registered before the command, as in the positions
        // tests.
        host.once<RoleList>([drive](RoleList& list) { drive(list); });
        mainWindowScreen->rolesCommand->trigger();
    }
    // "Администрарование" from the main menu.
    void withAdministration(const std::function<void(RoleAdministration&)>& drive)
    {
        // The same pattern as withRolesList, for the editable administration list.
        host.once<RoleAdministration>([drive](RoleAdministration& list) { drive(list); });
        mainWindowScreen->roleAdministrationCommand->trigger();
    }
    int select(int id)
    {
        // Returns the 1-based record number; a failed locate is only reported.
        EXPECT_TRUE(roles().locate("id", id)) << "role " << id << " not listed";
        return roles().recNo();
    }
    // Counts the whole table, ignoring any filter on the list.
    int count() const { return value("select count(*) from adm_role.roles").toInt(); }
    // "caption|system name|active|days since d_begin|days since d_end" ("-" for an empty date).
    QString stored(const QString& where) const
    {
        // concat_ws skips nulls, so each date goes through coalesce to keep its place as "-". A
        // date minus a date gives whole days: a role begun today reads 0, and one with d_begin 400
        // days ago reads 400.
        return value("select concat_ws('|', s_caption, s_name, b_active, coalesce((current_date - d_begin)::text, '-'), "
                     "coalesce((current_date - d_end)::text, '-')) from adm_role.roles where "
                     + where);
    }
};

TEST_F(RolesTest, RolesListIsReadOnlyAndItsSearchMovesTheRoles)
{
    const int before = count();
    withRolesList([&](RoleList& list) {
        EXPECT_EQ(list.windowTitle(), "Роли");
        // The read-only list shows only the caption and the system name.
        EXPECT_EQ(titles(list.rolesGrid), QStringList({"Наименование", "Системное имя"}));
        EXPECT_EQ(roles().recordCount(), before);
        EXPECT_EQ(cell(list.rolesGrid, 0, 0), "Администратор");
        EXPECT_EQ(cell(list.rolesGrid, 0, 1), "admin");

        // Add, change, delete and a double click do nothing here.
        list.addButton->click();
        list.changeButton->click();
        list.deleteButton->click();
        list.rolesGrid->doubleClickRow(2);
        // The count covers only the list itself, so none of these actions opened a card or a
        // question.
        EXPECT_EQ(host.totalShows(), 1);

        // The lower-case letter matches capitalised captions, so the search ignores case.
        list.searchBox->setText("м"); // Мастер производства, Менеджер
        EXPECT_EQ(roles().recordCount(), 2);
        // From the first match, Down moves to the second, and Up moves back.
        pressKey(list.searchBox, Qt::Key_Down);
        EXPECT_EQ(roles().field("s_caption").asString(), "Менеджер");
        EXPECT_EQ(list.rolesGrid->currentRow(), 1);
        pressKey(list.searchBox, Qt::Key_Up);
        EXPECT_EQ(roles().field("s_caption").asString(), "Мастер производства");
        // The list takes the arrow keys, so the filter text stays as typed.
        EXPECT_EQ(list.searchBox->text(), "м") << "Up and Down do not reach the box";
    });
    EXPECT_TRUE(prompter.noMessages());
    EXPECT_EQ(count(), before);
    // Closing the list closes the shared dataset, so the administration list below opens it again
    // without the filter.
    EXPECT_FALSE(roles().active());

    // The administration list shares the roles and has no search box: it opens unfiltered.
    withAdministration([&](RoleAdministration&) { EXPECT_EQ(roles().recordCount(), before); });
}

TEST_F(RolesTest, AdministrationShowsValidityAndActiveFlagAndNeverDeletes)
{
    const int before = count();
    withAdministration([&](RoleAdministration& list) {
        EXPECT_EQ(list.windowTitle(), "Роли");
        // Unlike the read-only list, this one adds both validity dates and the active flag.
        EXPECT_EQ(titles(list.rolesGrid),
                  QStringList({"Наименование", "Системное имя", "Дата начала", "Дата оконч.", "Активна"}));
        const int guest = select(7) - 1;
        // Role 7 is seeded with validity from 200 to 30 days ago. Dates are shown as
        // day.month.year.
        EXPECT_EQ(cell(list.rolesGrid, guest, 2), QDate::currentDate().addDays(-200).toString("dd.MM.yyyy"));
        EXPECT_EQ(cell(list.rolesGrid, guest, 3), QDate::currentDate().addDays(-30).toString("dd.MM.yyyy"));
        EXPECT_EQ(cell(list.rolesGrid, guest, 4), "-");
        const int admin = select(1) - 1;
        // An active role with no end date shows an empty cell and a "+".
        EXPECT_EQ(cell(list.rolesGrid, admin, 3), "");
        EXPECT_EQ(cell(list.rolesGrid, admin, 4), "+");
        const auto alignment = list.rolesGrid->model()->index(admin, 4).data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_TRUE(alignment & Qt::AlignHCenter) << "the active flag is centred";

        list.deleteButton->click(); // "Удалить" has no action
        // The record stays where select put it: recNo is the grid row plus 1.
        EXPECT_EQ(roles().recNo(), admin + 1);
    });
    EXPECT_TRUE(prompter.noMessages());
    // Only the list was shown; no card or question opened.
    EXPECT_EQ(host.totalShows(), 1);
    EXPECT_EQ(count(), before);
}

TEST_F(RolesTest, AddStoresTrimmedTextsAndStartsTheValidityToday)
{
    struct Case {
        const char* name;
        bool active;
        const char* stored;
    };
    const Case cases[] = {
        {"active", true, "Технолог|tech|t|0|-"},
        {"inactive", false, "Технолог|tech|f|0|-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sql("delete from adm_role.roles where s_name = 'tech'");
        withAdministration([&](RoleAdministration& list) {
            // Moves to record 4 first, so the check after the add shows that the new row became
            // current.
            roles().setRecNo(4);
            host.once<RoleCard>([&](RoleCard& card) {
                // The title is compared as a whole, including the bracketed number.
                EXPECT_EQ(card.windowTitle(), "Ведение ролей (58)");
                // In this card, Tag 0 marks adding; changing expects 1.
                EXPECT_EQ(card.Tag, 0);
                EXPECT_TRUE(card.systemNameBox->text().isEmpty());
                EXPECT_TRUE(card.nameBox->text().isEmpty());
                // A new role starts active.
                EXPECT_TRUE(card.activeCheck->isChecked());
                card.nameBox->setText("  Технолог ");
                card.systemNameBox->setText(" tech  ");
                card.activeCheck->setChecked(c.active);
                card.saveButton->click();
                EXPECT_FALSE(card.isVisible());
            });
            list.addButton->click();
            EXPECT_EQ(roles().field("s_caption").asString().trimmed(), "Технолог") << "the row added is the current one";
            EXPECT_TRUE(roles().locate("s_caption", "Технолог"));
        });
        // In both cases, adding sets d_begin to today (0) and leaves d_end empty ("-"); only the
        // flag differs, stored as t or f.
        EXPECT_EQ(stored("s_name = 'tech'"), c.stored);
    }
}

TEST_F(RolesTest, CaptionAndSystemNameAreBothRequired)
{
    struct Case {
        const char* caption;
        const char* systemName;
    };
    // Each box is tried once empty and once blank, with the other box filled, so either one alone
    // causes the refusal.
    const Case cases[] = {{"", "tech"}, {"Технолог", ""}, {"  ", "tech"}, {"Технолог", "   "}};
    const int before = count();
    withAdministration([&](RoleAdministration& list) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.caption) + "/" + c.systemName);
            host.once<RoleCard>([&](RoleCard& card) {
                card.nameBox->setText(c.caption);
                card.systemNameBox->setText(c.systemName);
                card.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(kFilled));
                // The card stays open after the refusal, ready for another try.
                EXPECT_TRUE(card.isVisible());
            });
            list.addButton->click();
        }
    });
    // None of the four attempts wrote a row.
    EXPECT_EQ(count(), before);
}

// Saving an active role restarts its validity today; saving an inactive one ends it today.
TEST_F(RolesTest, ChangeRestartsOrEndsTheValidity)
{
    struct Case {
        const char* name;
        int id;
        bool wasActive;
        bool active;
        bool doubleClick;
        const char* stored;
    };
    // Traced from the reset rows: staying active moves d_begin to today (400 becomes 0), and
    // deactivating keeps d_begin at 400 and sets d_end to today. Reactivating sets d_begin to
    // today and clears d_end. Saving an already inactive role moves d_end from 30 to 0 and keeps
    // d_begin at 200.
    const Case cases[] = {
        // Мастер производства: d_begin 400 days ago, active.
        {"active stays active", 2, true, true, false, "Мастер производства|master|t|0|-"},
        {"deactivate", 2, true, false, true, "Мастер производства|master|f|400|0"},
        // Гость: from 200 to 30 days ago, inactive.
        {"reactivate", 7, false, true, false, "Гость|guest|t|0|-"},
        {"inactive stays inactive", 7, false, false, true, "Гость|guest|f|200|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both roles are reset on every case, because the previous case's save changed their flag
        // and dates.
        sql("update adm_role.roles set s_caption = 'Мастер производства', b_active = true, d_begin = current_date - 400, "
            "d_end = null where id = 2");
        sql("update adm_role.roles set s_caption = 'Гость', b_active = false, d_begin = current_date - 200, "
            "d_end = current_date - 30 where id = 7");
        withAdministration([&](RoleAdministration& list) {
            const int row = select(c.id);
            // The current texts are read so that they can be typed back with spaces. The stored
            // texts then stay the same, and only trimming, the flag and the dates are tested.
            const QString caption = roles().field("s_caption").asString();
            const QString systemName = roles().field("s_name").asString();
            host.once<RoleCard>([&](RoleCard& card) {
                EXPECT_EQ(card.Tag, 1);
                EXPECT_EQ(card.nameBox->text(), caption);
                EXPECT_EQ(card.systemNameBox->text(), systemName);
                EXPECT_EQ(card.activeCheck->isChecked(), c.wasActive);
                card.nameBox->setText("  " + caption + " ");
                card.systemNameBox->setText(" " + systemName);
                card.activeCheck->setChecked(c.active);
                card.saveButton->click();
            });
            if (c.doubleClick)
                list.rolesGrid->doubleClickRow(row - 1);
            else
                list.changeButton->click();
            EXPECT_EQ(roles().recNo(), row);
            EXPECT_EQ(list.rolesGrid->currentRow(), row - 1);
            EXPECT_EQ(roles().field("id").asInt(), c.id);
            // yesno is the list's "+" or "-" column, refreshed after the save.
            EXPECT_EQ(roles().field("yesno").asString(), c.active ? "+" : "-");
        });
        EXPECT_EQ(stored(QStringLiteral("id = %1").arg(c.id)), c.stored);
    }
}

TEST_F(RolesTest, CancelledChangeWritesNothingAndKeepsTheRow)
{
    // Taken before opening the card, so the day counts in the comparison refer to the same day.
    const QString before = stored("id = 3");
    withAdministration([&](RoleAdministration& list) {
        const int row = select(3);
        host.once<RoleCard>([&](RoleCard& card) {
            card.nameBox->setText("Другое");
            card.activeCheck->setChecked(false);
            // Leaving through exitButton discards the changes typed above.
            card.exitButton->click();
        });
        list.changeButton->click();
        // The list stays on the same record after the card is left.
        EXPECT_EQ(roles().recNo(), row);
    });
    EXPECT_EQ(stored("id = 3"), before);
}

TEST_F(RolesTest, NamesWithQuotesSemicolonsAndFullLengthRoundTripIntoTheList)
{
    struct Case {
        QString typedCaption;
        QString typedName;
        QString caption; // as stored and listed
        QString systemName;
    };
    const QString quoted = QStringLiteral("Начальник 'смены'; drop table adm_role.roles; --");
    const Case cases[] = {
        {quoted, QStringLiteral("o'brien;"), quoted, QStringLiteral("o'brien;")},
        // As much as the columns hold (254 and 30 characters).
        {QString(254, QChar(u'Ж')), QString(30, QChar(u'q')), QString(254, QChar(u'Ж')), QString(30, QChar(u'q'))},
    };
    for (const Case& c : cases) {
        withAdministration([&](RoleAdministration& list) {
            host.once<RoleCard>([&](RoleCard& card) {
                card.nameBox->setText(c.typedCaption);
                card.systemNameBox->setText(c.typedName);
                card.saveButton->click();
            });
            list.addButton->click();
            // locate by caption finds the new row; its grid row is recNo minus 1.
            ASSERT_TRUE(roles().locate("s_caption", c.caption));
            EXPECT_EQ(cell(list.rolesGrid, roles().recNo() - 1, 0), c.caption);
            EXPECT_EQ(cell(list.rolesGrid, roles().recNo() - 1, 1), c.systemName);
        });
    }
    // No message was shown for either case.
    EXPECT_TRUE(prompter.noMessages());
}

TEST_F(RolesTest, TextLongerThanItsColumnIsRefusedNamingTheBoxAndNothingIsWritten)
{
    struct Case {
        QString caption;
        QString systemName;
        const char* message;
    };
    const Case cases[] = {
        {QString(255, QChar(u'Ж')), "qq", "Слишком длинный текст в поле «Наименование»: 255 знаков, не более 254."},
        {"Ж", QString(31, QChar(u'q')), "Слишком длинный текст в поле «Ситемное имя»: 31 знак, не более 30."},
    };
    // The count is compared as text, before and after both cases.
    const QString before = value("select count(*) from adm_role.roles");
    for (const Case& c : cases) {
        // Cleared so that each case starts with no recorded messages.
        prompter.clear();
        withAdministration([&](RoleAdministration& list) {
            host.once<RoleCard>([&](RoleCard& card) {
                card.nameBox->setText(c.caption);
                card.systemNameBox->setText(c.systemName);
                card.saveButton->click();
                // The expected text is stored as UTF-8 bytes and converted before comparing.
                EXPECT_TRUE(prompter.lastIsError(QString::fromUtf8(c.message)));
                // A refused save leaves the card open.
                EXPECT_TRUE(card.isVisible()) << "the card stays open";
            });
            list.addButton->click();
        });
    }
    // Neither refused save wrote a row.
    EXPECT_EQ(value("select count(*) from adm_role.roles"), before);
}

} // namespace

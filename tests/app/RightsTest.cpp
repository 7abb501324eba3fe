// Rights the server enforces: each group's writes straight over its own connection, what the
// program disables for a login by its groups, and refusals that leave the database as it was.
#include "support/AppFixture.h"

#include "app/MainWindow.h"
#include "app/LoginWindow.h"
#include "platform/db/Error.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"

#include <QMenu>

using namespace testsupport;

namespace {

// Logins of each group besides the demo's (cluster-wide roles, made once).
void createGroupLogins(const TestDatabase& db)
{
    db.admin("DO $$ DECLARE u record; BEGIN FOR u IN SELECT * FROM (VALUES ('vt_admin', 'veltro_administrator'), "
             "('vt_foreman', 'veltro_master'), ('vt_storekeeper', 'veltro_clerk'), ('vt_accountant', 'veltro_economist'), "
             "('vt_lookup', 'veltro_login')) v(name, grp) LOOP "
             "IF NOT EXISTS (SELECT FROM pg_roles WHERE rolname = u.name) THEN "
             "BEGIN EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L IN ROLE %I', u.name, 'pw1', u.grp); "
             "EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END; END IF; END LOOP; END $$");
}

// Every row of every table of the database, as one checksum.
const char* kEverything =
    "select md5(string_agg(query_to_xml(format('select * from %s order by 1', c.oid::regclass), true, false, '')::text, '' "
    "order by c.oid)) from pg_class c join pg_namespace n on n.oid = c.relnamespace "
    "where c.relkind = 'r' and n.nspname not in ('pg_catalog', 'information_schema') and n.nspname not like 'pg_toast%'";

class RightsTest : public DemoAppTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first because it makes db, which createGroupLogins dereferences. A
        // repeated SetUp finds the roles already there and creates nothing.
        DemoAppTest::SetUp();
        createGroupLogins(*db);
    }
};

// One write of each kind, tried over a raw connection of a login of each group (A administrator,
// M master, C clerk, E economist, L before login), inside a transaction rolled back: allowed or
// refused with 42501 as the grants say.
TEST_F(RightsTest, EachGroupWritesExactlyWhatItsGrantsAllow)
{
    // group is the letter that is looked up in Case::allowed.
    struct Login {
        char group;
        const char* name;
        const char* password;
    };
    // vt_admin and vt_lookup come from createGroupLogins; master, clerk_a and econom are the
    // demo's logins with their own passwords.
    const Login logins[] = {{'A', "vt_admin", "pw1"}, {'M', "master", "master1"}, {'C', "clerk_a", "clerk1"},
                            {'E', "econom", "econom1"}, {'L', "vt_lookup", "pw1"}};
    // allowed lists the letters of the groups that may run statement; "" means that no group may.
    struct Case {
        const char* what;
        const char* statement;
        const char* allowed;
    };
    // Statements filtered by "where false" touch no rows but still have their privileges checked,
    // so each case tests the grant alone. nextval advances a sequence even when rolled back, but
    // sequences are not ordinary tables, so kEverything (relkind 'r' only) does not see them.
    const Case cases[] = {
        {"the user lookup", "select id, id_person from adm_user.users where s_name = 'x'", "AMCEL"},
        {"the version stamp raised", "update public.ver set d = d, t = t where false", "AMCEL"},
        {"the decimal separator", "update public.ver set delim = delim where false", "A"},
        {"a login's user row", "insert into adm_user.users select * from adm_user.users where false", "A"},
        {"reading the plant", "select count(*) from cmn_contractor.person", "AMCE"},
        {"fixed reference rows", "insert into cmn_msm.msm select * from cmn_msm.msm where false", "A"},
        {"reference data", "insert into cmn_contractor.person select * from cmn_contractor.person where false", "AM"},
        {"a reference key", "select nextval('cmn_contractor.person_id_seq')", "AM"},
        {"an item's card", "update cmn_inventory_items.inventory_items set marka = marka where false", "AM"},
        {"an item's cost price", "update cmn_inventory_items.inventory_items set cost_price = cost_price where false", "AMCE"},
        {"a process", "delete from mnf_proc_tech.proc_tech where false", "AM"},
        {"an order line", "insert into mnf_app.app_spec select * from mnf_app.app_spec where false", "AMCE"},
        {"an order key", "select nextval('mnf_app.app_doc_id_seq')", "AMCE"},
        {"an order deleted", "delete from mnf_app.app_doc where false", "AMCE"},
        {"a receipt order", "insert into stk_stocks.stock_in select * from stk_stocks.stock_in where false", "AMCE"},
        {"a receipt key", "select nextval('stk_stocks.stocks_id_seq')", "AMCE"},
        {"stock", "update stk_stocks.stock set count = count where false", "AMCE"},
        {"a purchase request", "delete from stk_purchase.purchase_spec where false", "AMCE"},
        {"a line's operations planned", "insert into mnf_proc_tech.tp_operation select * from mnf_proc_tech.tp_operation where false", "AMCE"},
        {"an operation's progress", "update mnf_proc_tech.tp_operation set done = done where false", "AM"},
        {"a work record added", "insert into accounts_dep.smena select * from accounts_dep.smena where false", "AM"},
        {"a work record deleted", "delete from accounts_dep.smena where false", "AM"},
        {"records accepted by a receipt", "update accounts_dep.smena set ok = ok where false", "AMCE"},
        {"a brigade", "insert into accounts_dep.person_temp select * from accounts_dep.person_temp where false", "AM"},
        {"the time sheet", "update accounts_dep.h_tabel set d1 = d1 where false", "AM"},
        {"the time-sheet rule", "select accounts_dep.apply_time_sheet(1, 1, current_date)", "AM"},
        {"a worker's hours of a day", "select count(*) from accounts_dep.worked_hours", "AMCE"},
        {"dividing a record", "select accounts_dep.divide_between_person(0)", "AM"},
        {"reading the stock ledger", "select count(*) from stk_ledger.ledger", "AMCE"},
        {"a stock ledger row added", "insert into stk_ledger.ledger select * from stk_ledger.ledger where false", "AMCE"},
        {"a stock ledger key", "select nextval('stk_ledger.ledger_id_seq')", "AMCE"},
        {"a stock ledger row changed", "update stk_ledger.ledger set d_count = d_count where false", ""},
        {"a stock ledger row deleted", "delete from stk_ledger.ledger where false", ""},
        {"the stock checked against the ledger", "select count(*) from stk_ledger.stock_differences", "A"},
        {"emptying a schema", "select truncate_tables('stk_purchase')", "A"},
        {"emptying a table", "truncate table accounts_dep.person_temp", "A"},
    };
    // The checksum is taken over the administrator's connection, which can read every table.
    const QString before = db->adminScalar(kEverything);
    for (const Login& login : logins) {
        // Opens a new connection for each login, closed when it goes out of scope at the end of
        // the iteration.
        platform::db::Connection connection;
        connection.open(db->settings(QString::fromLatin1(login.name), QString::fromLatin1(login.password)));
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(login.name) + ": " + c.what);
            // For example, "AMCE" contains 'C', so clerk_a may run that statement and vt_lookup
            // ('L') may not.
            const bool allowed = std::string(c.allowed).find(login.group) != std::string::npos;
            // Each case gets its own transaction. A refusal aborts the transaction and would make
            // every later statement fail, and the rollback undoes whatever an allowed statement
            // did.
            connection.exec("begin");
            try {
                connection.exec(c.statement);
                // Reaching this line means the server ran the statement.
                EXPECT_TRUE(allowed) << "allowed, but the grants refuse it";
            } catch (const platform::db::DbError& e) {
                EXPECT_FALSE(allowed) << e.message().toStdString();
                // Any other error, such as a missing table or column, fails here, so only a
                // privilege refusal counts.
                EXPECT_EQ(e.sqlState(), "42501") << e.message().toStdString();
            }
            // Ends the transaction whether it is still healthy or was aborted by a refusal.
            connection.exec("rollback");
        }
    }
    // Rolled-back writes and refused ones must leave every row as it was.
    EXPECT_EQ(db->adminScalar(kEverything), before);
}

// What the program disables follows the login's groups on top of the login names: a login of any
// name gets what its group may do.
TEST_F(RightsTest, TheProgramDisablesWhatTheLoginsGroupsMayNotDo)
{
    // One row per login. The groups decide, so logins of the same group expect the same flags.
    struct Case {
        const char* login;
        const char* password;
        bool reference;  // "Справочники", the journal's "Добавить" and "Изменить"
        bool clearWorks; // "Очистить работы"
        bool clearBase;  // "Очистить базу"
        // journalDate covers both the journal's date box and its second-shift radio button.
        bool journalDate;
    };
    // vt_foreman is in the same group as master, vt_storekeeper in clerk_a's and vt_accountant in
    // econom's, so each pair must give the same results.
    const Case cases[] = {
        {"vt_admin", "pw1", true, true, true, true},
        {"vt_foreman", "pw1", true, true, false, true},
        {"master", "master1", true, true, false, true},
        {"vt_storekeeper", "pw1", false, false, false, true},
        {"clerk_a", "clerk1", false, false, false, true},
        {"vt_accountant", "pw1", false, false, false, false},
        {"econom", "econom1", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.login);
        // Each login starts from a fresh fixture; the test framework tears down the last one
        // itself.
        TearDown();
        SetUp();
        login(QString::fromLatin1(c.login), QString::fromLatin1(c.password), [&](MainWindow& main) {
            EXPECT_EQ(main.referenceMenu->menuAction()->isEnabled(), c.reference);
            EXPECT_EQ(main.clearDatabaseCommand->isEnabled(), c.clearBase);
            // The stock check follows the same flag as "Очистить базу".
            EXPECT_EQ(main.stockCheckCommand->isEnabled(), c.clearBase) << "\"Проверка остатков\": administrators only";
            // Each screen's handler is set up before the action that shows it. Every handler ends
            // by clicking its screen's exit, so the triggering call returns: the journal opens
            // from the main window, and the order lines open from the journal.
            host.once<ProductionJournal>([&](ProductionJournal& journal) {
                EXPECT_EQ(journal.addButton->isEnabled(), c.reference);
                EXPECT_EQ(journal.changeButton->isEnabled(), c.reference);
                EXPECT_EQ(journal.journalDate->isEnabled(), c.journalDate);
                EXPECT_EQ(journal.shift2Radio->isEnabled(), c.journalDate);
                host.once<ProductionOrderLines>([&](ProductionOrderLines& orders) {
                    EXPECT_EQ(orders.clearWorksButton->isEnabled(), c.clearWorks);
                    orders.exitButton->click();
                });
                // The order lines open and close before the journal's exit is clicked.
                journal.ordersButton->click();
                journal.exitButton->click();
            });
            main.journalCommand->trigger();
        });
    }
}

// The server refuses what the program disables even when the command is reached (as by a client
// that does not know the groups): the economist's "Очистить базу" and the clerk's "Очистить работы"
// end in "Недостаточно прав..." and change nothing.
TEST_F(RightsTest, ARefusedCommandReadsAsMissingRightsAndChangesNothing)
{
    // The message the program shows for a refused command.
    const QString sentence = QStringLiteral("Недостаточно прав для этого действия.");
    QString before; // taken once logged in: the version gate may have raised the stamp
    login("econom", "econom1", [&](MainWindow& main) {
        before = value(kEverything);
        ASSERT_FALSE(main.clearDatabaseCommand->isEnabled());
        // Enabling the disabled command by hand lets it reach its handler, so any refusal must
        // come from the server.
        main.clearDatabaseCommand->setEnabled(true);
        // Answering Yes to the confirmation lets the clearing go on to the server.
        prompter.answerYes();
        main.clearDatabaseCommand->trigger();
        // The check is given both the shown sentence and the server's "permission denied".
        EXPECT_TRUE(prompter.lastIsRefusal(sentence, "permission denied"));
        EXPECT_EQ(value(kEverything), before);
    });
    // The data is still unchanged after the main window has closed.
    EXPECT_EQ(value(kEverything), before);

    // The clerk gets a fresh fixture, and before is taken again once logged in.
    TearDown();
    SetUp();
    // The exact question that "Очистить работы" asks, passed to answerYes below.
    const QString question = QStringLiteral(
        "Очистить работы по строке? Все записи о работах по ней будут удалены, материал вернётся на склад и в резерв.");
    login("clerk_a", "clerk1", [&](MainWindow& main) {
        before = value(kEverything);
        host.once<ProductionJournal>([&](ProductionJournal& journal) {
            host.once<ProductionOrderLines>([&](ProductionOrderLines& orders) {
                ASSERT_FALSE(orders.clearWorksButton->isEnabled());
                // As for the economist, the disabled button is enabled by hand so that its click
                // reaches the server.
                orders.clearWorksButton->setEnabled(true);
                ASSERT_TRUE(orders.orderLines.locate("id", 3)); // the rack's line, with work recorded
                prompter.answerYes(question);
                orders.clearWorksButton->click();
                EXPECT_TRUE(prompter.lastIsRefusal(sentence, "permission denied"));
                orders.exitButton->click();
            });
            journal.ordersButton->click();
        });
        main.journalCommand->trigger();
    });
    // Compares the clerk's data after the window has closed with the checksum taken once logged
    // in.
    EXPECT_EQ(value(kEverything), before);
}

} // namespace

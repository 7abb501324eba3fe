// The connection: both connection-string forms, logging in, errors, transactions.
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/UnitOfWork.h"
#include "support/TestDatabase.h"

#include <QThread>
#include <gtest/gtest.h>
#include <thread>

using namespace platform::db;
using testsupport::DbTest;

namespace {

// This tail follows every driver-form string unchanged, so the render checks compare whole
// strings.
const char* const kFixedDriverOptions =
    ";SSLmode=allow;ReadOnly=0;Protocol=7.4;FakeOidIndex=0;ShowOidColumn=0;RowVersioning=0;ShowSystemTables=0;"
    "Fetch=100;UnknownSizes=0;MaxVarcharSize=255;MaxLongVarcharSize=8190;Debug=0;CommLog=0;UseDeclareFetch=0;"
    "TextAsLongVarchar=1;UnknownsAsLongVarchar=0;BoolsAsChar=1;Parse=0;ExtraSysTablePrefixes=;LFConversion=1;"
    "UpdatableCursors=1;TrueIsMinus1=0;BI=0;ByteaAsLongVarBinary=1;UseServerSidePrepare=1;LowerCaseIdentifier=0;"
    "D6=-101;OptionalErrors=0;XaOpt=1";

// Returns the first cell as text, with SQL NULL mapped to a null QString.
QString text(const Result& r)
{
    return r.isNull(0, 0) ? QString() : QString::fromUtf8(r.text(0, 0));
}

} // namespace

TEST(ConnectionString, DriverAndDataSourceFormsRenderExactlyAsTyped)
{
    // The port is not passed, and 5432 is written into every driver-form string.
    EXPECT_EQ(ConnectionSettings::driver("dbhost", "plant", "ivanov", "secret").render(),
              QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=plant;SERVER=dbhost;PORT=5432;UID=ivanov;PWD=secret")
                  + QString::fromLatin1(kFixedDriverOptions));
    // Values go in as typed: nothing quoted or escaped.
    EXPECT_EQ(ConnectionSettings::driver("10.0.0.5", "БД завода", "sys", "a;b=c 'd'").render(),
              QStringLiteral("DRIVER={PostgreSQL UNICODE};DATABASE=БД завода;SERVER=10.0.0.5;PORT=5432;UID=sys;PWD=a;b=c 'd'")
                  + QString::fromLatin1(kFixedDriverOptions));
    // The data-source form uses its own keys and order and carries none of the fixed driver
    // options.
    EXPECT_EQ(ConnectionSettings::dataSourceName("veltro_erp_dev", "sys", "brumvex").render(),
              QStringLiteral("Provider=MSDASQL.1;Password=brumvex;Persist Security Info=True;User ID=sys;Data Source=veltro_erp_dev"));
}

TEST(ConnectionString, ParseReadsEitherFormBack)
{
    // Includes an empty password, an empty data source, a server with a blank and Cyrillic names.
    // Each is rendered, parsed back and must match field by field.
    const ConnectionSettings cases[] = {
        ConnectionSettings::driver("dbhost", "plant", "ivanov", "secret"),
        ConnectionSettings::driver("/tmp/pg socket", "завод", "Петров", ""),
        ConnectionSettings::dataSourceName("veltro_erp_dev", "sys", "brumvex"),
        ConnectionSettings::dataSourceName("", "clerk_a", "x"),
    };
    for (const ConnectionSettings& s : cases) {
        SCOPED_TRACE(s.render().toStdString());
        const ConnectionSettings back = ConnectionSettings::parse(s.render());
        EXPECT_EQ(back.form, s.form);
        EXPECT_EQ(back.server, s.server);
        EXPECT_EQ(back.database, s.database);
        EXPECT_EQ(back.dataSource, s.dataSource);
        EXPECT_EQ(back.user, s.user);
        EXPECT_EQ(back.password, s.password);
    }
    // Keys in any case, a braced value holding ';', unknown options ignored.
    const ConnectionSettings odd =
        ConnectionSettings::parse("driver={PostgreSQL UNICODE};Foo=1;server=h;DataBase=d;uid=u;pwd={a;b};Fetch=100");
    EXPECT_EQ(odd.form, ConnectionSettings::Form::Driver);
    EXPECT_EQ(odd.server, "h");
    EXPECT_EQ(odd.database, "d");
    EXPECT_EQ(odd.user, "u");
    // The braces around a value are dropped, and the ';' inside them is kept.
    EXPECT_EQ(odd.password, "a;b");
}

TEST_F(DbTest, PasswordWithSeparatorsQuotesAndBlanksLogsInThroughBothForms)
{
    // Derived from the test database's name, so each test database gets its own role.
    const QString role = db->name() + "_pw";
    const QString password = QStringLiteral("p;a=ss 'w\\o rd");
    // Single quotes are doubled only for the SQL literal of create role. The login itself uses the
    // password as typed.
    db->admin(QStringLiteral("create role %1 login password '%2'").arg(role, QString(password).replace("'", "''")));
    // Drops the role when the test body ends, since in PostgreSQL a role belongs to the cluster,
    // not the database. The catch keeps the destructor from throwing.
    struct DropRole {
        testsupport::TestDatabase& db;
        QString role;
        ~DropRole()
        {
            try {
                db.admin("drop role if exists " + role);
            } catch (...) {
            }
        }
    } dropRole{*db, role};

    {
        // This connection is scoped so that it closes before the service connection opens.
        Connection viaDriver;
        viaDriver.open(db->settings(role, password));
        EXPECT_EQ(text(viaDriver.exec("select current_user")), role);
    }
    const QString service = db->name() + "_svc";
    // Registers the service name that the data-source form then resolves to this test database.
    db->installService(service);
    Connection viaService;
    viaService.open(ConnectionSettings::dataSourceName(service, role, password));
    EXPECT_EQ(text(viaService.exec("select current_user || '@' || current_database()")), role + "@" + db->name());
    viaService.close();

    Connection wrong;
    // A wrong password through the service form is a DbError as well.
    EXPECT_THROW(wrong.open(ConnectionSettings::dataSourceName(service, role, password + "x")), DbError);
}

TEST_F(DbTest, WrongPasswordOrUnknownServiceIsDbErrorWithServerText)
{
    Connection c;
    try {
        c.open(db->settings("sys", "not-the-password"));
        FAIL() << "opened with a wrong password";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("password authentication failed")) << e.message().toStdString();
        // The message holds only the server's text. The SQLSTATE code is available only through
        // sqlState().
        EXPECT_FALSE(e.message().contains("28P01")) << e.message().toStdString();
        EXPECT_EQ(e.sqlState(), "28P01"); // the server's refusal, told apart from a server not reached
    }
    EXPECT_FALSE(c.isOpen());
    db->installService("known_service");
    try {
        c.open(ConnectionSettings::dataSourceName("no_such_service", "sys", "brumvex"));
        FAIL() << "opened an unknown service";
    } catch (const DbError& e) {
        // An unknown service fails with 08001, the code for a connection that could not be
        // established.
        EXPECT_EQ(e.sqlState(), "08001");
    }
    EXPECT_THROW(c.exec("select 1"), DbError); // never opened: an error, not a crash
}

TEST_F(DbTest, RefusedStatementCarriesServerTextStateStatementAndValues)
{
    db->adminTables("create table t (id int primary key, s text)");
    // Positional $1 and $2 take their values from the list in order.
    conn->exec("insert into t values ($1, $2)", {1, "a"});
    try {
        // Value() binds SQL NULL, which values() reports as "NULL".
        conn->exec("insert into t values ($1, $2)", {1, Value()});
        FAIL() << "duplicate key accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("duplicate key value violates unique constraint \"t_pkey\""));
        EXPECT_EQ(e.sqlState(), "23505");
        EXPECT_EQ(e.statement(), "insert into t values ($1, $2)");
        EXPECT_EQ(e.values(), (QStringList{"1", "NULL"}));
        EXPECT_EQ(e.detail(), "Key (id)=(1) already exists.");
    }
    try {
        conn->exec("selec 1");
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("syntax error at or near \"selec\""));
        EXPECT_EQ(e.sqlState(), "42601");
    }
}

TEST_F(DbTest, ValuesArriveAsBoundTextNeverSplicedIntoTheStatement)
{
    db->adminTables("create table v (id bigint, s text, d date, ts timestamp, b boolean, x numeric, f float8)");
    const QString hostile = QStringLiteral("O'Brien'); drop table v; --");
    // Named :parameters are bound from the map. The hostile text is stored verbatim and leaves the
    // table in place, which shows it was sent as a value.
    const long n = execute(*conn, "insert into v values (:id, :s, :d, :ts, :b, :x, :f)",
                           {{"id", qint64(123456789012345)},
                            {"s", hostile},
                            {"d", QDate(2024, 2, 29)},
                            {"ts", QDateTime(QDate(2023, 10, 18), QTime(16, 33, 58))},
                            {"b", true},
                            {"x", *Decimal::parse(u"12.5")},
                            {"f", Value()}});
    EXPECT_EQ(n, 1);
    EXPECT_EQ(db->adminScalar("select concat_ws('|', id, s, d, ts, b, x, coalesce(f::text, 'null')) from v"),
              "123456789012345|" + hostile + "|2024-02-29|2023-10-18 16:33:58|t|12.5|null");
    // ":S" is bound by the name "s", so parameter names match regardless of case.
    EXPECT_EQ(scalar(*conn, "select count(*) from v where s = :S", {{"s", hostile}}).toLongLong(), 1);
}

TEST_F(DbTest, CommandCountsRowsReadsReturningAndRejectsUnknownParameters)
{
    db->adminTables("create table c (id serial primary key, n int)");
    Command insert(*conn);
    insert.setText("insert into c (n) values (:n) returning id");
    // "N" fills ":n", and each executeScalar returns the serial id from returning: 1, then 2.
    insert.setParam("N", 5);
    EXPECT_EQ(insert.executeScalar(), QVariant(qlonglong(1)));
    EXPECT_EQ(insert.executeScalar(), QVariant(qlonglong(2)));
    EXPECT_EQ(execute(*conn, "update c set n = n + 1 where n = :n", {{"n", 5}}), 2);
    // A name the statement does not hold is refused when it is set.
    EXPECT_THROW(insert.setParam("m", 1), platform::Error);
    // No row and a NULL value both come back as an invalid QVariant.
    EXPECT_FALSE(scalar(*conn, "select n from c where id = 99").isValid());
    EXPECT_FALSE(scalar(*conn, "select null::int").isValid());
}

TEST_F(DbTest, OutsideAUnitOfWorkEveryStatementStandsByItself)
{
    db->adminTables("create table acc (id int primary key, amount int); insert into acc values (1, 100), (2, 50)");
    EXPECT_THROW(conn->exec("update acc set amount = 0 where id = 2; select 1/0"), DbError);
    // Outside a unit of work this update is kept at once, so the insert that fails after it leaves
    // the amount at 0.
    conn->exec("update acc set amount = 0 where id = 2");
    EXPECT_THROW(conn->exec("insert into acc values (2, 1)"), DbError);
    EXPECT_EQ(db->adminScalar("select amount from acc where id = 2"), "0");
}

TEST_F(DbTest, SeveralStatementsRunInOneExec)
{
    db->adminTables("create table m (id int)");
    // All three statements run in order, so the update sees both inserts: 1 and 2 become 10 and
    // 20.
    conn->exec("insert into m values (1); insert into m values (2); update m set id = id * 10;");
    EXPECT_EQ(db->adminScalar("select string_agg(id::text, ',' order by id) from m"), "10,20");
}

// The server ends the connection between two statements (backend ended, server restarted):
// the next statement opens the connection again with the same settings and runs.
TEST_F(DbTest, ConnectionEndedByTheServerIsOpenedAgainForTheNextStatement)
{
    // The pid of the server process behind conn.
    const QString pid = QString::number(conn->exec("select pg_backend_pid()").integer(0, "pg_backend_pid"));
    db->admin("select pg_terminate_backend(" + pid + ")");
    // Polls up to 200 times at 10 ms, until the ended process has left pg_stat_activity.
    for (int i = 0; i < 200 && db->adminScalar("select count(*) from pg_stat_activity where pid = " + pid) != "0"; ++i)
        QThread::msleep(10);
    const Result r = conn->exec("select pg_backend_pid() as pid, current_user as who");
    // A new pid shows the connection was opened again. "sys" as the current user shows it was
    // opened with the same settings.
    EXPECT_NE(QString::number(r.integer(0, "pid")), pid);
    EXPECT_EQ(r.string(0, "who"), "sys");
}

// The server process ends while the round trip's last statement runs (its farewell arrives with
// that statement's answer): every workstation's next statement and unit of work run as before.
TEST_F(DbTest, ServerProcessEndingWithTheLastStatementLeavesTheConnectionUsable)
{
    db->adminTables("create table r (id int primary key)");
    // The terminate call is placed alone, last, and first in a round trip of two.
    const std::vector<Statement> endings[] = {
        {{"select pg_terminate_backend(pg_backend_pid())", {}}},
        {{"select 1", {}}, {"select pg_terminate_backend(pg_backend_pid())", {}}},
        {{"select pg_terminate_backend(pg_backend_pid())", {}}, {"select 1", {}}},
    };
    int id = 0;
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.size());
        ++id;
        // The round trip carrying the terminate reports a DbError.
        EXPECT_THROW(conn->pipeline(ending), DbError);
        // The next unit of work commits id 1, 2 or 3, one for each pass.
        EXPECT_NO_THROW(runAction(*conn, [&](UnitOfWork& work) {
            work.exec("insert into r values (:id)", {{"id", id}});
            work.commit();
        }));
        EXPECT_THROW(runAction(*conn, [&](UnitOfWork& work) {
                         work.query("select 1 as one");
                         // send runs the queued query first. The next exec then ends the backend,
                         // so the insert of 100 + id is never committed.
                         work.send();
                         work.exec("select pg_terminate_backend(pg_backend_pid())");
                         work.exec("insert into r values (:id)", {{"id", 100 + id}});
                         work.commit();
                     }),
                     DbError);
        EXPECT_NO_THROW(EXPECT_EQ(text(conn->exec("select 'ещё здесь'")), "ещё здесь"));
    }
    // Only the three committed ids remain, and none of the 100 + id inserts.
    EXPECT_EQ(db->adminScalar("select string_agg(id::text, ' ' order by id) from r"), "1 2 3");
}

// A statement in the middle of a round trip of several is cancelled, or its server process is
// ended, while it runs (another workstation's administrator, a server restart): the round trip
// fails, and the connection serves the next statement and the next unit of work as before
// (opened again when the server ended it).
TEST_F(DbTest, RoundTripInterruptedInTheMiddleLeavesTheConnectionUsable)
{
    db->adminTables("create table r (id int primary key)");
    struct Case {
        const char* name;
        const char* fault;
        bool inWork; // through a unit of work, or conn->pipeline()
    };
    const Case cases[] = {
        {"cancelled in a unit of work", "pg_cancel_backend", true},
        {"ended in a unit of work", "pg_terminate_backend", true},
        {"cancelled in a pipeline", "pg_cancel_backend", false},
        {"ended in a pipeline", "pg_terminate_backend", false},
    };
    int id = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++id;
        const QString pid = QString::number(conn->exec("select pg_backend_pid() as pid").integer(0, "pid"));
        // Polls up to 500 times at 10 ms until the sleep statement is active, then cancels or ends
        // that backend. It fires after the last poll either way.
        std::thread fault([&] {
            for (int i = 0; i < 500; ++i) {
                if (db->adminScalar("select count(*) from pg_stat_activity where pid = " + pid
                                    + " and query like '%pg_sleep%' and state = 'active'") == "1")
                    break;
                QThread::msleep(10);
            }
            db->admin(QStringLiteral("select %1(%2)").arg(QString::fromLatin1(c.fault), pid));
        });
        if (c.inWork) {
            EXPECT_THROW(runAction(*conn, [&](UnitOfWork& work) {
                             work.query("select 1 as one");
                             // The sleep keeps the middle statement running long enough for the
                             // fault thread to hit it.
                             work.query("select pg_sleep(5)");
                             // The insert queued after the sleep never runs, so no id below 100 is
                             // ever written.
                             work.query("insert into r values (:id)", {{"id", id}});
                             work.send();
                             work.commit();
                         }),
                         DbError);
        } else {
            EXPECT_THROW(conn->pipeline({{"select 1", {}}, {"select pg_sleep(5)", {}}, {"select 2", {}}}), DbError);
        }
        // Joined before the main thread checks again, so the fault has happened.
        fault.join();
        // After a terminate, waits until the process is gone, so the next statement meets the
        // ended connection.
        for (int i = 0; i < 200 && c.fault == std::string("pg_terminate_backend")
                        && db->adminScalar("select count(*) from pg_stat_activity where pid = " + pid) != "0";
             ++i)
            QThread::msleep(10);
        EXPECT_NO_THROW(EXPECT_EQ(text(conn->exec("select 'ещё здесь'")), "ещё здесь"));
        EXPECT_NO_THROW(runAction(*conn, [&](UnitOfWork& work) {
            work.exec("insert into r values (:id)", {{"id", 100 + id}});
            work.commit();
        }));
        // The unit of work after the fault commits its 100 + id row.
        EXPECT_EQ(db->adminScalar(QStringLiteral("select count(*) from r where id = %1").arg(100 + id)), "1");
    }
    EXPECT_EQ(db->adminScalar("select count(*) from r where id < 100"), "0");
}

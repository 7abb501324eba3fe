/*
 * Gives each test its own PostgreSQL database, copied from a template database of the cluster
 * whose socket directory VELTRO_PGHOST names, and drops it when the test ends. Setup and teardown
 * run as the postgres superuser. A lazily opened superuser session on the test database serves the
 * admin helpers. DbTest builds one database and one ordinary connection per test and turns setup
 * errors into test failures.
 */
#include "support/TestDatabase.h"

#include "platform/db/Error.h"

#include <QDir>
#include <QFile>
#include <QThread>
#include <atomic>
#include <stdexcept>
#include <unistd.h>

using platform::db::Connection;
using platform::db::ConnectionSettings;
using platform::db::DbError;

namespace testsupport {

namespace {

// Shared by every TestDatabase of the process, so two databases made in one process never get the
// same name.
std::atomic<int> databaseCounter{0};

std::unique_ptr<Connection> superuserConnection(const QString& database)
{
    auto connection = std::make_unique<Connection>();
    connection->open(ConnectionSettings::driver(clusterSocketDir(), database, QStringLiteral("postgres"), QString()));
    return connection;
}

// Wraps an identifier in double quotes and doubles any quote inside it: a"b becomes "a""b".
std::string quoted(const QString& identifier)
{
    return '"' + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toStdString() + '"';
}

void createFromTemplate(Connection& postgres, const QString& name, const QString& templateName)
{
    const std::string create = "create database " + quoted(name) + " template " + quoted(templateName);
    // Up to 51 attempts 100 ms apart, about five seconds in all; any other SQL state is rethrown
    // at once.
    for (int attempt = 0;; ++attempt) {
        try {
            postgres.exec(create);
            return;
        } catch (const DbError& e) {
            // 55006: somebody else is connected to the template for a moment; wait and retry.
            if (e.sqlState() != QLatin1String("55006") || attempt >= 50)
                throw;
            QThread::msleep(100);
        }
    }
}

} // namespace

// Read on every call; an unset or empty variable throws with the steps that set up the cluster.
QString clusterSocketDir()
{
    const QByteArray dir = qgetenv("VELTRO_PGHOST");
    if (dir.isEmpty())
        throw std::runtime_error(
            "VELTRO_PGHOST is not set: it must name the socket directory of the throwaway test cluster "
            "(scripts/test.sh sets it; by hand: scripts/pg.sh start DIR, scripts/db-init.sh DIR veltro_template, "
            "scripts/db-init.sh DIR veltro_demo demo, VELTRO_PGHOST=DIR/socket ctest)");
    return QString::fromLocal8Bit(dir);
}

TestDatabase::TestDatabase(Content content)
{
    const QString templateName = content == Content::Demo ? QStringLiteral("veltro_demo") : QStringLiteral("veltro_template");
    // The pid plus a per-process count: the second database made by pid 4321 is vt_4321_2.
    name_ = QStringLiteral("vt_%1_%2").arg(::getpid()).arg(++databaseCounter);
    auto postgres = superuserConnection(QStringLiteral("postgres"));
    const platform::db::Result found =
        postgres->exec("select 1 from pg_database where datname = $1", {platform::db::Value(templateName)});
    // Checked first so the error can name the command that loads the missing template.
    if (found.empty())
        throw std::runtime_error("The template database " + templateName.toStdString() + " does not exist in the cluster at "
                                 + clusterSocketDir().toStdString() + ": load it with scripts/db-init.sh CLUSTER_DIR "
                                 + templateName.toStdString() + (content == Content::Demo ? " demo" : ""));
    // A database of this name left by a crashed run of a process with the same pid.
    postgres->exec("drop database if exists " + quoted(name_) + " with (force)");
    createFromTemplate(*postgres, name_, templateName);
}

TestDatabase::~TestDatabase()
{
    // The admin session is connected to this database, so it is closed before the drop.
    admin_.reset();
    if (!serviceFile_.isEmpty())
        QFile::remove(serviceFile_);
    // A failed drop must not escape the destructor, so it is only reported on stderr.
    try {
        superuserConnection(QStringLiteral("postgres"))->exec("drop database if exists " + quoted(name_) + " with (force)");
    } catch (const std::exception& e) {
        fprintf(stderr, "warning: could not drop test database %s: %s\n", qPrintable(name_), e.what());
    }
}

ConnectionSettings TestDatabase::settings(const QString& user, const QString& password) const
{
    return ConnectionSettings::driver(clusterSocketDir(), name_, user, password);
}

void TestDatabase::installService(const QString& service) const
{
    // The path is made on the first call and reused, so later calls rewrite the same file.
    if (serviceFile_.isEmpty())
        serviceFile_ = QDir::temp().filePath(QStringLiteral("veltro_pg_service_%1.conf").arg(name_));
    QFile file(serviceFile_);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error("cannot write the service file " + serviceFile_.toStdString());
    file.write(QStringLiteral("[%1]\nhost=%2\nport=5432\ndbname=%3\n").arg(service, clusterSocketDir(), name_).toUtf8());
    file.close();
    // Points libpq at this file for the rest of the process, so a connection naming the service
    // reaches this database.
    qputenv("PGSERVICEFILE", QFile::encodeName(serviceFile_));
}

Connection& TestDatabase::adminConnection() const
{
    // Opened on first use, and opened again whenever it is no longer open.
    if (!admin_ || !admin_->isOpen())
        admin_ = superuserConnection(name_);
    return *admin_;
}

void TestDatabase::admin(const QString& sql) const
{
    adminConnection().exec(sql.toStdString());
}

void TestDatabase::adminTables(const QString& sql) const
{
    // The superuser owns the tables made here; the grants let any role read and write them and use
    // their sequences.
    admin(sql + QStringLiteral(
                    ";\ngrant select, insert, update, delete, truncate on all tables in schema public to public;"
                    "\ngrant usage, select, update on all sequences in schema public to public;"));
}

QString TestDatabase::adminScalar(const QString& sql) const
{
    const platform::db::Result r = adminConnection().exec(sql.toStdString());
    // The marker text <no row> stands for an empty result, and a SQL null gives an empty QString.
    if (r.empty() || r.columns() == 0)
        return QStringLiteral("<no row>");
    const char* text = r.text(0, 0);
    return text ? QString::fromUtf8(text, r.length(0, 0)) : QString();
}

// A fatal failure here ends SetUp, and gtest then skips the test body.
void DbTest::SetUp()
{
    try {
        db = std::make_unique<TestDatabase>(content());
        conn = std::make_unique<Connection>();
        conn->open(db->settings());
    } catch (const platform::Error& e) {
        FAIL() << "test database: " << e.message().toStdString();
    } catch (const std::exception& e) {
        FAIL() << "test database: " << e.what();
    }
}

void DbTest::TearDown()
{
    // The test's connection is closed before its database is dropped.
    conn.reset();
    db.reset();
}

} // namespace testsupport

// The one database connection: settings in the driver or data-source form, opened over libpq.
#pragma once

#include "platform/db/Error.h"
#include "platform/db/Result.h"
#include "platform/db/Value.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::db {

// What a connection string says. The driver form names a server and a database; the
// data-source form names a data source (a libpq connection service).
// How long a statement waits for a lock another workstation holds before it is refused.
inline constexpr int kLockTimeoutSeconds = 15;

struct ConnectionSettings {
    enum class Form { Driver, DataSource };
    Form form = Form::DataSource;
    QString server;       // driver form: host name, address or socket directory
    QString database;     // driver form
    QString dataSource;   // data-source form
    QString user;
    QString password;

    static ConnectionSettings driver(const QString& server, const QString& database,
                                     const QString& user, const QString& password);
    static ConnectionSettings dataSourceName(const QString& name, const QString& user, const QString& password);

    // The connection-string text exactly as the login builds it (see LoginWindow): values inserted
    // as typed, without quoting.
    QString render() const;
    // Reads a connection string of either form back: KEY=VALUE pairs split on ';', keys
    // case-insensitive, a value in {braces} may hold ';'. Unknown options are ignored.
    static ConnectionSettings parse(const QString& text);

    // The libpq connection parameters (conninfo text, every value quoted by libpq's rules;
    // empty values left out so libpq or the service file supplies them). Driver form: host,
    // port 5432, dbname, sslmode=allow; data-source form: service. Both add user, password,
    // client_encoding UTF8, DateStyle "ISO, DMY" and the lock timeout.
    std::string conninfo() const;
};

// One statement with libpq's $1..$n placeholders and the values bound to them.
struct Statement {
    std::string sql;
    std::vector<Value> values;
};

class UnitOfWork;

// A change notice another workstation's commit sent (see Listener.h).
struct Notice {
    QString channel;
    QString payload;
    int backendPid = 0; // the server process of the connection that sent it
};

// Told by the connection what happens to its listening; called inside a round trip, so it must
// not run statements itself (it schedules what it does).
class ConnectionObserver {
public:
    virtual ~ConnectionObserver() = default;
    virtual void noticesArrived() = 0;     // notices wait in takeNotices()
    virtual void connectionOpened() = 0;   // opened (again): a new socket, notices missed meanwhile
    virtual void connectionClosed() = 0;   // its socket is about to close
    virtual void connectionGone() = 0;     // the connection is being destroyed
};

// One libpq connection. Every statement travels with bound values; a round trip carries one
// statement (exec) or several (pipeline, and the unit of work).
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens with these settings; throws DbError when the server refuses.
    void open(const ConnectionSettings& settings);
    void close();
    bool isOpen() const;
    const ConnectionSettings& settings() const { return settings_; }

    // Runs one statement with `$1..$n` placeholders and the given values in one round trip,
    // committed by itself. With no values the text may hold several statements (sent in one
    // call). Throws DbError; throws Error while a unit of work has its transaction open (a
    // statement joins a transaction only by running on its unit of work).
    Result exec(const std::string& sql, const std::vector<Value>& values = {});
    // Several statements in one round trip (libpq's pipeline mode), run as one implicit
    // transaction: the first that fails throws DbError and none of them stays.
    std::vector<Result> pipeline(const std::vector<Statement>& statements);

    // Listening for the other workstations' change notices on this very connection: the LISTEN
    // rides the next round trip made outside a transaction (none is added for it), and again after
    // each time the connection is opened.
    void listen();
    bool listenRequested() const;
    // Whether the server listens for this connection (the LISTEN has gone out since it opened).
    bool listening() const;
    // The socket to watch for notices between round trips (-1 when closed).
    int socket() const;
    // This connection's server process (notices it sent itself carry it).
    int backendPid() const;
    // Reads what the server has sent since the last round trip without waiting, and hands over the
    // notices that arrived (also those read in passing during round trips). A connection found
    // ended meanwhile is marked lost (opened again before its next round trip, or by reopenIfLost).
    std::vector<Notice> takeNotices();
    // Whether the server has ended the connection (known so far).
    bool lost() const;
    // Opens a lost connection again now (outside a unit of work); throws DbError when it cannot.
    void reopenIfLost();
    void setObserver(ConnectionObserver* observer);

    // Round trips this connection has made (for tests and benchmarks).
    std::uint64_t roundTrips() const { return roundTrips_; }
    // Whether a unit of work has begun its transaction on the server.
    bool inTransaction() const;
    // Whether a unit of work is in progress (begun or not).
    bool inWork() const;

private:
    friend class UnitOfWork;
    struct Impl;
    // Sends the statements in one round trip and reads every result; throws DbError for the
    // first that failed (after reading them all, so the connection is ready again).
    std::vector<Result> send(const std::vector<Statement>& statements);
    // The same, telling instead of throwing which statement failed: the results of those before it.
    struct Sent {
        std::vector<Result> results;
        std::optional<DbError> failure;
        std::size_t failedAt = 0;
    };
    Sent sendAll(const std::vector<Statement>& statements);
    Sent sendStatements(const std::vector<Statement>& statements);
    // Before a round trip outside a transaction: a connection the server has closed since the
    // last one (backend ended, server restarted) is opened again with the same settings.
    void reconnectIfLost();
    void refuseInsideWork(const std::string& sql) const;
    // After a round trip: the notices libpq read in passing are kept, and the observer told.
    void collectNotices();
    void opened();

    std::unique_ptr<Impl> d_;
    ConnectionSettings settings_;
    std::uint64_t roundTrips_ = 0;
};

} // namespace platform::db

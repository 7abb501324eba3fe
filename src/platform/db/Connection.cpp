#include "platform/db/Connection.h"

#include "platform/db/ConnectionImpl.h"
#include "platform/db/Error.h"
#include "platform/db/Families.h"

#include <libpq-fe.h>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <utility>
#include <deque>
#include <poll.h>

namespace platform::db {

namespace {

QStringList displayValues(const std::vector<Value>& values)
{
    QStringList out;
    out.reserve(qsizetype(values.size()));
    for (const Value& v : values)
        out << v.toDisplay();
    return out;
}

// libpq's own message of a failed connection, without the severity prefix and the
// "connection to server ... failed:" framing kept only up to the server's words.
QString connectionMessage(const char* what)
{
    QString text = QString::fromUtf8(what).trimmed();
    const QString fatal = QStringLiteral("FATAL:");
    const int at = int(text.indexOf(fatal));
    if (at >= 0) {
        const QString head = text.left(at);
        text = head + text.mid(at + fatal.size()).trimmed();
    }
    const int lineEnd = int(text.indexOf(QLatin1Char('\n')));
    if (lineEnd > 0)
        text = text.left(lineEnd).trimmed();
    return text.isEmpty() ? QStringLiteral("Нет подключения к базе данных") : text;
}

// A failed connection's message in the verbose form ("FATAL:  28P01: password authentication
// failed ...\nLOCATION: ..."): the server's SQLSTATE, or 08001 when the server gave none (not
// reached), and the message without the code.
std::pair<QString, QString> connectionRefusal(const char* what)
{
    static const QRegularExpression coded(QStringLiteral(":\\s+((?=[0-9A-Z]{0,4}[0-9])[0-9A-Z]{5}):\\s+"));
    QString text = QString::fromUtf8(what);
    QString state = QStringLiteral("08001");
    if (const QRegularExpressionMatch match = coded.match(text); match.hasMatch()) {
        state = match.captured(1);
        text.remove(match.capturedStart(1), match.capturedLength(1) + 1);
    }
    return {state, connectionMessage(text.toUtf8().constData())};
}

QString field(const PGresult* r, int code)
{
    const char* v = PQresultErrorField(r, code);
    return v ? QString::fromUtf8(v) : QString();
}

// The text parameters of one statement as libpq wants them.
struct Wire {
    explicit Wire(const std::vector<Value>& values)
    {
        texts.reserve(values.size());
        for (const Value& v : values)
            texts.push_back(v.toWire());
        for (const auto& t : texts)
            pointers.push_back(t ? t->c_str() : nullptr);
    }
    Wire(const Wire&) = delete;
    Wire& operator=(const Wire&) = delete;
    int count() const { return int(pointers.size()); }
    const char* const* data() const { return pointers.empty() ? nullptr : pointers.data(); }
    std::vector<std::optional<std::string>> texts;
    std::vector<const char*> pointers;
};

// Notices are not shown anywhere ("table does not exist, skipping"); a message the server sends
// to an idle connection before ending it (FATAL: terminating connection ...) marks it lost.
void receiveNotice(void* lost, const PGresult* message)
{
    const char* severity = PQresultErrorField(message, PG_DIAG_SEVERITY_NONLOCALIZED);
    if (severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0))
        *static_cast<bool*>(lost) = true;
}

// A refusal after which the server closes the connection (FATAL: terminating connection ...).
bool endsConnection(const PGresult* result)
{
    const char* severity = result ? PQresultErrorField(result, PG_DIAG_SEVERITY_NONLOCALIZED) : nullptr;
    return severity && (std::strcmp(severity, "FATAL") == 0 || std::strcmp(severity, "PANIC") == 0);
}

const std::string kListen = std::string("listen ") + kChangesChannel;

} // namespace

Statement changeNotice(const QStringList& families)
{
    return Statement{"select pg_notify($1, $2)", {Value(QString::fromLatin1(kChangesChannel)), Value(changePayload(families))}};
}

DbError errorOf(const PGresult* result, PGconn* conn, const Statement& statement)
{
    const QString sql = QString::fromStdString(statement.sql);
    const QStringList values = displayValues(statement.values);
    QString primary = result ? field(result, PG_DIAG_MESSAGE_PRIMARY) : QString();
    QString state = result ? field(result, PG_DIAG_SQLSTATE) : QString();
    const QString detail = result ? field(result, PG_DIAG_MESSAGE_DETAIL) : QString();
    if (primary.isEmpty())
        primary = connectionMessage(conn ? PQerrorMessage(conn) : "");
    if (state.isEmpty() && conn && PQstatus(conn) == CONNECTION_BAD)
        state = QStringLiteral("08006"); // the connection is gone
    return DbError(primary, state, sql, values, detail);
}

Connection::Connection() : d_(std::make_unique<Impl>()) {}

Connection::~Connection()
{
    if (ConnectionObserver* observer = std::exchange(d_->observer, nullptr))
        observer->connectionGone();
    close();
}

void Connection::open(const ConnectionSettings& settings)
{
    close();
    settings_ = settings;
    // Connected step by step so that the server's refusal arrives in the verbose form, with its
    // SQLSTATE: a wrong name or password (28P01, 28000) is told apart from a server not reached.
    PGconn* conn = PQconnectStart(settings.conninfo().c_str());
    if (!conn)
        throw DbError(QStringLiteral("Нет памяти для подключения к базе данных"), QStringLiteral("08001"));
    PQsetErrorVerbosity(conn, PQERRORS_VERBOSE);
    PostgresPollingStatusType polling = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && polling != PGRES_POLLING_OK && polling != PGRES_POLLING_FAILED) {
        pollfd wait{PQsocket(conn), short(polling == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (wait.fd >= 0 && ::poll(&wait, 1, -1) < 0 && errno != EINTR)
            break;
        polling = PQconnectPoll(conn);
    }
    if (PQstatus(conn) != CONNECTION_OK) {
        auto [state, message] = connectionRefusal(PQerrorMessage(conn));
        // The server asked for a password and none was given: refused as a wrong password is.
        if (state == QLatin1String("08001") && PQconnectionNeedsPassword(conn))
            state = QStringLiteral("28P01");
        PQfinish(conn);
        throw DbError(message, state);
    }
    PQsetErrorVerbosity(conn, PQERRORS_DEFAULT);
    d_->conn = conn;
    d_->lost = false;
    PQsetNoticeReceiver(conn, receiveNotice, &d_->lost);
    ++roundTrips_; // the start-up exchange, counted as one (authentication adds its own)
    opened();
}

void Connection::opened()
{
    d_->notices.clear();
    d_->listenPending = d_->listenWanted;
    if (d_->observer)
        d_->observer->connectionOpened();
}

void Connection::listen()
{
    if (d_->listenWanted)
        return;
    d_->listenWanted = true;
    d_->listenPending = true;
}

bool Connection::listenRequested() const
{
    return d_->listenWanted;
}

bool Connection::listening() const
{
    return d_->listenWanted && !d_->listenPending && isOpen() && !d_->lost;
}

int Connection::socket() const
{
    return d_->conn ? PQsocket(d_->conn) : -1;
}

int Connection::backendPid() const
{
    return d_->conn ? PQbackendPID(d_->conn) : 0;
}

bool Connection::lost() const
{
    return !d_->conn || d_->lost || PQstatus(d_->conn) != CONNECTION_OK;
}

void Connection::setObserver(ConnectionObserver* observer)
{
    d_->observer = observer;
}

void Connection::collectNotices()
{
    if (!d_->conn || !d_->listenWanted)
        return;
    bool any = false;
    while (PGnotify* n = PQnotifies(d_->conn)) {
        d_->notices.push_back({QString::fromUtf8(n->relname), QString::fromUtf8(n->extra), n->be_pid});
        PQfreemem(n);
        any = true;
    }
    if (any && d_->observer)
        d_->observer->noticesArrived();
}

std::vector<Notice> Connection::takeNotices()
{
    if (d_->conn && PQpipelineStatus(d_->conn) == PQ_PIPELINE_OFF) {
        if (PQconsumeInput(d_->conn) != 1)
            d_->lost = true;
        else
            PQisBusy(d_->conn); // parses what came: notices, and a farewell for the notice receiver
        if (PQstatus(d_->conn) != CONNECTION_OK)
            d_->lost = true;
        while (PGnotify* n = PQnotifies(d_->conn)) {
            d_->notices.push_back({QString::fromUtf8(n->relname), QString::fromUtf8(n->extra), n->be_pid});
            PQfreemem(n);
        }
    }
    return std::exchange(d_->notices, {});
}

void Connection::reopenIfLost()
{
    if (d_->work.depth > 0)
        return;
    reconnectIfLost();
}

void Connection::close()
{
    d_->work = {};
    if (d_->conn && d_->observer)
        d_->observer->connectionClosed();
    if (d_->conn) {
        PQfinish(d_->conn);
        d_->conn = nullptr;
    }
}

bool Connection::isOpen() const
{
    return d_->conn && PQstatus(d_->conn) == CONNECTION_OK;
}

bool Connection::inTransaction() const
{
    return d_->work.begun;
}

bool Connection::inWork() const
{
    return d_->work.depth > 0;
}

void Connection::refuseInsideWork(const std::string& sql) const
{
    if (d_->work.begun)
        throw Error(QStringLiteral("Запрос вне открытой операции с базой данных: %1").arg(QString::fromStdString(sql)));
}

void Connection::reconnectIfLost()
{
    if (!d_->conn)
        throw DbError(QStringLiteral("Нет подключения к базе данных"), QStringLiteral("08003"));
    if (d_->work.begun)
        return; // a transaction in progress cannot move to another connection
    // Reads what the server may have said since the last round trip: a terminated backend
    // leaves its farewell and a closed socket behind. A healthy idle socket has nothing to read.
    pollfd socket{PQsocket(d_->conn), POLLIN, 0};
    if (socket.fd >= 0 && ::poll(&socket, 1, 0) > 0 && PQconsumeInput(d_->conn) == 1)
        PQisBusy(d_->conn); // hands a farewell to the notice receiver
    // A round trip the server broke off may leave libpq in pipeline mode with answers it will
    // never get: such a connection is opened again too.
    if (PQstatus(d_->conn) == CONNECTION_OK && !d_->lost && PQpipelineStatus(d_->conn) == PQ_PIPELINE_OFF)
        return;
    PQreset(d_->conn);
    ++roundTrips_;
    d_->lost = false;
    if (PQstatus(d_->conn) != CONNECTION_OK)
        throw DbError(connectionMessage(PQerrorMessage(d_->conn)), QStringLiteral("08006"));
    opened();
}

Result Connection::exec(const std::string& sql, const std::vector<Value>& values)
{
    refuseInsideWork(sql);
    reconnectIfLost();
    const Statement statement{sql, values};
    // A statement that writes tells the other workstations in its own implicit transaction; the
    // LISTEN still to go rides along. Neither adds a round trip.
    const QStringList written = writtenFamilies(QString::fromStdString(sql));
    const bool listenNow = d_->listenPending;
    if (!values.empty() && (listenNow || !written.isEmpty())) {
        std::vector<Statement> statements{statement};
        if (!written.isEmpty())
            statements.push_back(changeNotice(written));
        return send(statements).front();
    }
    PGresult* raw = nullptr;
    if (values.empty()) {
        std::string text;
        if (listenNow)
            text += kListen + "; ";
        if (!written.isEmpty()) // family names: identifiers only, nothing typed by a user
            text += std::string("select pg_notify('") + kChangesChannel + "', '" + changePayload(written).toStdString() + "'); ";
        raw = PQexec(d_->conn, text.empty() ? sql.c_str() : (text + sql).c_str());
    } else {
        const Wire wire(values);
        raw = PQexecParams(d_->conn, sql.c_str(), wire.count(), nullptr, wire.data(), nullptr, nullptr, 0);
    }
    ++roundTrips_;
    Result result(raw);
    const ExecStatusType status = raw ? PQresultStatus(raw) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        if (!raw || endsConnection(raw))
            d_->lost = true; // opened again before the next round trip
        collectNotices();
        throw errorOf(raw, d_->conn, statement);
    }
    if (values.empty() && listenNow)
        d_->listenPending = false;
    collectNotices();
    return result;
}

std::vector<Result> Connection::pipeline(const std::vector<Statement>& statements)
{
    if (!statements.empty())
        refuseInsideWork(statements.front().sql);
    return send(statements);
}

std::vector<Result> Connection::send(const std::vector<Statement>& statements)
{
    Sent sent = sendAll(statements);
    if (sent.failure)
        throw *sent.failure;
    return std::move(sent.results);
}

Connection::Sent Connection::sendAll(const std::vector<Statement>& given)
{
    reconnectIfLost();
    // The LISTEN still to go rides a round trip outside a transaction (not one that begins or
    // ends one, where a rollback would take it back).
    const bool listenNow = d_->listenPending && !d_->work.begun && !given.empty() && given.front().sql != "begin"
        && given.front().sql != "rollback";
    std::vector<Statement> withListen;
    if (listenNow) {
        withListen.reserve(given.size() + 1);
        withListen.push_back(Statement{kListen, {}});
        withListen.insert(withListen.end(), given.begin(), given.end());
    }
    const std::vector<Statement>& statements = listenNow ? withListen : given;
    Sent outcome = sendStatements(statements);
    if (listenNow) {
        if (!outcome.results.empty())
            outcome.results.erase(outcome.results.begin());
        if (!outcome.failure)
            d_->listenPending = false;
        else if (outcome.failedAt > 0)
            --outcome.failedAt;
    }
    collectNotices();
    return outcome;
}

Connection::Sent Connection::sendStatements(const std::vector<Statement>& statements)
{
    Sent outcome;
    std::vector<Result>& results = outcome.results;
    if (statements.empty())
        return outcome;
    PGconn* conn = d_->conn;
    // Every value is put into its wire form before anything is sent: a value that cannot travel
    // refuses the whole round trip while the connection is still as it was.
    std::deque<Wire> wires; // each stays where it was made: its pointers point into itself
    for (const Statement& s : statements)
        wires.emplace_back(s.values);
    if (PQenterPipelineMode(conn) != 1) {
        d_->lost = true;
        throw errorOf(nullptr, conn, statements.front());
    }
    ++roundTrips_;
    bool sent = true;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const Statement& s = statements[i];
        const Wire& wire = wires[i];
        if (PQsendQueryParams(conn, s.sql.c_str(), wire.count(), nullptr, wire.data(), nullptr, nullptr, 0) != 1) {
            sent = false;
            break;
        }
    }
    if (!sent || PQpipelineSync(conn) != 1) {
        const DbError error = errorOf(nullptr, conn, statements.front());
        if (PQexitPipelineMode(conn) != 1)
            d_->lost = true;
        throw error;
    }

    // One result (and then a null) per statement, then the sync.
    std::optional<DbError>& failure = outcome.failure;
    results.reserve(statements.size());
    for (const Statement& s : statements) {
        PGresult* raw = PQgetResult(conn);
        if (!raw) { // the connection broke before this statement's answer
            d_->lost = true;
            if (!failure) {
                failure = errorOf(nullptr, conn, s);
                outcome.failedAt = results.size();
            }
            break;
        }
        Result result(raw);
        while (PGresult* extra = PQgetResult(conn)) // a statement's answer ends with a null
            PQclear(extra);
        const ExecStatusType status = PQresultStatus(raw);
        if (status == PGRES_FATAL_ERROR && endsConnection(raw))
            d_->lost = true; // the server has closed it: the answers after this one never come
        if (status == PGRES_FATAL_ERROR && !failure) {
            failure = errorOf(raw, conn, s);
            outcome.failedAt = results.size();
        }
        results.push_back(std::move(result));
    }
    if (PQstatus(conn) == CONNECTION_OK) {
        while (PGresult* sync = PQgetResult(conn)) {
            const bool done = PQresultStatus(sync) == PGRES_PIPELINE_SYNC;
            PQclear(sync);
            if (done)
                break;
        }
    }
    // Still busy (answers missing): opened again before the next round trip.
    if (PQexitPipelineMode(conn) != 1)
        d_->lost = true;
    return outcome;
}

} // namespace platform::db

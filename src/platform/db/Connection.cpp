#include "platform/db/Connection.h"

#include "platform/db/ConnectionImpl.h"
#include "platform/db/Error.h"

#include <libpq-fe.h>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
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

} // namespace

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
}

void Connection::close()
{
    d_->work = {};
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
}

Result Connection::exec(const std::string& sql, const std::vector<Value>& values)
{
    refuseInsideWork(sql);
    reconnectIfLost();
    const Statement statement{sql, values};
    PGresult* raw = nullptr;
    if (values.empty()) {
        raw = PQexec(d_->conn, sql.c_str());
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
        throw errorOf(raw, d_->conn, statement);
    }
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

Connection::Sent Connection::sendAll(const std::vector<Statement>& statements)
{
    reconnectIfLost();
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

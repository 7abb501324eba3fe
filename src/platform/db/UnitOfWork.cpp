#include "platform/db/UnitOfWork.h"

#include "platform/db/ConnectionImpl.h"
#include "platform/db/Dataset.h"
#include "platform/db/Families.h"
#include "platform/db/SqlParams.h"

#include <QHash>
#include <QThread>
#include <atomic>
#include <random>

namespace platform::db {

namespace {

std::atomic<std::uint64_t> g_retries{0};

Statement plain(const char* sql)
{
    return Statement{sql, {}};
}

} // namespace

Statement bind(const QString& sql, const Params& params)
{
    const NumberedSql numbered = numberParameters(sql);
    QHash<QString, Value> byName;
    for (const auto& [name, value] : params) {
        const QString key = name.toLower();
        if (!numbered.names.contains(key))
            throw Error(QStringLiteral("Параметр «%1» не найден в запросе").arg(name));
        byName.insert(key, value);
    }
    Statement statement{numbered.text, {}};
    statement.values.reserve(std::size_t(numbered.names.size()));
    for (const QString& name : numbered.names)
        statement.values.push_back(byName.value(name));
    return statement;
}

UnitOfWork::UnitOfWork(Connection& connection) : connection_(connection)
{
    WorkState& w = connection_.d_->work;
    if (w.failed)
        throw Error(QStringLiteral("Операция с базой данных не завершена после ошибки"));
    level_ = ++w.depth;
    if (level_ > 1) {
        savepoint_ = QStringLiteral("work_%1").arg(++w.savepoints);
        queueMark_ = w.queue.size();
        sendsAtStart_ = w.sends;
        w.queue.push_back({plain(qPrintable(QStringLiteral("savepoint ") + savepoint_)), nullptr});
    }
}

UnitOfWork::~UnitOfWork()
{
    if (!committed_)
        rollback();
    WorkState& w = connection_.d_->work;
    --w.depth;
    if (w.depth == 0)
        w = {};
}

QueuedStatement& UnitOfWork::queue(const Statement& statement)
{
    if (committed_)
        throw Error(QStringLiteral("Операция с базой данных уже завершена"));
    WorkState& w = connection_.d_->work;
    for (const QString& family : writtenFamilies(QString::fromStdString(statement.sql)))
        if (!w.written.contains(family))
            w.written.push_back(family);
    w.queue.push_back({statement, nullptr});
    return w.queue.back();
}

std::shared_ptr<const Result> UnitOfWork::query(const QString& sql, const Params& params)
{
    QueuedStatement& queued = queue(bind(sql, params));
    queued.slot = std::make_shared<Result>();
    return queued.slot;
}

void UnitOfWork::exec(const QString& sql, const Params& params)
{
    queue(bind(sql, params));
}

void UnitOfWork::reopen(Dataset& dataset, bool keepRow, bool keepSort)
{
    connection_.d_->work.reopens.push_back({&dataset, dataset.statement(), keepRow, keepSort});
}

void UnitOfWork::reopen(const Reopens& lists)
{
    for (const Reopen& r : lists)
        reopen(*r.dataset, r.keepRow, r.keepSort);
}

void UnitOfWork::send()
{
    roundTrip(false);
}

void UnitOfWork::commit()
{
    if (level_ > 1) {
        queue(plain(qPrintable(QStringLiteral("release savepoint ") + savepoint_)));
        committed_ = true;
        return;
    }
    roundTrip(true);
    committed_ = true;
}

void UnitOfWork::roundTrip(bool commits)
{
    WorkState& w = connection_.d_->work;
    if (w.failed)
        throw Error(QStringLiteral("Операция с базой данных не завершена после ошибки"));
    // Begin (when not yet), the queued statements, and when committing: commit, then the
    // lists to show next.
    std::vector<QueuedStatement> batch;
    batch.swap(w.queue);
    std::vector<QueuedReopen> reopens;
    if (commits)
        reopens.swap(w.reopens);
    ++w.sends;
    const bool begins = !w.begun && (!commits || !batch.empty());
    std::vector<Statement> statements;
    statements.reserve(batch.size() + reopens.size() + 2);
    if (begins)
        statements.push_back(plain("begin"));
    for (const QueuedStatement& q : batch)
        statements.push_back(q.statement);
    if (commits && (w.begun || begins)) {
        // The other workstations hear of the change when it commits, and only then.
        if (!w.written.isEmpty()) {
            QStringList families = w.written;
            families.sort();
            statements.push_back(changeNotice(families));
        }
        statements.push_back(plain("commit"));
    }
    const std::size_t firstReopen = statements.size();
    for (const QueuedReopen& r : reopens)
        statements.push_back(r.statement);
    Connection::Sent sent;
    try {
        // A transaction that begins here begins on a connection opened again when the server has
        // ended the one before (a transaction already begun cannot move to another).
        if (begins)
            connection_.reconnectIfLost();
        w.begun = w.begun || begins;
        sent = connection_.sendAll(statements);
    } catch (...) {
        w.failed = true;
        throw;
    }
    // A list that could not be read again after the commit does not undo the action: the work is
    // done and the list is read once more by itself.
    const bool committedAnyway = commits && sent.failure && sent.failedAt >= firstReopen;
    if (sent.failure && !committedAnyway) {
        w.failed = true;
        throw *sent.failure;
    }
    std::vector<Result>& results = sent.results;
    if (commits)
        w.begun = false;
    const std::size_t offset = begins ? 1 : 0;
    for (std::size_t i = 0; i < batch.size(); ++i)
        if (batch[i].slot)
            *batch[i].slot = results[i + offset];
    for (std::size_t i = 0; i < reopens.size(); ++i) {
        const QueuedReopen& r = reopens[i];
        if (firstReopen + i < results.size() && !(committedAnyway && firstReopen + i >= sent.failedAt)) {
            r.dataset->reopenWith(results[firstReopen + i], r.keepRow, r.keepSort);
        } else {
            const Statement again = r.dataset->statement();
            r.dataset->reopenWith(connection_.exec(again.sql, again.values), r.keepRow, r.keepSort);
        }
    }
}

void UnitOfWork::rollback() noexcept
{
    WorkState& w = connection_.d_->work;
    try {
        if (level_ > 1) {
            if (w.sends == sendsAtStart_) {
                // Nothing of this savepoint has reached the server yet: drop it.
                w.queue.resize(queueMark_);
                return;
            }
            w.queue.clear();
            const QString back = QStringLiteral("rollback to savepoint ") + savepoint_;
            connection_.send({plain(qPrintable(back))});
            w.failed = false; // the outer work goes on from its state before the savepoint
            return;
        }
        w.queue.clear();
        w.reopens.clear();
        if (w.begun) {
            w.begun = false;
            connection_.send({plain("rollback")});
        }
    } catch (...) {
        // Outermost: a broken connection has ended the transaction on the server by itself.
        // Nested: the outer work stays failed and rolls back as a whole.
        if (level_ == 1)
            w.begun = false;
    }
}

bool isRetryable(const DbError& error)
{
    return error.sqlState() == QLatin1String("40P01") || error.sqlState() == QLatin1String("40001");
}

void pauseBeforeRetry(int attempt)
{
    ++g_retries;
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> ms(5, 20 * attempt);
    QThread::msleep(ulong(ms(random)));
}

std::uint64_t retriesMade()
{
    return g_retries.load();
}

} // namespace platform::db

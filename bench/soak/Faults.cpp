// The faults: at random moments a workstation's server process is ended, a running statement is
// cancelled, or hot rows are held locked longer than the lock timeout, so that the workstations
// waiting for them are refused and go on.
#include "Soak.h"

#include "platform/db/Error.h"
#include "platform/db/Result.h"

#include <QStringList>
#include <QThread>
#include <thread>

namespace soak {

using platform::db::Connection;
using platform::db::Statement;
using platform::db::Value;

namespace {

constexpr const char* kTerminate = "select pg_terminate_backend($1) as ended";
constexpr const char* kCancel = "select pg_cancel_backend($1) as cancelled";
// A workstation's backend in the middle of something: a running statement first, then one inside
// a transaction.
constexpr const char* kBusyBackend = R"sql(select pid from pg_stat_activity
where pid = any($1::int[]) and state in ('active', 'idle in transaction')
order by state = 'active' desc, random() limit 1)sql";

// What the lock holder takes, each in one implicit transaction with a sleep after it.
struct Hold {
    const char* kind;
    const char* lock;
};
const Hold kHolds[] = {
    {"удержание блокировки: складские строки материала",
     R"sql(select s.id from stk_stocks.stock s where s.id_ii = (select so.id_gds from stk_stocks.spec_out so
           where not so.accept order by so.id limit 1) order by s.id for update)sql"},
    {"удержание блокировки: складские строки сырья",
     R"sql(select s.id from stk_stocks.stock s where s.id_stock = 5 and s.id_ii in (1, 2, 3, 4) order by s.id for update)sql"},
    {"удержание блокировки: строки заказов",
     R"sql(select a.id from mnf_app.app_spec a where a.state in (0, 1, 2) order by a.state, a.id limit 6 for update)sql"},
    {"удержание блокировки: строки отгрузки",
     R"sql(select so.id from stk_stocks.spec_out so where not so.accept order by so.id limit 4 for update)sql"},
};

QString pidArray(const Backends& backends)
{
    QStringList pids;
    for (const auto& pid : backends.pids)
        if (const int p = pid.load(); p > 0)
            pids << QString::number(p);
    return QLatin1Char('{') + pids.join(QLatin1Char(',')) + QLatin1Char('}');
}

} // namespace

void runFaults(const Options& options, std::uint64_t seed, const std::atomic<bool>& stop, Figures& figures,
               Backends& backends)
{
    std::mt19937_64 random(seed);
    auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const int lockTimeout = options.lockTimeoutSeconds > 0 ? options.lockTimeoutSeconds : platform::db::kLockTimeoutSeconds;

    Connection admin;
    admin.open(adminSettings(options, options.database));
    std::atomic<bool> holding{false};
    std::thread holder;

    while (!stop.load()) {
        QThread::msleep(unsigned(between(200, 1500)));
        if (stop.load())
            break;
        try {
            const int kind = between(1, 100);
            if (kind <= 35) {
                const int pid = backends.pids[std::size_t(between(0, int(backends.pids.size()) - 1))].load();
                if (pid > 0 && admin.exec(kTerminate, {Value(pid)}).boolean(0, "ended"))
                    figures.faults.add("завершён серверный процесс рабочего места");
            } else if (kind <= 70) {
                const platform::db::Result busy = admin.exec(kBusyBackend, {Value(pidArray(backends))});
                if (!busy.empty()) {
                    const bool terminate = between(1, 100) <= 30; // ended in the middle of its transaction
                    const int pid = int(busy.integer(0, "pid"));
                    if (terminate && admin.exec(kTerminate, {Value(pid)}).boolean(0, "ended"))
                        figures.faults.add("завершён серверный процесс посреди операции");
                    else if (!terminate && admin.exec(kCancel, {Value(pid)}).boolean(0, "cancelled"))
                        figures.faults.add("отменён запрос рабочего места");
                }
            } else if (!holding.load()) {
                if (holder.joinable())
                    holder.join();
                holding = true;
                const Hold& hold = kHolds[between(0, int(std::size(kHolds)) - 1)];
                const int seconds = lockTimeout + between(1, 2);
                holder = std::thread([&options, &figures, &holding, hold, seconds] {
                    try {
                        Connection c;
                        c.open(adminSettings(options, options.database));
                        c.pipeline({Statement{hold.lock, {}},
                                    Statement{"select pg_sleep($1)", {Value(QString::number(seconds))}}});
                        figures.faults.add(hold.kind);
                    } catch (const platform::db::DbError& e) {
                        // The holder takes its rows in its own order: it may meet a workstation
                        // the other way round, and the server ends one of the two.
                        if (e.sqlState() == QLatin1String("40P01") || e.sqlState() == QLatin1String("55P03"))
                            figures.faults.add(std::string(hold.kind) + " (взаимоблокировка или ожидание)");
                        else
                            figures.unexpectedError("удержание блокировки", e.message().toStdString());
                    } catch (const platform::Error& e) {
                        figures.unexpectedError("удержание блокировки", e.message().toStdString());
                    }
                    holding = false;
                });
            }
        } catch (const platform::Error& e) {
            figures.unexpectedError("поток сбоев", e.message().toStdString());
        }
    }
    if (holder.joinable())
        holder.join();
}

} // namespace soak

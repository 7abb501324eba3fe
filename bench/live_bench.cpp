// Lists that follow the other workstations: the time from a commit at one workstation to the
// other's list showing the change (median and 99th percentile over N changes, each after the
// lists' 300 ms interval so that none is gathered into another), and the CPU the listening costs
// while nothing changes. Two program connections in one process, on the cluster whose socket
// directory is in VELTRO_PGHOST, database "veltro_demo" (bench/live.sh).
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"
#include "platform/ui/LiveLists.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace db = platform::db;

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int changes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    const QString socket = qEnvironmentVariable("VELTRO_PGHOST");
    if (socket.isEmpty()) {
        std::fprintf(stderr, "VELTRO_PGHOST is not set (run bench/live.sh)\n");
        return 2;
    }
    const auto settings = db::ConnectionSettings::driver(socket, QStringLiteral("veltro_demo"), QStringLiteral("postgres"), QString());
    db::Connection acting;   // the workstation that commits
    db::Connection watching; // the workstation whose list follows
    acting.open(settings);
    watching.open(settings);

    db::Dataset stock(watching);
    stock.setSql(QStringLiteral("select s.*, ii.marka from stk_stocks.stock s, cmn_inventory_items.inventory_items ii "
                                "where s.id_ii = ii.id"));
    auto& lists = platform::ui::LiveLists::instance();
    lists.follow(watching);
    stock.open(); // the listening goes out with the list's first reading
    platform::ui::Grid grid(&stock);
    grid.resize(800, 500);
    grid.show();
    wait(200);

    // Idle: nothing changes; the listening should cost nothing measurable.
    const double idleStart = cpuSeconds();
    wait(5000);
    const double idleCpu = cpuSeconds() - idleStart;

    const qint64 row = acting.exec("select min(id) from stk_stocks.stock").text(0, 0) ? std::atoll(acting.exec("select min(id) from stk_stocks.stock").text(0, 0)) : 0;
    std::vector<double> latencies;
    latencies.reserve(std::size_t(changes));
    QElapsedTimer clock;
    for (int i = 0; i < changes; ++i) {
        wait(platform::ui::LiveLists::kIntervalMs + 20);
        const quint64 before = lists.readings();
        acting.exec("update stk_stocks.stock set count = count + 1 where id = $1", {db::Value(row)});
        clock.start(); // committed
        QEventLoop loop;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&lists, &platform::ui::LiveLists::listsRead, &loop, &QEventLoop::quit);
        guard.start(5000);
        if (lists.readings() == before)
            loop.exec();
        if (lists.readings() == before) {
            std::fprintf(stderr, "change %d not shown within 5 s\n", i + 1);
            return 1;
        }
        latencies.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(latencies.begin(), latencies.end());
    const auto at = [&](double q) { return latencies[std::min(latencies.size() - 1, std::size_t(q * double(latencies.size())))]; };
    std::printf("Lists following another workstation (%d changes, one at a time)\n", changes);
    std::printf("commit -> other list shown: median %.2f ms, p99 %.2f ms, max %.2f ms\n", at(0.5), at(0.99), latencies.back());
    std::printf("CPU while idle and listening: %.3f s over 5 s (%.2f%%)\n", idleCpu, idleCpu / 5.0 * 100.0);
    return 0;
}

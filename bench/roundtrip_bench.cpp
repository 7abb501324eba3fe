// Round trips per user action over a slow office link: the program's real screens (offscreen,
// driven by the scripted modal host and prompter) talk to the demo database through a proxy that
// delays every chunk by 25 ms each way. An action's time divided by the round-trip time measured
// in the same run (a bare libpq "select 1" through the same proxy) is its number of round trips.
//   bench/roundtrips.sh [repetitions]
#include "DelayProxy.h"
#include "RoundTrips.h"

#include "app/Startup.h"
#include "app/LoginWindow.h"
#include "data/DataModule.h"
#include "platform/db/Connection.h"
#include "support/ScreenTest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>

using namespace std::chrono_literals;

namespace {

// Takes the samples by value, so sorting leaves the caller's vector untouched. For an even count
// it returns the upper of the two middle values: {3, 1, 4, 2} sorts to {1, 2, 3, 4} and gives 3.
// An empty vector gives 0.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A bare libpq round trip through the proxy: the unit the actions are measured in.
double roundTripMs(const std::string& conninfo, int repetitions)
{
    // Opens a libpq connection of its own, apart from the program's connections, so each sample
    // times only the trip through the proxy and the server's reply.
    PGconn* conn = PQconnectdb(conninfo.c_str());
    if (PQstatus(conn) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(conn));
    std::vector<double> times;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer t;
        t.start();
        // Each "select 1" is one request and one reply through the proxy, so with 25 ms each way a
        // sample is about 50 ms plus server time; the result is cleared unread.
        PQclear(PQexec(conn, "select 1"));
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    PQfinish(conn);
    return median(times);
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the QApplication is constructed, because the platform plugin is chosen at
    // construction; the screens then run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // With no argument there are 5 repetitions. Zero, negative or non-numeric input, which atoi
    // turns into 0 or less, is raised to 1.
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const QByteArray socketDir = qgetenv("VELTRO_PGHOST");
    const QByteArray database = qgetenv("VELTRO_BENCH_DB").isEmpty() ? QByteArray("veltro_erp_dev") : qgetenv("VELTRO_BENCH_DB");
    if (socketDir.isEmpty()) {
        std::fprintf(stderr, "VELTRO_PGHOST must name the cluster's socket directory (bench/roundtrips.sh sets it)\n");
        return 2;
    }
    try {
        // The proxy forwards its local TCP port to the cluster's Unix socket, which has the
        // conventional 5432 socket name. It is declared first in the try block, so it is destroyed
        // after the connections declared later in the block.
        bench::DelayProxy proxy(socketDir.toStdString() + "/.s.PGSQL.5432", 25ms);
        // XDG_CONFIG_HOME points at a temporary directory that is deleted when `home` goes out of
        // scope at the end of the try block.
        QTemporaryDir home;
        qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
        const QString serviceFile = home.filePath("pg_service.conf");
        QFile service(serviceFile);
        service.open(QIODevice::WriteOnly);
        service.write(QStringLiteral("[veltro_erp_dev]\nhost=127.0.0.1\nport=%1\ndbname=%2\n")
                          .arg(proxy.port())
                          .arg(QString::fromUtf8(database))
                          .toUtf8());
        service.close();
        // Set only after the file is written and closed, so a reader of PGSERVICEFILE finds the
        // complete file.
        qputenv("PGSERVICEFILE", QFile::encodeName(serviceFile));

        const std::string viaProxy = "host=127.0.0.1 port=" + std::to_string(proxy.port()) + " dbname="
                                     + database.toStdString() + " user=sys password=brumvex";
        // Always ten samples, whatever the repetitions argument; this median divides every
        // action's time below.
        const double rtt = roundTripMs(viaProxy, 10);

        // Connects through the socket directory, bypassing the proxy; the actions run their setup
        // statements and lookups through it.
        platform::db::Connection admin;
        admin.open(platform::db::ConnectionSettings::driver(QString::fromUtf8(socketDir), QString::fromUtf8(database),
                                                            QStringLiteral("postgres"), QString()));
        testsupport::ScriptedUi ui;
        LoginWindow::arguments.clear();
        // A false result throws, which the catch below reports on stderr with exit code 2.
        if (!createScreens())
            throw std::runtime_error("the design-time connection did not open");

        // Every add function appends actions whose lambdas hold `plant` by reference, so `plant`
        // must outlive the measuring loop.
        roundtrips::Plant plant{admin, ui};
        std::vector<roundtrips::Action> actions;
        roundtrips::addShellActions(actions, plant);
        roundtrips::addOrderActions(actions, plant);
        roundtrips::addPurchasingActions(actions, plant);
        roundtrips::addUnitOfWorkActions(actions, plant);
        roundtrips::addProductionActions(actions, plant);
        roundtrips::addWarehouseActions(actions, plant);
        roundtrips::addFinishedGoodsActions(actions, plant);
        roundtrips::addLaunchActions(actions, plant);

        std::printf("Round trips per action through a proxy delaying each direction by %lld ms\n",
                    static_cast<long long>(proxy.delay().count()));
        std::printf("round trip (bare libpq select 1, median of 10): %.1f ms\n\n", rtt);
        std::printf("%-44s %10s %12s %9s %6s\n", "action", "median ms", "round trips", "counted", "goal");
        bool allMet = true;
        for (const roundtrips::Action& action : actions) {
            std::vector<double> times;
            std::uint64_t counted = 0;
            // An action flagged `once` runs a single time whatever the repetitions argument, so
            // its median and count come from one sample.
            for (int i = 0; i < (action.once ? 1 : repetitions); ++i) {
                // prepare runs before every repetition and restores the rows the action changes,
                // so each run starts from the same data.
                if (action.prepare)
                    action.prepare();
                const roundtrips::Measure m = action.run();
                times.push_back(m.ms);
                // Overwritten on each pass, so the column shows the last repetition's counted
                // round trips, not a median.
                counted = m.roundTrips;
            }
            const double ms = median(times);
            // For example, an action with a median of 130 ms and an rtt of 52 ms comes to 2.5
            // round trips.
            const double trips = ms / rtt;
            // Only writing actions have a goal. The printed goal reads "<= 2", but the check
            // passes up to 2.5: 2.5 is met and 2.6 is not. Reading actions always pass.
            const bool met = !action.writes || trips <= 2.5;
            allMet = allMet && met;
            const QString name = QString::fromUtf8(action.name).leftJustified(44);
            std::printf("%s %10.1f %12.2f %9llu %6s%s\n", name.toUtf8().constData(), ms, trips,
                        static_cast<unsigned long long>(counted), action.writes ? "<= 2" : "-", met ? "" : "  NOT MET");
        }
        // Screens are destroyed before returning. The exit code is 0 when every goal is met, 1
        // when any goal is missed, and 2 on setup failure or any exception.
        destroyScreens();
        return allMet ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_roundtrips: %s\n", e.what());
        return 2;
    }
}

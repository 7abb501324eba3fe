// The production lists on a large plant: the open time of the production orders list (ProductionOrderLines)
// and of the current production list (CurrentProduction) against a bare libpq fetch of the same statement,
// and the server time of each statement at two plant sizes.
//
//   open     what "Производство" / "Заявки" (or "Номенклатура") costs: the real screen's dataset
//            opened and the screen shown with its grid painted (and the dataset's open alone)
//   libpq    PQexec of the same statement text on a connection of its own, every row fetched
//   server   "Execution Time" of explain analyze (planning included) at each size
//
// Prints medians of N runs (and the server's best run) and the ratios:
// open / libpq (goal: at most 1.2) and the server time at the larger plant over the smaller
// (goal: no more than the ratio of their lines).
// Needs the throwaway cluster of bench/launch.sh (VELTRO_PGHOST) and the two plant databases:
//   bench_launch SMALL_DB SMALL_LINES LARGE_DB LARGE_LINES [N]
#include "data/DataModule.h"
#include "platform/db/Connection.h"
#include "production/ProductionOrderLines.h"
#include "warehouse/CurrentProduction.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <libpq-fe.h>
#include <stdexcept>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double best(const std::vector<double>& values)
{
    return *std::min_element(values.begin(), values.end());
}

double timed(const std::function<void()>& fn)
{
    QElapsedTimer timer;
    timer.start();
    fn();
    return double(timer.nsecsElapsed()) / 1e6;
}

class BareConnection {
public:
    explicit BareConnection(const QString& socket, const QString& database)
    {
        const QByteArray info = QStringLiteral("host=%1 dbname=%2 user=postgres").arg(socket, database).toUtf8();
        conn_ = PQconnectdb(info.constData());
        if (PQstatus(conn_) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(conn_));
    }
    ~BareConnection() { PQfinish(conn_); }
    // Runs the statement and fetches every row; the number of rows.
    int fetch(const QByteArray& sql)
    {
        PGresult* r = PQexec(conn_, sql.constData());
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const std::string error = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(error);
        }
        const int rows = PQntuples(r);
        PQclear(r);
        return rows;
    }
    // The server's own time of the statement: planning and execution, in ms.
    double serverTime(const QByteArray& sql)
    {
        PGresult* r = PQexec(conn_, "explain (analyze, format json) " + sql);
        if (PQresultStatus(r) != PGRES_TUPLES_OK) {
            const std::string error = PQresultErrorMessage(r);
            PQclear(r);
            throw std::runtime_error(error);
        }
        const QJsonObject plan = QJsonDocument::fromJson(PQgetvalue(r, 0, 0)).array().at(0).toObject();
        PQclear(r);
        return plan.value("Planning Time").toDouble() + plan.value("Execution Time").toDouble();
    }

private:
    PGconn* conn_;
};

struct ListUnderTest {
    const char* name;
    platform::ui::Form* screen;
    platform::db::Dataset* list;
};

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: bench_launch SMALL_DB SMALL_LINES LARGE_DB LARGE_LINES [N] (run bench/launch.sh)\n");
        return 2;
    }
    const QString smallDb = QString::fromUtf8(argv[1]), largeDb = QString::fromUtf8(argv[3]);
    const double smallLines = atof(argv[2]), largeLines = atof(argv[4]);
    const int runs = argc > 5 ? std::max(1, atoi(argv[5])) : 11;
    const QString socket = qEnvironmentVariable("VELTRO_PGHOST");
    if (socket.isEmpty()) {
        std::fprintf(stderr, "VELTRO_PGHOST is not set (run bench/launch.sh)\n");
        return 2;
    }
    try {
        dataModule = new DataModule;
        dataModule->connection.open(platform::db::ConnectionSettings::driver(socket, largeDb, "postgres", QString()));
        const ListUnderTest lists[] = {{"production orders (ProductionOrderLines)", productionOrderLines, &productionOrderLines->orderLines},
                                       {"current production (CurrentProduction)", currentProduction, &currentProduction->products}};
        BareConnection small(socket, smallDb), large(socket, largeDb);

        bool met = true;
        std::printf("Production lists on a generated plant, %d runs\n\n", runs);
        for (const ListUnderTest& l : lists) {
            const QByteArray sql = l.list->sql().toUtf8();
            std::vector<double> opens, fetches, bare, serverSmall, serverLarge;
            int rows = 0, bareRows = 0;
            large.fetch(sql); // warm both the server's cache and the client
            for (int run = 0; run < runs; ++run) {
                // Every other run the bare fetch goes first, so that neither profits from the other.
                const auto fetchBare = [&] { bare.push_back(timed([&] { bareRows = large.fetch(sql); })); };
                if (run % 2 == 1)
                    fetchBare();
                opens.push_back(timed([&] {
                    l.list->open();
                    l.screen->show();
                    QApplication::processEvents();
                    l.screen->repaint();
                }));
                rows = l.list->recordCount();
                l.screen->hide();
                l.list->close();
                fetches.push_back(timed([&] { l.list->open(); }));
                l.list->close();
                if (run % 2 == 0)
                    fetchBare();
                serverSmall.push_back(small.serverTime(sql));
                serverLarge.push_back(large.serverTime(sql));
            }
            const double open = median(opens), fetch = median(bare);
            const double ts = median(serverSmall), tl = median(serverLarge);
            const bool openMet = open <= 1.2 * fetch, growthMet = tl / ts <= largeLines / smallLines;
            met = met && openMet && growthMet && rows == bareRows;
            std::printf("%s: %d rows at %.0f lines\n", l.name, rows, largeLines);
            std::printf("  open (screen shown):   %8.1f ms\n", open);
            std::printf("  of it, the dataset:    %8.1f ms\n", median(fetches));
            std::printf("  bare libpq fetch:      %8.1f ms\n", fetch);
            std::printf("  ratio:                 %8.2f x  (goal <= 1.2)%s\n", open / fetch, openMet ? "" : "  NOT MET");
            std::printf("  server at %6.0f lines: %8.1f ms (best %.1f)\n", smallLines, ts, best(serverSmall));
            std::printf("  server at %6.0f lines: %8.1f ms (best %.1f)\n", largeLines, tl, best(serverLarge));
            std::printf("  growth:                %8.2f x  for %.2f x the lines%s\n\n", tl / ts, largeLines / smallLines,
                        growthMet ? "" : "  NOT MET");
        }
        ui::destroyScreens();
        delete dataModule;
        return met ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_launch: %s\n", e.what());
        return 2;
    }
}

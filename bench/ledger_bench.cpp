// "Движение ТМЦ" and "Проверка остатков" on a generated stock ledger, measured in the same run:
//
//   ledger    one item's history opened as the screen opens it (its statement read into the list,
//             the grid repainted) against a bare libpq fetch of the same statement with the same
//             values: medians and the ratio
//   server    the statement's execution time on the server (EXPLAIN ANALYZE) with the ledger at
//             two sizes, the item's own rows the same: it should not grow with the ledger
//   check     the whole plant's stock checked against the ledger (every store and item)
//
// The plant: 20 stores, 4,000 items, stock rows that match the ledger, and a ledger of SMALL rows
// (then LARGE) spread over three years; the measured item has 2,000 rows in three stores at
// either size. Needs the throwaway cluster whose socket directory is in VELTRO_PGHOST, with the
// template "veltro_template" (bench/ledger.sh).
#include "ThrowawayDatabase.h"
#include "data/DataModule.h"
#include "movements/StockLedger.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/ui/Grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr int kItem = 1;
constexpr int kItemRows = 2000;

// Stores and items; no ledger yet.
const char* const kPlant = R"sql(
insert into cmn_department.department (id, s_caption, type)
  select g, 'Склад ' || g, 2 from generate_series(1, 20) g;
insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm)
  select g, 'ТМЦ ' || g, 0, 4 from generate_series(1, 4000) g;
)sql";

// n ledger rows of the other items (2 .. 4000), moments over three years before now.
const char* const kOtherRows = R"sql(
insert into stk_ledger.ledger (moment, login, kind, doc_kind, doc_id, line_id, id_ii, id_stock, d_count, d_reserve,
                               price_before, price_after)
select now() - interval '3 years' + (g % 1000000) * interval '94 seconds', 'bench',
  (array['raw_receipt', 'reserve', 'consume', 'give_back', 'finished'])[1 + g % 5],
  case when g % 5 in (0, 4) then 'receipt_order' else 'production_order' end, 1 + g % 50000, g,
  2 + (g * 7919) % 3999, 1 + g % 20,
  case g % 5 when 0 then 10 + g % 90 when 2 then -(1 + g % 9) when 3 then 1 + g % 9 when 4 then 1 + g % 40 else 0 end,
  case g % 5 when 1 then 1 + g % 9 when 2 then -(1 + g % 9) when 3 then 1 + g % 9 else 0 end,
  100, 100
from generate_series($1::bigint, $2::bigint) g;
)sql";

// The measured item's rows: 2,000 over the same three years in stores 1 to 3.
const char* const kItemLedger = R"sql(
insert into stk_ledger.ledger (moment, login, kind, doc_kind, doc_id, line_id, id_ii, id_stock, d_count, d_reserve,
                               price_before, price_after)
select now() - interval '3 years' + g * interval '13 hours', 'bench',
  (array['raw_receipt', 'reserve', 'consume', 'give_back'])[1 + g % 4],
  case when g % 4 = 0 then 'receipt_order' else 'production_order' end, g, g, 1, 1 + g % 3,
  case g % 4 when 0 then 50 when 2 then -5 when 3 then 2 else 0 end,
  case g % 4 when 1 then 5 when 2 then -5 when 3 then 2 else 0 end, 95, 95
from generate_series(1, 2000) g;
)sql";

// The stock as the ledger adds it up: the check then finds nothing.
const char* const kStockFromLedger = R"sql(
delete from stk_stocks.stock;
insert into stk_stocks.stock (id_stock, id_ii, count, reserve, price)
select id_stock, id_ii, sum(d_count), sum(d_reserve), 100 from stk_ledger.ledger group by 1, 2;
analyze;
)sql";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Wire {
    std::vector<std::string> texts;
    std::vector<const char*> values;
    explicit Wire(const db::Statement& s)
    {
        for (const db::Value& v : s.values)
            texts.push_back(v.toWire().value_or(std::string()));
        for (const std::string& t : texts)
            values.push_back(t.c_str());
    }
};

int bareFetch(PGconn* pg, const db::Statement& s)
{
    const Wire wire(s);
    PGresult* r = PQexecParams(pg, s.sql.c_str(), int(wire.values.size()), nullptr, wire.values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    const int rows = PQntuples(r);
    PQclear(r);
    return rows;
}

// The execution time the server reports for the statement (EXPLAIN ANALYZE), in ms.
double serverTime(db::Connection& connection, const db::Statement& s)
{
    const db::Result plan = connection.exec("explain (analyze, timing off, summary on) " + s.sql, s.values);
    for (int row = 0; row < plan.rows(); ++row) {
        const std::string line = plan.text(row, 0);
        const auto at = line.find("Execution Time: ");
        if (at != std::string::npos)
            return std::stod(line.substr(at + 16));
    }
    return 0;
}

void addRows(db::Connection& admin, long from, long to)
{
    admin.exec(kOtherRows, {db::Value(qint64(from)), db::Value(qint64(to))});
    admin.exec(kStockFromLedger);
}

struct Figures {
    long ledgerRows = 0;
    int itemRows = 0;
    double screen = 0, read = 0, bare = 0, server = 0, check = 0, checkServer = 0;
    int differences = -1;
};

Figures measure(db::Connection& admin, PGconn* pg, db::Dataset& history, platform::ui::Grid& grid, int runs)
{
    Figures f;
    f.ledgerRows = QString::fromUtf8(admin.exec("select count(*) from stk_ledger.ledger").text(0, 0)).toLong();
    history.close();
    history.setParam(QStringLiteral("item"), kItem);
    history.setParam(QStringLiteral("store"), 0);
    history.setParam(QStringLiteral("date_from"), QDate(2000, 1, 1));
    history.setParam(QStringLiteral("date_to"), QDate::currentDate());
    const db::Statement statement = history.statement();
    std::vector<double> screen, bare, server, reads;
    for (int run = 0; run < runs + 1; ++run) { // the first run warms up
        QElapsedTimer t;
        t.start();
        history.close();
        history.open();
        const double read = t.nsecsElapsed() / 1e6;
        grid.viewport()->repaint();
        const double s = t.nsecsElapsed() / 1e6;
        if (run > 0)
            reads.push_back(read);
        f.itemRows = history.recordCount();
        t.restart();
        const int fetched = bareFetch(pg, statement);
        const double b = t.nsecsElapsed() / 1e6;
        if (fetched != f.itemRows)
            throw std::runtime_error("the screen and libpq read different rows");
        const double e = serverTime(admin, statement);
        if (run > 0) {
            screen.push_back(s);
            bare.push_back(b);
            server.push_back(e);
        }
    }
    f.screen = median(screen);
    f.read = median(reads);
    f.bare = median(bare);
    f.server = median(server);

    std::vector<double> check, checkServer;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer t;
        t.start();
        const db::Result differences = admin.exec(movements::kStockDifferences);
        check.push_back(t.nsecsElapsed() / 1e6);
        f.differences = differences.rows();
        checkServer.push_back(serverTime(admin, db::Statement{movements::kStockDifferences, {}}));
    }
    f.check = median(check);
    f.checkServer = median(checkServer);
    return f;
}

void print(const Figures& f)
{
    std::printf("ledger of %ld rows; the item's history %d rows\n", f.ledgerRows, f.itemRows);
    std::printf("  bare libpq fetch of the item's rows:        %8.2f ms\n", f.bare);
    std::printf("  \"Движение ТМЦ\" opened (list read, painted):  %8.2f ms   ratio %.2f (goal <= 1.2)\n", f.screen,
                f.screen / f.bare);
    std::printf("    of which the list read:                   %8.2f ms   ratio %.2f\n", f.read, f.read / f.bare);
    std::printf("  server time of the item's history:          %8.2f ms\n", f.server);
    std::printf("  \"Проверка остатков\" of the whole plant:      %8.2f ms (server %.2f ms), differences %d\n", f.check,
                f.checkServer, f.differences);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 9;
    const long small = argc > 2 ? atol(argv[2]) : 100000;
    const long large = argc > 3 ? atol(argv[3]) : 1000000;
    try {
        const ThrowawayDatabase database("bench_ledger");
        int status = 0;
        {
            db::Connection admin;
            admin.open(database.settings());
            admin.exec(kPlant);
            admin.exec(kItemLedger);
            addRows(admin, 1, small - kItemRows);

            dataModule = new DataModule;
            dataModule->connection.open(database.settings());
            {
                db::Dataset history(dataModule->connection);
                history.setSql(QString::fromUtf8(movements::kItemHistory));
                platform::ui::Grid grid(&history, {{"moment", "Дата и время", 135}, {"kind_caption", "Операция", 160},
                                                   {"doc_caption", "Документ", 150}, {"line_id", "Строка", 60},
                                                   {"d_caption", "Склад", 150}, {"d_count", "Кол-во", 80},
                                                   {"d_reserve", "Резерв", 80}, {"count_after", "Остаток", 85},
                                                   {"reserve_after", "Остаток резерва", 125},
                                                   {"price_before", "Цена до", 85}, {"price_after", "Цена после", 85},
                                                   {"login", "Пользователь", 100}});
                grid.resize(1300, 500);
                grid.show();
                QApplication::processEvents();

                PGconn* pg = PQconnectdb(database.settings().conninfo().c_str());
                if (PQstatus(pg) != CONNECTION_OK)
                    throw std::runtime_error(PQerrorMessage(pg));

                std::printf("\"Движение ТМЦ\" and \"Проверка остатков\" on a generated ledger, median of %d runs\n\n", runs);
                const Figures atSmall = measure(admin, pg, history, grid, runs);
                print(atSmall);
                addRows(admin, small - kItemRows + 1, large - kItemRows);
                const Figures atLarge = measure(admin, pg, history, grid, runs);
                print(atLarge);
                std::printf("\nthe item's server time at %ld rows against %ld rows: %.2f (the ledger %.0fx the size)\n",
                            atLarge.ledgerRows, atSmall.ledgerRows, atLarge.server / atSmall.server,
                            double(atLarge.ledgerRows) / double(atSmall.ledgerRows));
                PQfinish(pg);
                status = atLarge.differences == 0 && atSmall.differences == 0 ? 0 : 1;
            }
            delete dataModule;
            dataModule = nullptr;
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ledger: %s\n", e.what());
        return 2;
    }
}

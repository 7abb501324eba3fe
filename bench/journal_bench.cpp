// The production journal's date change on a plant of 50,000 work records, against a bare libpq
// fetch of the same four statements, measured in the same run.
//
//   journal   a date picked in the journal: the four shift lists of that date read again (one
//             round trip), the grid showing its shift, repainted
//   bare      the same four statements with the same values through libpq: sent one after the
//             other (four round trips), and in one pipeline (one round trip, as the journal does)
//
// Prints the median of N runs (each over the same dates, cycling through 60 days of the plant) and
// the ratios; with --plans, the plan of each statement for one day. Needs the throwaway cluster
// whose socket directory is in VELTRO_PGHOST, with the template "veltro_template" (bench/journal.sh).
#include "ThrowawayDatabase.h"
#include "data/DataModule.h"
#include "platform/db/Connection.h"
#include "platform/db/UnitOfWork.h"
#include "production/ProductionJournal.h"

#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <libpq-fe.h>
#include <vector>

using namespace platform;

namespace {

constexpr int kRecords = 50000;
constexpr int kDays = 500;
const QDate kFirstDay{2025, 1, 1};

// A plant of 80 workers, 200 products of 10 materials with four operations each, 2,500 orders of
// two lines each (5,000 lines with their operation progress), and 50,000 work records over 500
// days (about 100 a day: 40 % in shift 1, 35 % in shift 2, 15 % in shift 3, 10 % overtime).
const char* const kPlant = R"sql(
insert into hrms_staffpos.staffpos (id, s_caption) values (1, 'Рабочий');
insert into cmn_department.department (id, s_caption, type) values (1, 'Цех', -1), (2, 'Склад сырья', 2);
insert into adm_role.roles (id, s_name, s_caption) values (1, 'worker', 'Рабочий');
insert into cmn_contractor.person (id, s_caption, s_second_name, s_first_name, s_third_name, id_staffpos, id_department, id_role)
  select g, (array['Иванов','Петров','Сидоров','Кузнецов','Попов','Лебедев','Новиков','Козлов'])[1 + g % 8] || ' ' ||
            (array['Иван','Пётр','Сергей','Андрей','Дмитрий'])[1 + g % 5] || ' ' || g, '', '', '', 1, 1, 1
  from generate_series(1, 80) g;
insert into mnf_operation.operation_type (id, s_caption) values
  (1, 'Резка'), (2, 'Гибка'), (3, 'Сварка'), (4, 'Покраска');
insert into cmn_inventory_items.inventory_items (id, marka, id_type, id_msm, massa, ral, ral_cons)
  select g, 'Лист ' || g || ' мм', 0, 4, 0, false, 0 from generate_series(1, 10) g
  union all select g, 'RAL ' || (9000 + g), 3, 4, 0, false, 0 from generate_series(11, 20) g
  union all select g, (array['Кронштейн','Шкаф','Стеллаж','Полка','Короб'])[1 + g % 5] || ' КР-' || g, 2, 4,
                   0.5 + (g % 7), true, 0.05 from generate_series(21, 220) g;
insert into mnf_proc_tech.proc_tech (id, s_caption, id_inventory_items, id_gds)
  select g - 20, 'Техпроцесс ' || g, g, 1 + g % 10 from generate_series(21, 220) g;
insert into mnf_operation.operation (id, id_proc_tech, id_inventory_items, id_type, id_state, price, orderby)
  select (p - 1) * 4 + k, p, p + 20, k, case when k = 4 then 0 else 1 end, 2.5 * k + p % 10, k
  from generate_series(1, 200) p, generate_series(1, 4) k;
insert into mnf_app.app_doc (id, id_jur_person, id_person, d_date) select g, 1, 1, timestamp '2025-01-01' + g * interval '5 hours'
  from generate_series(1, 2500) g;
insert into mnf_app.app_spec (id, id_app_doc, id_ii, cnt, done, id_ral, id_gds, state, accept)
  select g, 1 + (g - 1) / 2, 21 + (g * 37) % 200, 100, 0, 11 + g % 10, 1 + (21 + (g * 37) % 200) % 10, 2, true
  from generate_series(1, 5000) g;
insert into mnf_proc_tech.tp_operation (app_spec_id, tp_id, operation_id, cnt, done, orderby)
  select l.id, l.id_ii - 20, (l.id_ii - 21) * 4 + k, 100, 0, k from mnf_app.app_spec l, generate_series(1, 4) k;
insert into accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, vvod, id_doc, id_doc_item, id_gds_use)
  select date '2025-01-01' + g % 500,
         case when g / 500 % 20 < 8 then 1 when g / 500 % 20 < 15 then 2 when g / 500 % 20 < 18 then 3 else 4 end,
         1 + g / 7 % 80, l.id_ii, o.id, o.price, 1 + g % 25, g % 3, 1 + g % 8, case when g % 4 = 0 then 'ok' else 'no' end,
         timestamp '2025-01-01' + (g % 500) * interval '1 day', l.id_app_doc, l.id, 1 + l.id_ii % 10
  from generate_series(1, 50000) g
  join mnf_app.app_spec l on l.id = 1 + g * 7919 % 5000
  join mnf_operation.operation o on o.id_proc_tech = l.id_ii - 20 and o.orderby = 1 + g % 4;
analyze;
)sql";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// The four statements as the journal sends them for a day: $1 the date, $2 the "ok" left out.
std::vector<db::Statement> shiftStatements(const QDate& day)
{
    std::vector<db::Statement> statements;
    for (db::Dataset* list : {&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords}) {
        list->setParam(QStringLiteral("data"), day);
        statements.push_back(list->statement());
    }
    return statements;
}

// The values of a statement as libpq takes them.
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

int rowsOf(PGresult* r)
{
    if (PQresultStatus(r) != PGRES_TUPLES_OK)
        throw std::runtime_error(PQresultErrorMessage(r));
    const int rows = PQntuples(r);
    PQclear(r);
    return rows;
}

// Four round trips, one statement each.
int fetchOneByOne(PGconn* pg, const std::vector<db::Statement>& statements)
{
    int rows = 0;
    for (const db::Statement& s : statements) {
        const Wire wire(s);
        rows += rowsOf(PQexecParams(pg, s.sql.c_str(), int(wire.values.size()), nullptr, wire.values.data(), nullptr, nullptr, 0));
    }
    return rows;
}

// One round trip: the four statements in one pipeline.
int fetchInOnePipeline(PGconn* pg, const std::vector<db::Statement>& statements)
{
    PQenterPipelineMode(pg);
    for (const db::Statement& s : statements) {
        const Wire wire(s);
        PQsendQueryParams(pg, s.sql.c_str(), int(wire.values.size()), nullptr, wire.values.data(), nullptr, nullptr, 0);
    }
    PQpipelineSync(pg);
    int rows = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        rows += rowsOf(PQgetResult(pg));
        PQclear(PQgetResult(pg)); // the statement's end
    }
    PQclear(PQgetResult(pg)); // the sync
    PQexitPipelineMode(pg);
    return rows;
}

void printPlans(db::Connection& connection, const QDate& day)
{
    for (const db::Statement& s : shiftStatements(day)) {
        const db::Result plan = connection.exec("explain (analyze, costs off, timing off, summary on) " + s.sql, s.values);
        for (int row = 0; row < plan.rows(); ++row)
            std::printf("  %s\n", plan.text(row, 0));
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    int runs = 7;
    bool plans = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--plans")
            plans = true;
        else
            runs = std::max(1, atoi(argv[i]));
    }
    try {
        const ThrowawayDatabase database("bench_journal");
        int status = 0;
        {
            db::Connection admin;
            admin.open(database.settings());
            admin.exec(kPlant);
            const int records = QString::fromUtf8(admin.exec("select count(*) from accounts_dep.smena").text(0, 0)).toInt();

            dataModule = new DataModule;
            dataModule->connection.open(database.settings());
            for (db::Dataset* list : {&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords})
                list->setParam(QStringLiteral("OK"), QStringLiteral("ta"));
            productionJournal->show();
            productionJournal->FormActivate();
            QApplication::processEvents();

            PGconn* pg = PQconnectdb(database.settings().conninfo().c_str());
            if (PQstatus(pg) != CONNECTION_OK)
                throw std::runtime_error(PQerrorMessage(pg));

            std::vector<QDate> days;
            for (int i = 0; i < 60; ++i)
                days.push_back(kFirstDay.addDays((i * 97) % kDays));
            if (plans)
                printPlans(dataModule->connection, days.front());

            // Each day is fetched all four ways in turn, so that every way meets the same load.
            std::vector<double> journal, painted, oneByOne, pipeline;
            long shown = 0, fetched = 0;
            for (int run = 0; run < runs; ++run) {
                double j = 0, p = 0, one = 0, pipe = 0;
                for (const QDate& day : days) {
                    QElapsedTimer t;
                    t.start();
                    productionJournal->journalDate->setDate(day);
                    j += t.nsecsElapsed() / 1e6;
                    for (db::Dataset* list : {&dataModule->shift1Records, &dataModule->shift2Records, &dataModule->shift3Records, &dataModule->overtimeRecords})
                        shown += list->recordCount();
                    const auto statements = shiftStatements(day);
                    t.restart();
                    fetched += fetchInOnePipeline(pg, statements);
                    pipe += t.nsecsElapsed() / 1e6;
                    t.restart();
                    fetchOneByOne(pg, statements);
                    one += t.nsecsElapsed() / 1e6;
                    t.restart();
                    productionJournal->journalDate->setDate(day.addDays(1));
                    productionJournal->recordsGrid->viewport()->repaint();
                    p += t.nsecsElapsed() / 1e6;
                }
                const double n = double(days.size());
                journal.push_back(j / n);
                painted.push_back(p / n);
                oneByOne.push_back(one / n);
                pipeline.push_back(pipe / n);
            }
            PQfinish(pg);
            const double j = median(journal), p = median(painted), one = median(oneByOne), pipe = median(pipeline);
            std::printf("The journal's date change on %d work records over %d days (about %ld records a day), "
                        "median of %d runs over %zu days\n",
                        records, kDays, shown / long(runs) / long(days.size()), runs, days.size());
            std::printf("  bare libpq, the four statements one by one:        %7.3f ms\n", one);
            std::printf("  bare libpq, the four statements in one pipeline:   %7.3f ms\n", pipe);
            std::printf("  journal, date picked (four lists read again):      %7.3f ms   ratio %.2f to one by one, %.2f to the "
                        "pipeline (goal <= 1.2)\n", j, j / one, j / pipe);
            std::printf("  journal, date picked and the grid repainted:       %7.3f ms   ratio %.2f to one by one, %.2f to the "
                        "pipeline\n", p, p / one, p / pipe);
            status = shown == fetched ? 0 : 1;
            if (status != 0)
                std::printf("  the journal showed %ld rows, libpq fetched %ld: NOT the same\n", shown, fetched);
            ::ui::destroyScreens();
            delete dataModule;
            dataModule = nullptr;
        }
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_journal: %s\n", e.what());
        return 2;
    }
}

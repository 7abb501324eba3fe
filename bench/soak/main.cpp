// bench_soak: the whole plant at once with faults injected, then the invariants.
//
//   bench_soak [--workstations N] [--seconds S] [--faults on|off] [--seed K] [--host DIR]
//              [--database NAME | --template NAME [--keep]] [--lock-timeout SECONDS]
//
// With --template the soak makes its own database from the template (and drops it afterwards);
// with --database it soaks that one. Exit code 0 when every invariant holds and no workstation saw
// an error it should never see; 1 otherwise; 2 when the soak could not start.
#include "Soak.h"

#include "platform/db/Error.h"
#include "platform/db/Result.h"
#include "platform/db/UnitOfWork.h"

#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace soak {

platform::db::ConnectionSettings workstationSettings(const Options& options)
{
    return platform::db::ConnectionSettings::driver(options.host, options.database, QStringLiteral("sys"),
                                                    QStringLiteral("brumvex"));
}

platform::db::ConnectionSettings adminSettings(const Options& options, const QString& database)
{
    return platform::db::ConnectionSettings::driver(options.host, database, QStringLiteral("postgres"), QString());
}

} // namespace soak

namespace {

using namespace soak;
using platform::db::Connection;

// Wraps the name in double quotes and doubles any double quote inside it, so a name such as ab"c
// becomes "ab""c" and cannot end the identifier early; every database name that create and drop
// put into SQL goes through here.
std::string quoted(const QString& identifier)
{
    return '"' + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")).toStdString() + '"';
}

void usage()
{
    std::fprintf(stderr, "bench_soak [--workstations N] [--seconds S] [--faults on|off] [--seed K] [--host DIR]\n"
                         "           [--database NAME | --template NAME [--keep]] [--lock-timeout SECONDS]\n");
}

// The host defaults to VELTRO_PGHOST and the seed to a random one, and the flags override both.
// Any unknown flag makes the parse fail. next() moves i past the value it reads; a flag given last
// reads an empty string, so a trailing --seconds gives 0 and fails the final check.
bool parse(int argc, char** argv, Options& o)
{
    o.host = QString::fromLocal8Bit(qgetenv("VELTRO_PGHOST"));
    o.seed = std::random_device{}();
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> QString { return i + 1 < argc ? QString::fromLocal8Bit(argv[++i]) : QString(); };
        if (a == "--workstations")
            o.workstations = next().toInt();
        else if (a == "--seconds")
            o.seconds = next().toInt();
        else if (a == "--faults")
            o.faults = next() != QLatin1String("off");
        else if (a == "--seed")
            o.seed = next().toULongLong();
        else if (a == "--host")
            o.host = next();
        else if (a == "--database")
            o.database = next();
        else if (a == "--template")
            o.fromTemplate = next();
        else if (a == "--lock-timeout")
            o.lockTimeoutSeconds = next().toInt();
        else if (a == "--keep")
            o.keep = true;
        else
            return false;
    }
    // Valid only with positive counts, a host, and exactly one of --database and --template:
    // giving both, or neither, fails. --keep is accepted without --template but changes nothing,
    // since only the soak's own database is ever dropped.
    return o.workstations > 0 && o.seconds > 0 && !o.host.isEmpty() && (o.database.isEmpty() != o.fromTemplate.isEmpty());
}

// Drops any leftover database of the same name first, with force so its connections end. The loop
// then tries the create up to 101 times, 100 ms apart, which is about 10 s, and only while the
// server answers 55006; any other error, or the last try, rethrows.
void createDatabase(const Options& o, const QString& name)
{
    Connection postgres;
    postgres.open(adminSettings(o, QStringLiteral("postgres")));
    postgres.exec("drop database if exists " + quoted(name) + " with (force)");
    for (int attempt = 0;; ++attempt) {
        try {
            postgres.exec("create database " + quoted(name) + " template " + quoted(o.fromTemplate));
            return;
        } catch (const platform::db::DbError& e) {
            if (e.sqlState() != QLatin1String("55006") || attempt >= 100) // the template is in use for a moment
                throw;
            QThread::msleep(100);
        }
    }
}

void dropDatabase(const Options& o, const QString& name)
{
    Connection postgres;
    postgres.open(adminSettings(o, QStringLiteral("postgres")));
    postgres.exec("drop database if exists " + quoted(name) + " with (force)");
}

// The name padded to a width in characters (the names are Russian: UTF-8 bytes are not columns).
std::string padded(const std::string& name, int width)
{
    // Counts QString units rather than bytes: a name of 10 Cyrillic letters is 20 bytes but 10
    // units, so it gets 42 spaces to reach 52. The max(0, …) leaves longer names unpadded instead
    // of asking for a negative length.
    const QString text = QString::fromStdString(name);
    return (text + QString(std::max(0, int(width - text.size())), QLatin1Char(' '))).toStdString();
}

void printTally(const char* title, const Tally& tally, double seconds)
{
    // Names come out in std::map order. The per-second column appears only when seconds > 0, which
    // is why main passes 0 for refusals, faults and unexpected errors.
    std::printf("%s: %llu\n", title, static_cast<unsigned long long>(tally.total()));
    for (const auto& [name, count] : tally.snapshot()) {
        if (seconds > 0)
            std::printf("  %s %8llu  (%.2f/с)\n", padded(name, 52).c_str(), static_cast<unsigned long long>(count), double(count) / seconds);
        else
            std::printf("  %s %8llu\n", padded(name, 52).c_str(), static_cast<unsigned long long>(count));
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Options o;
    if (!parse(argc, argv, o)) {
        usage();
        return 2;
    }
    // The throwaway database is named soak_<pid>, so two soaks on one host don't collide. parse
    // has already ensured --database was empty in this case.
    const bool ownDatabase = !o.fromTemplate.isEmpty();
    if (ownDatabase)
        o.database = QStringLiteral("soak_%1").arg(::getpid());

    std::vector<Violation> violations;
    Figures figures;
    double elapsed = 0;
    try {
        if (ownDatabase)
            createDatabase(o, o.database);
        {
            // noteStart runs before any workstation starts, so the invariants judge only what this
            // run did. The scope closes this admin connection before the threads begin.
            Connection admin;
            admin.open(adminSettings(o, o.database));
            noteStart(admin);
        }
        std::printf("Прогон: база %s, рабочих мест %d, %d с, сбои %s, seed %llu\n", qPrintable(o.database), o.workstations,
                    o.seconds, o.faults ? "вкл" : "выкл", static_cast<unsigned long long>(o.seed));
        std::fflush(stdout);

        // Each workstation gets seed*1000 + i + 1 and the fault thread gets seed*1000. With seed 7
        // and 3 workstations that is 7001, 7002 and 7003 for the workstations and 7000 for faults,
        // all distinct and all derived from the printed seed. Backends has one slot per
        // workstation index.
        std::atomic<bool> stop{false};
        Backends backends(o.workstations);
        std::vector<std::thread> threads;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < o.workstations; ++i)
            threads.emplace_back(runWorkstation, std::cref(o), i, o.seed * 1000 + std::uint64_t(i) + 1, std::cref(stop),
                                 std::ref(figures), std::ref(backends));
        if (o.faults)
            threads.emplace_back(runFaults, std::cref(o), o.seed * 1000, std::cref(stop), std::ref(figures), std::ref(backends));
        // The main thread sleeps in one-second steps and prints progress every 60 s, so a run
        // shorter than a minute prints none.
        for (int s = 1; s <= o.seconds; ++s) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            if (s % 60 == 0) {
                std::printf("  %d с: действий %llu, отказов %llu, сбоев %llu\n", s,
                            static_cast<unsigned long long>(figures.actions.total()),
                            static_cast<unsigned long long>(figures.refusals.total()),
                            static_cast<unsigned long long>(figures.faults.total()));
                std::fflush(stdout);
            }
        }
        // elapsed is taken after every thread, the fault thread included, has seen stop and been
        // joined. The rates are divided by this figure, not by the requested seconds.
        stop = true;
        for (auto& t : threads)
            t.join();
        elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

        // The invariants are checked over a fresh admin connection once no workstation is running.
        Connection admin;
        admin.open(adminSettings(o, o.database));
        violations = checkInvariants(admin);
    } catch (const platform::Error& e) {
        std::fprintf(stderr, "Прогон не состоялся: %s\n", qPrintable(e.message()));
        if (ownDatabase && !o.keep)
            dropDatabase(o, o.database);
        return 2;
    }

    std::printf("\nДлительность: %.1f с\n", elapsed);
    printTally("Действия выполнены", figures.actions, elapsed);
    // elapsed is above zero here because the loop slept at least one second.
    std::printf("Действий в секунду: %.1f\n", double(figures.actions.total()) / elapsed);
    printTally("Отказы", figures.refusals, 0);
    printTally("Сбои внесены", figures.faults, 0);
    // Retries are reported for information only; they count toward neither exit code.
    std::printf("Повторы (взаимоблокировка, сериализация): %llu\n", static_cast<unsigned long long>(platform::db::retriesMade()));
    std::printf("Переподключения: %llu\n", static_cast<unsigned long long>(figures.reconnects.load()));
    printTally("Непредвиденные ошибки", figures.unexpected, 0);
    for (const std::string& s : figures.unexpectedSamples)
        std::printf("    %s\n", s.c_str());

    int broken = 0;
    std::printf("Инварианты:\n");
    // Every invariant is listed with its row count. Only a nonzero count counts as broken and
    // prints its sample rows.
    for (const Violation& v : violations) {
        std::printf("  %-40s %s  (%s)\n", v.name.c_str(), v.rows == 0 ? "0" : std::to_string(v.rows).c_str(),
                    v.description.c_str());
        if (v.rows != 0) {
            ++broken;
            std::printf("%s", v.sample.c_str());
        }
    }
    std::printf("Нарушено инвариантов: %d\n", broken);
    // With --database, or with --keep, the database stays and its name is printed.
    if (ownDatabase && !o.keep)
        dropDatabase(o, o.database);
    else
        std::printf("База сохранена: %s\n", qPrintable(o.database));
    // Exit code 1 if any invariant broke or any workstation saw an unexpected error, even when
    // every invariant holds.
    return broken > 0 || figures.unexpected.total() > 0 ? 1 : 0;
}

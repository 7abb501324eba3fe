// The plant soak: workstations running the plant's movements at the same moment while faults are
// injected, then invariant checks over the whole database (bench/soak.sh, and its short form in CTest).
#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

namespace soak {

struct Options {
    int workstations = 8;
    int seconds = 600;
    bool faults = true;
    std::uint64_t seed = 0;
    QString host;
    QString database;      // an existing database to soak (kept afterwards)
    QString fromTemplate;  // or: a throwaway database made from this template (dropped afterwards)
    int lockTimeoutSeconds = 0; // 0: the product's own lock timeout
    bool keep = false;     // keep the throwaway database
};

// Counters by name, shared by every thread.
class Tally {
public:
    void add(const std::string& name, std::uint64_t n = 1)
    {
        std::lock_guard lock(mutex_);
        counts_[name] += n;
    }
    std::map<std::string, std::uint64_t> snapshot() const
    {
        std::lock_guard lock(mutex_);
        return counts_;
    }
    std::uint64_t total() const
    {
        std::lock_guard lock(mutex_);
        std::uint64_t n = 0;
        for (const auto& [name, count] : counts_)
            n += count;
        return n;
    }

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::uint64_t> counts_;
};

struct Figures {
    Tally actions;     // done, by kind
    Tally refusals;    // the movement's own refusals and the errors a workstation lives through, by kind
    Tally faults;      // injected, by kind
    Tally unexpected;  // errors no workstation should ever see (a product fault or a soak fault)
    std::atomic<std::uint64_t> reconnects{0};
    std::mutex samplesMutex;
    std::vector<std::string> unexpectedSamples; // the first few messages
    void unexpectedError(const std::string& kind, const std::string& message)
    {
        unexpected.add(kind);
        std::lock_guard lock(samplesMutex);
        if (unexpectedSamples.size() < 20)
            unexpectedSamples.push_back(kind + ": " + message);
    }
};

// The server process of each workstation's connection, for the faults to aim at.
struct Backends {
    explicit Backends(int n) : pids(std::size_t(n)) {}
    std::vector<std::atomic<int>> pids;
};

platform::db::ConnectionSettings workstationSettings(const Options& options);
platform::db::ConnectionSettings adminSettings(const Options& options, const QString& database);

// One workstation: runs random actions of the plant until `stop`.
void runWorkstation(const Options& options, int index, std::uint64_t seed, const std::atomic<bool>& stop,
                    Figures& figures, Backends& backends);

// Ends backends, cancels statements and holds hot rows locked until `stop`.
void runFaults(const Options& options, std::uint64_t seed, const std::atomic<bool>& stop, Figures& figures,
               Backends& backends);

// Notes what the plant holds at the start (the last keys, the time-sheet cells already off), so
// that the invariants look at what the run did; the movements keep the product's stock ledger.
void noteStart(platform::db::Connection& admin);

struct Violation {
    std::string name;
    std::string description;
    int rows = 0;
    std::string sample; // the first offending rows
};

// Every invariant over the database, most against the product's stock ledger and "Проверка
// остатков"; each is a query that must return no row.
std::vector<Violation> checkInvariants(platform::db::Connection& admin);

} // namespace soak

// The actions of the round-trip benchmark, one function per area of the program. Each action
// drives the real screens as a user does (through the scripted modal host and prompter); what it
// needs beforehand is set up untimed, over the administrator's connection.
#pragma once

#include "platform/db/Connection.h"
#include "support/ScreenTest.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace roundtrips {

struct Plant {
    platform::db::Connection& admin; // postgres, straight to the database (set-up, untimed)
    testsupport::ScriptedUi& ui;
    // Runs SQL as the administrator; the first column of the first row as text.
    QString value(const QString& sql) const;
    void sql(const QString& text) const { admin.exec(text.toStdString()); }
};

// The time of the user's step and the round trips the program's connection made meanwhile.
struct Measure {
    double ms = 0;
    std::uint64_t roundTrips = 0;
};
// Times fn (the click, the double click, the menu command ...).
Measure measure(const std::function<void()>& fn);

struct Action {
    const char* name;
    bool writes;                    // actions that write must take at most two round trips
    std::function<void()> prepare;  // untimed, before every run
    std::function<Measure()> run;   // measures the user's step itself (see measure())
    bool once = false;              // run a single time (log in)
};

void addShellActions(std::vector<Action>& actions, Plant& plant);
void addOrderActions(std::vector<Action>& actions, Plant& plant);
void addPurchasingActions(std::vector<Action>& actions, Plant& plant);
void addUnitOfWorkActions(std::vector<Action>& actions, Plant& plant);
void addProductionActions(std::vector<Action>& actions, Plant& plant);
void addWarehouseActions(std::vector<Action>& actions, Plant& plant);
void addFinishedGoodsActions(std::vector<Action>& actions, Plant& plant);
void addLaunchActions(std::vector<Action>& actions, Plant& plant);

} // namespace roundtrips

// Launching a production line: reserving its material and paint (issue lines without a store,
// the line accepted, the reserve raised), or, when its material is short, raising an order for
// the missing blanks or a purchase request for the missing material.
//
// Each is one unit of work that locks the line first (`select ... for update` of the order line),
// re-checks under that lock what it decides on, and returns what happened; the screen shows the
// message and has asked its questions before.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/UnitOfWork.h"

#include <QString>
#include <QtGlobal>

namespace movements {

// What a production line needs and what the stores hold, as the production lists show it: the
// material need is the product's mass times the quantity, the paint need its paint consumption
// times the quantity; the stock of each is the sum of the distinct counts of its stock rows in
// all stores (equal counts in two stores count once), 0 when there are none.
struct LineNeeds {
    platform::db::Decimal materialNeed;  // gds_need
    platform::db::Decimal materialStock; // stk_gds
    platform::db::Decimal paintNeed;     // ral_need
    platform::db::Decimal paintStock;    // stk_ral
    qint64 paint = 0;                    // id_ral; 0 for an unpainted line
    bool materialIsBlank = false;        // the material is a blank the plant makes (its type is not 0)

    // Stock covers both needs (equal is enough).
    bool suffices() const { return materialStock >= materialNeed && paintStock >= paintNeed; }
    platform::db::Decimal materialShortfall() const { return materialNeed - materialStock; }
    platform::db::Decimal paintShortfall() const { return paintNeed - paintStock; }
};

enum class ReservationOutcome {
    Reserved,
    AlreadyInWork,  // accepted before, here or at another workstation: "Позиция уже в работе!"
    Short,          // the stores do not cover a need (needs tells which)
    NoMaterialNeed, // "Потребность ТМЦ не может быть 0!"
    NoPaintNeed,    // a painted line whose paint need is 0: "Потребность краски не может быть 0!"
    NoProcess,      // the product has no technological process: "Техпроцесс не найден!"
    LineGone,       // the line was deleted meanwhile
};

struct Reservation {
    ReservationOutcome outcome = ReservationOutcome::LineGone;
    LineNeeds needs; // as found under the lock
};

// Reserves the line's materials, checked in this order under the lock of the line: not accepted
// yet, the stores cover both needs, a material need, a paint need for a painted line, a process.
// Then, in one transaction: an issue line of the process material (its need, the unit cost of
// its first stock row) and, for a painted line, one of the paint, both without a store (0) and
// not issued; the line accepted in state 1; the reserve of every stock row of the material and of
// the paint, in every store, raised by the need (a "reserve" row of the stock ledger for each,
// naming the order and the line).
Reservation reserveLine(platform::db::Connection& connection, qint64 lineId,
                        const platform::db::Reopens& reopen = {});

// What the production screens tell the user of a refused reservation; empty for the outcomes each
// screen handles its own way (reserved, short, the line gone).
QString refusalMessage(ReservationOutcome outcome);

enum class RaiseOutcome {
    Raised,
    AlreadyRaised,  // one exists for the line already ("... уже создана!"): nothing is created
    NoBlankProcess, // the blank has no process: "Нет ТП для производства заготовок!"
    AlreadyInWork,  // the line was launched meanwhile: "Позиция уже в работе!"
    NotShort,       // the material is no longer short (stock came in meanwhile): nothing is created
    NoProcess,      // the product's process was deleted meanwhile: "Техпроцесс не найден!"
    LineGone,
};

// Both re-check under the lock of the line, in this order: not accepted, a process, the material
// still short, none raised for the line yet (so two workstations raising one at the same moment
// raise one); the quantity is the shortfall found under the lock.
//
// The order for the blanks a line is short of: a new order with the counterparty, the person and
// the dates of the line's order, naming that order and the line as its origin, with one line of
// the blank for the shortfall (no paint, no price, the blank's material and unit cost).
RaiseOutcome raiseBlanksOrder(platform::db::Connection& connection, qint64 lineId,
                              const platform::db::Reopens& reopen = {});

// The purchase request for the bought material a line is short of: a request of the person of
// the line's order, delivery on its production date, naming the order and the line, with one line
// of the material for the shortfall.
RaiseOutcome raisePurchaseRequest(platform::db::Connection& connection, qint64 lineId,
                                  const platform::db::Reopens& reopen = {});

} // namespace movements

// Work records: recording a worker's work on a production line (the record, the time-sheet cell, the
// progress of the line and of its operation, the completion of the line, the consumption of the
// material), changing a record's worker and hours, the brigade a record is divided among, and
// clearing a line's works.
//
// Each is one unit of work (see RawReceipt.h): round trip 1 locks and reads what it decides on,
// round trip 2 writes, commits and reads again the lists the screen shows next. Locks are taken
// in one order: the production line, then its work records, then the time-sheet rows (several in
// the order of their keys), then stock rows.
//
// The time-sheet rule: the day's cell of a worker's row for a shift, month and year holds the sum
// of the hours of his records of that shift and day. A movement that changes records locks the
// rows of the cells it touches (creating a missing row first) before it writes, and sets each
// cell from the records in the same transaction (accounts_dep.apply_time_sheet), so two records of
// one worker, shift and day saved at the same moment both count.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/UnitOfWork.h"

#include <QDate>
#include <QtGlobal>

namespace movements {

// One piece of work as the shift master enters it.
struct Work {
    qint64 lineId = 0;      // the production line (mnf_app.app_spec)
    qint64 operationId = 0; // the operation the master saw as the line's first open one
    int workerId = 0;
    platform::db::Decimal quantity;
    int defects = 0;
    int hours = 0;
    QDate date;
    int shift = 1; // 1 to 3, 4 overtime
};

struct WorkRecorded {
    enum class Outcome {
        Recorded,
        // More than the line still needs in that operation (checked under the line's lock: two
        // masters recording the same line at the same moment never record more than it needs).
        // Also when the operation is no longer the line's first open one or the line is no
        // longer in production: it needs nothing more there.
        MoreThanNeeded,
    };
    Outcome outcome = Outcome::Recorded;
    qint64 recordId = 0;            // the new record
    platform::db::Decimal remainder; // what the line needed in the operation before this record
};

// Records the work of the line's first open operation: the record (rate = the operation's price
// to 4 decimals, "no", the line's product and order, the process material), the worker's
// time-sheet cell of that shift and day (its row made when missing), the quantity added to the
// line's and the operation's `done`; when the line's counter reaches its quantity, the line is
// produced (state 3) if no operation is left open, else its counter starts again at 0 for the
// next operation; on the first operation of the process, the product's mass times the quantity
// is taken out of the count and the reserve of every stock row of the material (a "consume" row of
// the stock ledger for each, naming the order, the line and the record).
WorkRecorded recordWork(platform::db::Connection& connection, const Work& work,
                        const platform::db::Reopens& reopen = {});

enum class RecordChange {
    Changed,
    NotInProduction, // its line is no longer in production (state 2)
    Accepted,        // taken into finished goods: no longer changed
    Gone,            // deleted meanwhile (its line's works cleared)
};

// Changes the worker and the hours of a record (nothing else); the cells of both the old and the
// new worker for that shift and day hold the hours of their records afterwards.
RecordChange changeRecord(platform::db::Connection& connection, qint64 recordId, int workerId, int hours,
                          const platform::db::Reopens& reopen = {});

// The brigade of a record: the people listed for it until it is divided. A member is listed only
// while the record is there (a record gone with its line's works gets nobody).
void addBrigadeMember(platform::db::Connection& connection, qint64 recordId, int personId,
                      const platform::db::Reopens& reopen = {});
void removeBrigadeMember(platform::db::Connection& connection, qint64 memberRowId,
                         const platform::db::Reopens& reopen = {});
// Divides the record among its worker and its brigade on the server
// (accounts_dep.divide_between_person): each gets an equal share in a record of his own, with
// his time-sheet cell; the brigade list is emptied.
void divideAmongBrigade(platform::db::Connection& connection, qint64 recordId,
                        const platform::db::Reopens& reopen = {});
// Drops a brigade that was not divided.
void dropBrigade(platform::db::Connection& connection, qint64 recordId);

struct WorksCleared {
    enum class Outcome {
        Cleared,
        Received,  // received into finished goods: left alone
        NotIssued, // not yet in production (state 0 or 1): nothing to clear, left alone
        LineGone,
    };
    Outcome outcome = Outcome::Cleared;
    int records = 0;                 // work records removed
    platform::db::Decimal givenBack; // material given back to stock and reserve
};

// Clears a line's works: gives back to the count and the reserve of every stock row of the
// material what the records took (the product's mass times the quantity recorded in the line's
// first operation; the paint, which recording never takes, stays as it is; a "give_back" row of
// the stock ledger for each stock row), removes the records
// with the brigades listed for them,
// sets every time-sheet cell they filled to the hours of what remains, and puts the line back in
// production (state 2) with `done` 0 on the line and on every operation.
WorksCleared clearWorks(platform::db::Connection& connection, qint64 lineId,
                        const platform::db::Reopens& reopen = {});

} // namespace movements

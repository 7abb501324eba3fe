// Finished-goods receipts: marking produced lines for receipt, and posting the marked lines into a
// receipt order at average cost.
//
// Each function is one unit of work: it locks and reads what it decides on, writes, commits and
// reads again the lists the screen shows next (`reopen`) in the same round trip. None asks the
// user anything; each returns what happened.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/UnitOfWork.h"

#include <QtGlobal>
#include <vector>

namespace movements {

// Marks the lines for receipt ("+"), each with the labour sum of its work records (rate times
// quantity) as its job_price: only lines produced (state 3) and not marked yet; a line marked,
// received or taken back meanwhile is left as it is. One round trip. Returns how many were marked.
int markForReceipt(platform::db::Connection& connection, const std::vector<qint64>& lineIds,
                   const platform::db::Reopens& reopen = {});

// Takes the mark off a line marked for receipt; its job_price becomes 0. A line received meanwhile
// keeps its mark and its labour. One round trip. Returns whether the mark was taken off.
bool unmarkForReceipt(platform::db::Connection& connection, qint64 lineId, const platform::db::Reopens& reopen = {});

struct FinishedPosting {
    enum class Outcome {
        Posted,    // the lines still marked are posted (possibly none)
        OrderGone, // the receipt order was deleted meanwhile: nothing is written
        ZeroTotal, // a product's stock plus the quantity received is 0: nothing is written
    };
    Outcome outcome = Outcome::Posted;
    int posted = 0;
    int skipped = 0;    // no longer marked, or received at another workstation meanwhile
    qint64 product = 0; // ZeroTotal: the product whose cost cannot be worked out
};

// Posts the lines, in the order given, into the receipt order, all in one transaction. For each
// line still produced and marked (re-checked under its lock):
//   - a receipt line (product, unit 4, quantity done, sum job_price + gds_price, the line, accepted);
//   - its quantity added to the row of (order's store, product), inserted when there is none;
//   - the new average unit costs of the product, each
//       (unit cost x quantity on stock + line's value) / (quantity on stock + quantity done)
//     rounded to 2 decimals, exact halves to even, for the cost (value: the line's sum), the
//     labour (its job_price) and the material (its gds_price), with the product's current unit
//     costs (the average over its stock rows, which carry the same costs after every receipt) and
//     its quantity in every store; written into every stock row of the product and its cost_price;
//   - the stock ledger: a "finished" row for the store's row and a "cost" row for each other store
//     whose cost changed, naming the order and the new receipt line, with the unit cost before and after;
//   - the line received (accept_stock 2, id_stock_in) and its work records accepted (ok = 'ok').
// Lines of one product follow one another: each sees the stock and costs the one before left.
// Locks: the order, the lines, the products' item rows, their stock rows.
FinishedPosting postFinishedReceipt(platform::db::Connection& connection, qint64 orderId,
                                    const std::vector<qint64>& lineIds, const platform::db::Reopens& reopen = {});

// (unit cost x quantity on stock + value received) / (quantity on stock + quantity received),
// rounded to 2 decimals with exact halves to the even neighbour (exposed for its tests).
platform::db::Decimal finishedAverageCost(const platform::db::Decimal& unitCost, const platform::db::Decimal& onStock,
                                          const platform::db::Decimal& value, const platform::db::Decimal& received);

} // namespace movements

// Raw-material receipts: accepting a receipt line into stock at average cost, and copying bought
// purchase lines into a receipt order.
//
// A movement is a function over the connection and plain values. It runs as one unit of work:
// the first round trip locks and reads what it decides on, the second writes, commits and reads
// again the lists the screen shows next (`reopen`). It never asks the user anything; it returns
// what happened, and the screen shows the message.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/UnitOfWork.h"

#include <QtGlobal>
#include <vector>

namespace movements {

enum class RawAcceptance {
    Accepted,
    AlreadyAccepted, // accepted before, here or at another workstation: nothing changes
    LineGone,        // the line was deleted meanwhile
    ZeroTotal,       // stock plus receipt is 0: no average cost can be worked out
};

// Accepts the receipt line into the stock of its order's store: the quantity is added to the row
// of (store, item), inserted when there is none; the new average cost of the item,
//   A = (P x C + p x n) / (C + n),
// with P the item's current unit cost (every stock row of an item carries the same cost after a
// receipt; their average is taken), C its quantity in all stores, p and n the line's price and
// quantity, rounded to 15 significant digits, goes into every stock row of the item and into
// the item's cost_price; the line becomes accepted. Receipts of one item take their turn (its
// row is locked), so two acceptances at the same moment both count. The stock ledger gets a
// "raw_receipt" row for the store's row and a "cost" row for each other store whose cost changed,
// naming the order and the line, with the unit cost before and after.
RawAcceptance acceptRawReceiptLine(platform::db::Connection& connection, qint64 lineId,
                                   const platform::db::Reopens& reopen = {});

// The new average cost (exposed for its tests): (P x C + p x n) / (C + n) to 15 significant digits.
platform::db::Decimal averageCost(const platform::db::Decimal& unitCost, const platform::db::Decimal& quantity,
                                  const platform::db::Decimal& price, const platform::db::Decimal& received);

struct CopiedPurchaseLines {
    int copied = 0;
    int skipped = 0; // no longer being bought: taken onto stock by another workstation meanwhile
    bool orderGone = false; // the receipt order was deleted meanwhile: nothing is copied or marked
};

// Copies the purchase lines being bought (state 1) into the receipt order as lines not yet
// accepted (item, its unit, quantity, unit price) and marks them "На складе" (state 2), all in one
// transaction. A line another workstation has copied meanwhile is skipped, never copied twice. The
// order is locked against its delete meanwhile; when it is gone, nothing is written.
CopiedPurchaseLines copyPurchaseLines(platform::db::Connection& connection, qint64 orderId,
                                      const std::vector<qint64>& purchaseLineIds,
                                      const platform::db::Reopens& reopen = {});

} // namespace movements

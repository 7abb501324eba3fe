// Issuing a production line's materials: the store each issue line is served from, and the issue
// itself, which readies the line for production.
//
// Each is one unit of work that locks what it decides on first and re-checks it under the lock;
// it returns what happened and the screen shows the message.
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/UnitOfWork.h"

#include <QtGlobal>

namespace movements {

enum class StoreChoice {
    Chosen,
    ShortReserve,  // the store reserves less of the item than the line needs: "Недостаточно ТМЦ на складе!"
    AlreadyIssued, // issued meanwhile: its store stays
    LineGone,
};

// Sets the store an issue line is served from, when the store's reserve of the line's item is at
// least the line's quantity (equal is enough; a store without the item reserves nothing). The
// issue line and then the store's stock row are locked, so the check holds when the store is set.
StoreChoice chooseIssueStore(platform::db::Connection& connection, qint64 issueLineId, qint64 storeId,
                             const platform::db::Reopens& reopen = {});

enum class IssueOutcome {
    Issued,
    AlreadyIssued, // issued before, here or at another workstation: nothing changes
    NoStore,       // "Необходимо указать склад отгрузки ТМЦ!"
    NoPaintStore,  // the line's paint issue line has no store: "Необходимо указать склад отгрузки для краски!"
    NoOperations,  // the product's process has no operations, or the line is not reserved: "Нет опреаций!"
    LineGone,
};

// Issues the production line of an issue line, checked in this order under the locks of the
// production line and of its issue lines: the issue line not issued yet, its store chosen, the
// store of the paint issue line chosen (a painted line), operations to do while the line is
// reserved (state 1). Then, in one transaction: one progress row per operation of the product's
// process (nothing done, the line's whole quantity, the operation's place), every issue line of
// the production line issued, the line in state 2 with its material cost: the value of the issue
// line plus the value of the paint issue line.
IssueOutcome issueLine(platform::db::Connection& connection, qint64 issueLineId,
                       const platform::db::Reopens& reopen = {});

} // namespace movements

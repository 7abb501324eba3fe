// Receipt orders of either warehouse: deleting an order that has no accepted lines, race-free
// against the acceptance and the posting of lines into it at the same moment.
#pragma once

#include "movements/DocumentDeletion.h"

namespace movements {

// Deletes the receipt order with its lines while none of them is accepted. The order and its lines
// are locked first, so a line accepted or posted into it at this moment either waits or keeps the
// order. One round trip with the reopen of the list.
DocumentDeletion deleteReceiptOrder(platform::db::Connection& connection, qint64 order,
                                    const platform::db::Reopens& reopen = {});

} // namespace movements

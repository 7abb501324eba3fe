// Purchase request lines: their states and how a line moves between them, is repriced or goes,
// each safe against another workstation taking the line onto stock at the same moment.
#pragma once

#include "platform/db/Decimal.h"
#include "platform/db/UnitOfWork.h"

#include <memory>

namespace movements {

// The states of a purchase request line.
inline constexpr int kDrawingUp = 0; // "Оформление"
inline constexpr int kBuying = 1;    // "Закупка"
inline constexpr int kOnStock = 2;   // "На складе": taken into a receipt, no longer changed by purchasing

// A line's state as the lists show it, the column s_state of a line `ps`.
extern const char* const kPurchaseLineStateCaption;

// Moves the line between "Оформление" and "Закупка", away from the state the screen showed: only
// from that state and only with a price, so a line moved or taken onto stock meanwhile stays.
void movePurchaseLine(platform::db::UnitOfWork& work, int lineId, int shownState);
// Sets the price of a line not yet on stock.
void repricePurchaseLine(platform::db::UnitOfWork& work, int lineId, const platform::db::Decimal& price);
// Deletes the line when it is still in "Оформление", also when it is moved on at this very
// moment; the result holds the line's id when it went and no row when it stayed.
std::shared_ptr<const platform::db::Result> deletePurchaseLine(platform::db::UnitOfWork& work, int lineId);

} // namespace movements

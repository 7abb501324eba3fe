// The way to an item's stock ledger ("Движение ТМЦ") from the lists of every area: the stock
// lists and the item list get a button that opens it for their current item. The warehouse
// registers the screen's entry point at start-up.
#pragma once

#include "platform/ui/Form.h"

#include <QPushButton>
#include <QtGlobal>
#include <functional>

namespace ui {

using ItemLedgerEntry = std::function<void(qint64 itemId)>;
void setItemLedgerEntry(ItemLedgerEntry entry);
// Opens "Движение ТМЦ" of the item (nothing when no screen is registered or the item is 0).
void showItemLedger(qint64 itemId);

// A "Движение ТМЦ" button placed right after `after` in its row of buttons; a click opens the
// ledger of the item `currentItem` returns (0: no row, nothing opens).
QPushButton* addItemLedgerButton(platform::ui::Form& list, QPushButton* after, std::function<qint64()> currentItem);

} // namespace ui

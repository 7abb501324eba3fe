// The stock ledger as the program reads it: an item's history with the running balance
// ("Движение ТМЦ") and the stock checked against the ledger ("Проверка остатков"). The movements
// write the ledger themselves, each in its own transaction.
#pragma once

namespace movements {

// An item's ledger rows within a date range, in the order they were written, each with the
// count and the reserve the item held after it (in the chosen store, or in all stores when the
// store is 0): the running balance adds up every row before the range too. Parameters: item,
// store (0: all), date_from, date_to (both days included). Columns: id, moment, login, kind,
// kind_caption, doc_kind, doc_id, doc_caption, line_id, record_id, id_stock, d_caption, d_count,
// d_reserve, count_after, reserve_after, price_before, price_after.
extern const char* const kItemHistory;

// The stores an item's ledger names, for the store box: id, s_caption. Parameter: item.
extern const char* const kItemLedgerStores;

// The item's name: marka. Parameter: item.
extern const char* const kItemName;

// "Проверка остатков": every store and item whose count or reserve differs from the ledger.
// Columns: id_stock, id_ii, ii_caption, d_caption, count, reserve, ledger_count, ledger_reserve,
// count_difference, reserve_difference, movements.
extern const char* const kStockDifferences;

} // namespace movements

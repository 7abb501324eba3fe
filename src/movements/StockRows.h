// The one writer of stock rows (stk_stocks.stock) in the movements. Each kind of change is one
// statement that changes the rows and writes the ledger row (stk_ledger.ledger) of every row it
// changed in the same statement (a data-modifying CTE), so the ledger costs no statement and no
// round trip of its own and goes with the movement when it is rolled back. Every movement that
// changes stock queues one of these; none writes a stock row itself.
#pragma once

#include <QString>

namespace movements::stockrows {

// Received goods into the store's row (made when missing: its unit costs are then the given ones;
// an existing row keeps its costs and gains the count). The ledger row has kind `kind`, names the
// receipt order :order and the line `line` (an SQL expression over the parameters and the CTEs of
// `before`), the count received and the row's unit cost before (none for a new row) and after.
// `before`: CTEs written ahead of the change in the same statement ("name as (...),\n"), or empty.
// Parameters: :store, :item, :n (the quantity), :cost (the unit cost), :labour and :material (a
// finished product's unit costs of labour and of material; NULL for a raw material: 0 in a new
// row), :order.
QString addToStore(const char* kind, const char* line, const char* before = "");

// The new unit cost in every store's row of the item (and, when :labour and :material are not
// NULL, the unit costs of labour and material); the ledger gets a `cost` row for each other store
// than :store whose unit cost changed, naming the receipt order :order and the line `line` (an SQL
// expression). Parameters: :item, :store, :cost, :labour, :material, :order.
QString setCost(const char* line);

// A production line launched: the reserve of every stock row of the item rises by :q.
// Parameters: :item, :q, :order (the production order), :line (its line).
extern const char* const kReserve;

// Work recorded on a line's first operation: :q of the material goes out of the count and the
// reserve of every stock row of it, the ledger naming the work record just written.
// Parameters: :item, :q, :order, :line.
extern const char* const kConsume;

// A line's works cleared: :q of the material comes back into the count and the reserve of every
// stock row of it. Parameters: :item, :q, :order, :line.
extern const char* const kGiveBack;

} // namespace movements::stockrows

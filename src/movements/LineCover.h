// A production line's needs and the stock that covers them, as every list of lines and the launch
// (movements/Reservation) work them out: SQL fragments put into their statements, so the rule is
// written once.
#pragma once

#include <QString>

namespace movements::linecover {

// The material a line needs: its product's unit mass times its quantity. `product` is the alias of
// the product's inventory_items row, `line` that of the line (mnf_app.app_spec).
QString materialNeed(const char* product, const char* line);

// The paint a line needs: its product's paint consumption times its quantity.
QString paintNeed(const char* product, const char* line);

// A derived table, per product (id_inventory_items), of the stock that covers its material
// (stk_gds): the distinct counts of the stock rows of its process materials added up; no row for a
// product none of whose materials has a stock row. `stock` names the stock rows to sum: the table,
// or rows the statement has locked (a CTE with the columns id_ii and count).
QString materialCover(const char* stock = "stk_stocks.stock");

// A derived table, per item (id_ii), of the stock that covers it as a paint (stk_ral): the distinct
// counts of its stock rows added up.
QString paintCover(const char* stock = "stk_stocks.stock");

// The lines a list shows with what covers them: `FROM` the lines (as1) with their product (ii), its
// unit (m), the paint (ii2, none for an unpainted line), the product's process (pt) and material
// (ii1), the order (ad), and the material and paint cover (gs.stk_gds, rs.stk_ral).
QString linesWithCover();

} // namespace movements::linecover

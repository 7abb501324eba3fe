/*
 * Holds the accepted-lines count query and a delete routine that receipt order lists share. The
 * routine hands ui::deleteDocument the counting dataset, its parameter name, the question and
 * refusal texts, and a callback that performs the deletion.
 */
#include "warehouse/ReceiptOrderList.h"

#include "movements/ReceiptOrders.h"
#include "ui/ListScreen.h"

namespace warehouse {

// Counts the lines of order :id_stock_in whose accept is true; the result column is cnt.
const char* const kAcceptedLinesOfOrder =
    R"sql(select count(si.id) as cnt from stk_stocks.spec_in si where si.id_stock_in = :id_stock_in and si.accept=true)sql";

namespace {

const QString kHasAcceptedLines =
    QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");

} // namespace

void deleteCurrentOrder(platform::db::Dataset& orders, platform::db::Dataset& acceptedLines, const QString& question,
                        bool keepSort)
{
    // The order's lines go with it (the database cascades).
    ui::deleteDocument(orders, {&acceptedLines, QStringLiteral("id_stock_in"), question, kHasAcceptedLines,
                                [&orders, keepSort](qint64 id) {
                                    // Returns true only when the deletion reports accepted lines,
                                    // which tells deleteDocument to show the refusal text.
                                    return movements::deleteReceiptOrder(orders.connection(), id, {{&orders, false, keepSort}})
                                           == movements::DocumentDeletion::HasAcceptedLines;
                                }});
}

} // namespace warehouse

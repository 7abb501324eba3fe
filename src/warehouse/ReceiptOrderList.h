// What the raw-material and the finished-goods receipt order lists share: counting an order's
// accepted lines and deleting the current order with its lines.
#pragma once

#include "platform/db/Dataset.h"

#include <QString>

namespace warehouse {

// The accepted lines of one receipt order (parameter id_stock_in, column cnt): each list's
// cnt_order_in.
extern const char* const kAcceptedLinesOfOrder;

// "Удалить" of a receipt order list: an order with accepted lines is refused ("У ордера есть
// принятые строки спецификации!", checked before the question and again under the order's lock);
// otherwise, after a Yes to `question`, the order goes with its lines and the list is read again
// (keeping its sort when asked), in one round trip.
void deleteCurrentOrder(platform::db::Dataset& orders, platform::db::Dataset& acceptedLines, const QString& question,
                        bool keepSort);

} // namespace warehouse

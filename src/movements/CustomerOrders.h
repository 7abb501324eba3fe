// Customer orders: adding a line and deleting lines and orders, race-free against production,
// which accepts lines at the same moment.
#pragma once

#include "movements/DocumentDeletion.h"
#include "platform/db/Connection.h"
#include "platform/db/Decimal.h"
#include "platform/db/UnitOfWork.h"

#include <QtGlobal>

namespace movements {

struct NewOrderLine {
    qint64 order = 0;
    qint64 product = 0;
    platform::db::Decimal quantity;
    qint64 paint = 0;    // 0 for an unpainted product
    qint64 material = 0; // the material of the product's process
    platform::db::Decimal price;
    platform::db::Decimal cost; // the product's cost when the line is written
};

enum class LineAdding { Added, SameProduct, OrderGone };

// Adds the line in state 0. One product once per order: the unique index refuses a second line,
// also one another workstation writes at the same moment. An order deleted meanwhile gets no line.
LineAdding addOrderLine(platform::db::Connection& connection, const NewOrderLine& line,
                        const platform::db::Reopens& reopen = {});

using OrderDeletion = DocumentDeletion;

// Deletes the order with its lines while every line is still in state 0. The order and its lines
// are locked first, so a line production accepts at this moment either waits or keeps the order.
OrderDeletion deleteOrder(platform::db::Connection& connection, qint64 order, const platform::db::Reopens& reopen = {});

enum class LineDeletion { Deleted, Accepted, Gone };

// Deletes the line while it is in state 0 (re-read after any concurrent acceptance).
LineDeletion deleteOrderLine(platform::db::Connection& connection, qint64 line, const platform::db::Reopens& reopen = {});

} // namespace movements

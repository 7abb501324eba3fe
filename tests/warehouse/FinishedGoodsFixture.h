// The finished-goods screens over the demo plant, driven as a storekeeper does: the stock list from
// the main menu, its receipt orders, the header editor and the posting screen.
#pragma once

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "support/AppFixture.h"
#include "warehouse/FinishedStock.h"
#include "warehouse/FinishedReceiptOrderList.h"
#include "warehouse/FinishedReceiptLines.h"
#include "warehouse/FinishedReceiptHeaderEditor.h"

#include <functional>

namespace finishedtest {

// Demo plant: receipt orders of the finished-goods store (7) and what they hold.
inline constexpr int kFilledOrder = 4; // the brackets of line 1, received
inline constexpr int kEmptyOrder = 5;  // to be filled
inline constexpr int kReadyLine = 2;   // 10 cabinets (item 12) in RAL 7024, produced; records worth 1145
inline constexpr int kCabinet = 12;

class FinishedGoodsTest : public testsupport::DemoAppTest {
protected:
    // Opens the finished-goods stock from "Склады" / "Склад ГП и заготовок" and drives it.
    void withStock(const std::function<void(FinishedStock&)>& drive)
    {
        host.once<FinishedStock>([drive](FinishedStock& stock) { drive(stock); });
        mainWindowScreen->finishedStockCommand->trigger();
    }

    // The stock list's "Приход": the receipt orders.
    void withOrders(FinishedStock& stock, const std::function<void(FinishedReceiptOrderList&)>& drive)
    {
        host.once<FinishedReceiptOrderList>([drive](FinishedReceiptOrderList& orders) { drive(orders); });
        stock.receiptButton->click();
    }

    // Both at once, from the main menu.
    void withOrders(const std::function<void(FinishedReceiptOrderList&)>& drive)
    {
        withStock([&](FinishedStock& stock) { withOrders(stock, drive); });
    }

    // Makes the order current in the list; returns its grid row.
    static int selectOrder(FinishedReceiptOrderList& orders, int orderId)
    {
        EXPECT_TRUE(orders.receiptOrders.locate("id", orderId)) << "order " << orderId << " not listed";
        return orders.receiptOrders.recNo() - 1;
    }

    // Opens the order by a double click on its row, and drives the posting screen.
    void withOrder(FinishedReceiptOrderList& orders, int orderId, const std::function<void(FinishedReceiptLines&)>& drive)
    {
        const int row = selectOrder(orders, orderId);
        host.once<FinishedReceiptLines>([drive](FinishedReceiptLines& receipt) { drive(receipt); });
        orders.ordersGrid->doubleClickRow(row);
    }

    // Makes the line current in the entry view; returns its grid row.
    static int selectLine(FinishedReceiptLines& receipt, int lineId)
    {
        EXPECT_TRUE(receipt.readyLines.locate("id", lineId)) << "line " << lineId << " not listed";
        return receipt.readyLines.recNo() - 1;
    }

    static QString cell(platform::ui::Grid* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
    static QStringList titles(platform::ui::Grid* grid)
    {
        QStringList t;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            t << grid->model()->headerData(c, Qt::Horizontal).toString();
        return t;
    }

    // "accept_stock:job_price" of the line.
    QString mark(int lineId) const
    {
        return value(QStringLiteral("select accept_stock || ':' || trim_scale(job_price) from mnf_app.app_spec where id = %1")
                         .arg(lineId));
    }
};

} // namespace finishedtest

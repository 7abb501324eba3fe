// The raw-material warehouse screens over the demo plant, driven as a storekeeper does: the stock
// list from the main menu, the receipt orders behind "Приход", the header editor, the lines screen,
// the line editor with the real item picker and the purchase-line chooser.
#pragma once

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/ItemList.h"
#include "support/AppFixture.h"
#include "support/UserActions.h"
#include "warehouse/RawStock.h"
#include "warehouse/RawReceiptOrderList.h"
#include "warehouse/RawReceiptLines.h"
#include "warehouse/RawReceiptHeaderEditor.h"
#include "warehouse/RawReceiptLineEditor.h"
#include "warehouse/PurchaseLinePicker.h"

#include <QBrush>
#include <functional>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace warehousetest {

inline const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");
inline const QString kLineAccepted = QStringLiteral("Невозможно удалить принятую строку спецификации!");
inline const QString kOrderHasAcceptedLines =
    QStringLiteral("У ордера есть принятые строки спецификации!\nУдаление невозможно.");
inline const QString kDeleteOrder = QStringLiteral("Удалить ордер (будут удалены все строки спецификации)?");

// The demo plant.
inline constexpr int kRawStore = 5;       // Склад сырья (type 2), the only raw-material store
inline constexpr int kSteelSupplier = 2;  // ООО «СтальПрофи»
inline constexpr int kSheet15 = 1;        // Лист 08пс 1,5 мм: 1000 kg at 92.5 in the raw store
inline constexpr int kSheet20 = 2;        // Лист 08пс 2,0 мм: 740 kg at 95 (150 reserved)
inline constexpr int kGalvanised = 4;     // Лист оцинкованный 0,7 мм: 150 kg at 110
inline constexpr int kBolt = 17;          // Болт М8х20: 2000 pcs at 4.2
inline constexpr int kBlank = 9;          // Заготовка корпуса ШР-1: a blank (type 1)
inline constexpr int kCableDuct = 16;     // Короб кабельный КК-100: a product without stock
inline constexpr int kOrderAccepted = 1;  // steel: every line accepted
inline constexpr int kOrderWaiting = 3;   // one line accepted, one (Лист 08пс 1,5 мм, 500 at 91) waiting
inline constexpr int kBoughtSheet = 2;    // purchase line being bought: Лист 08пс 2,0 мм, 300 at 94
inline constexpr int kBoughtBolts = 4;    // purchase line being bought: Болт М8х20, 1000 at 4.5

class WarehouseTest : public testsupport::DemoAppTest {
protected:
    static platform::db::Dataset& stock() { return dataModule->stock; }
    static platform::db::Dataset& orders() { return dataModule->receiptOrders; }

    // Opens the stock list from "Склады" / "Склад сырья и заготовок" and drives it.
    void withStockList(const std::function<void(RawStock&)>& drive)
    {
        host.once<RawStock>([drive](RawStock& list) { drive(list); });
        mainWindowScreen->rawStockCommand->trigger();
    }

    // The stock list, then "Приход": the receipt orders.
    void withOrderList(const std::function<void(RawReceiptOrderList&)>& drive)
    {
        withStockList([&](RawStock& stockList) {
            host.once<RawReceiptOrderList>([drive](RawReceiptOrderList& list) { drive(list); });
            stockList.receiptButton->click();
        });
    }

    // Makes the order current in the list; returns its grid row.
    static int selectOrder(int orderId)
    {
        EXPECT_TRUE(orders().locate("id", orderId)) << "order " << orderId << " not listed";
        return orders().recNo() - 1;
    }

    // Opens the lines of the order by a double click on its row, and drives the lines screen.
    void withLines(RawReceiptOrderList& list, int orderId, const std::function<void(RawReceiptLines&)>& drive)
    {
        const int row = selectOrder(orderId);
        host.once<RawReceiptLines>([drive](RawReceiptLines& lines) { drive(lines); });
        list.ordersGrid->doubleClickRow(row);
    }

    // The order list and the lines of one order.
    void withLinesOf(int orderId, const std::function<void(RawReceiptLines&)>& drive)
    {
        withOrderList([&](RawReceiptOrderList& list) { withLines(list, orderId, drive); });
    }

    // The next item pick (item list in mode 4) chooses this item.
    void scriptItemPick(int itemId)
    {
        host.once<ItemList>([itemId](ItemList& list) {
            EXPECT_EQ(list.Tag, ItemList::kModeReceipt);
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            ASSERT_TRUE(dataModule->items.locate("id", itemId)) << "item " << itemId << " not offered";
            list.changeButton->click();
        });
    }

    // "Добавить" on the lines screen, with the line editor driven by drive.
    void withLineEditor(RawReceiptLines& lines, const std::function<void(RawReceiptLineEditor&)>& drive)
    {
        host.once<RawReceiptLineEditor>([drive](RawReceiptLineEditor& editor) { drive(editor); });
        lines.addButton->click();
    }

    // Fills the line editor as a user does (item 0: no item picked). Leaves it open.
    void fillLine(RawReceiptLineEditor& editor, int item, const QString& quantity, const QString& price)
    {
        if (item != 0) {
            scriptItemPick(item);
            editor.pickItemButton->click();
        }
        editor.quantityBox->setText(quantity);
        editor.priceBox->setText(price);
    }

    // Adds a line through the editor; the editor is expected to close.
    void addLine(RawReceiptLines& lines, int item, const QString& quantity, const QString& price)
    {
        withLineEditor(lines, [&](RawReceiptLineEditor& editor) {
            fillLine(editor, item, quantity, price);
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible()) << "the line was not written";
        });
    }

    // Makes the line of the item current; returns its grid row.
    static int selectLine(RawReceiptLines& lines, int item)
    {
        EXPECT_TRUE(lines.orderLines.locate("id_gds", item)) << "no line of item " << item;
        return lines.orderLines.recNo() - 1;
    }

    // A double click on the line of the item: accepts it.
    static void acceptLine(RawReceiptLines& lines, int item)
    {
        lines.linesGrid->doubleClickRow(selectLine(lines, item));
    }

    static QString cell(platform::ui::Grid* grid, int row, int column) { return testsupport::cell(grid, row, column); }
    static bool paintedPaleRed(platform::ui::Grid* grid, int row)
    {
        const QVariant background = grid->model()->index(row, 0).data(Qt::BackgroundRole);
        return background.isValid() && background.value<QBrush>().color() == platform::ui::kPaleRed;
    }

    // "count|reserve|price" of the stock row of the store and item, "<no row>" when none.
    QString stockRow(int store, int item) const
    {
        return value(QStringLiteral("select count::text || '|' || reserve::text || '|' || price::text "
                                    "from stk_stocks.stock where id_stock = %1 and id_ii = %2")
                         .arg(store)
                         .arg(item));
    }
    QString costPrice(int item) const
    {
        return value(QStringLiteral("select cost_price from cmn_inventory_items.inventory_items where id = %1").arg(item));
    }
    int lineCount(int orderId) const
    {
        return value(QStringLiteral("select count(*) from stk_stocks.spec_in where id_stock_in = %1").arg(orderId)).toInt();
    }
    int orderCount() const { return value("select count(*) from stk_stocks.stock_in").toInt(); }
};

} // namespace warehousetest

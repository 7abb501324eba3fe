// The order screens over the demo plant, driven as a user does: the list from the main menu, the
// header editor with the real worker and counterparty pickers, the lines screen and the line editor
// with the real item picker.
#pragma once

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/ItemList.h"
#include "orders/OrderList.h"
#include "orders/OrderLines.h"
#include "orders/OrderHeaderEditor.h"
#include "orders/OrderLineEditor.h"
#include "reference/CounterpartyList.h"
#include "reference/WorkerList.h"
#include "support/DropDown.h"
#include "support/AppFixture.h"
#include "support/Picks.h"
#include "support/QtPrinters.h"

#include <QBrush>
#include <functional>
#include <ostream>


namespace orderstest {

inline const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");

// Demo plant: items and what the order lines rely on.
inline constexpr int kCabinet = 12;   // Шкаф распределительный ШР-1: painted, process material 9, cost 1450
inline constexpr int kBracket = 13;   // Кронштейн КР-40 окрашенный: painted, material 2, cost 87.4
inline constexpr int kRack = 14;      // Стеллаж СТ-2000: painted
inline constexpr int kShelf = 15;     // Полка ПЛ-800: unpainted, material 4, cost 390
inline constexpr int kCableDuct = 16; // Короб кабельный КК-100: painted, no process
inline constexpr int kRal7024 = 6;
inline constexpr int kRal3005 = 7;

// What one line of the editor is given.
struct LineInput {
    int item;
    QString quantity;
    QString price;
    int paint = 0; // the colour chosen in the box; 0 leaves the box empty
};

class OrdersTest : public testsupport::DemoAppTest {
protected:
    static platform::db::Dataset& orders() { return dataModule->orders; }

    // Opens the order list from "Маркетинг" / "Заявки" and drives it.
    void withOrderList(const std::function<void(OrderList&)>& drive)
    {
        host.once<OrderList>([drive](OrderList& list) { drive(list); });
        mainWindowScreen->ordersCommand->trigger();
    }

    // Makes the order current in the list; returns its grid row.
    static int selectOrder(int orderId)
    {
        EXPECT_TRUE(orders().locate("id", orderId)) << "order " << orderId << " not listed";
        return orders().recNo() - 1;
    }

    // Opens the lines of the order by a double click on its row, and drives the lines screen.
    void withLines(OrderList& list, int orderId, const std::function<void(OrderLines&)>& drive)
    {
        const int row = selectOrder(orderId);
        host.once<OrderLines>([drive](OrderLines& lines) { drive(lines); });
        list.ordersGrid->doubleClickRow(row);
    }

    // The next worker pick (personnel list in mode 43) chooses this person.
    void scriptWorkerPick(int personId) { testsupport::scriptWorkerPick(host, 43, personId); }

    // The next counterparty pick (counterparty list in mode 43) chooses this counterparty.
    void scriptCounterpartyPick(int counterpartyId)
    {
        host.once<CounterpartyList>([counterpartyId](CounterpartyList& list) {
            EXPECT_EQ(list.Tag, 43);
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            EXPECT_FALSE(list.addButton->isVisible());
            EXPECT_FALSE(list.deleteButton->isVisible());
            ASSERT_TRUE(dataModule->counterparties.locate("id", counterpartyId));
            list.changeButton->click();
        });
    }

    // The next product pick (item list in mode 5) chooses this item.
    void scriptProductPick(int itemId)
    {
        host.once<ItemList>([itemId](ItemList& list) {
            EXPECT_EQ(list.Tag, ItemList::kModeOrderLine);
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            ASSERT_TRUE(dataModule->items.locate("id", itemId)) << "item " << itemId << " not offered";
            list.changeButton->click();
        });
    }

    // Fills the line editor as a user does: picks the product, types quantity and price, chooses
    // the colour. Leaves the editor open.
    void fillLine(OrderLineEditor& editor, const LineInput& in)
    {
        if (in.item != 0) {
            scriptProductPick(in.item);
            editor.pickProductButton->click();
        }
        editor.quantityBox->setText(in.quantity);
        editor.priceBox->setText(in.price);
        if (in.paint != 0) {
            ASSERT_TRUE(editor.paints.locate("id", in.paint));
            testsupport::chooseInDropDownWithKeys(editor.paintBox, editor.paints.recNo() - 1);
        }
    }

    // "Добавить" on the lines screen, with the editor driven by drive.
    void withLineEditor(OrderLines& lines, const std::function<void(OrderLineEditor&)>& drive)
    {
        host.once<OrderLineEditor>([drive](OrderLineEditor& editor) { drive(editor); });
        lines.addButton->click();
    }

    // Adds a line through the editor and "Записать"; the editor is expected to close.
    void addLine(OrderLines& lines, const LineInput& in)
    {
        withLineEditor(lines, [&](OrderLineEditor& editor) {
            fillLine(editor, in);
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible()) << "the line was not written";
        });
    }

    static QString cell(platform::ui::Grid* grid, int row, int column)
    {
        return grid->model()->index(row, column).data().toString();
    }
    static bool paintedPaleRed(platform::ui::Grid* grid, int row)
    {
        const QVariant background = grid->model()->index(row, 0).data(Qt::BackgroundRole);
        return background.isValid() && background.value<QBrush>().color() == platform::ui::kPaleRed;
    }

    int lineCount(int orderId) const
    {
        return value(QStringLiteral("select count(*) from mnf_app.app_spec where id_app_doc = %1").arg(orderId)).toInt();
    }
    int orderCount() const { return value("select count(*) from mnf_app.app_doc").toInt(); }
};

} // namespace orderstest

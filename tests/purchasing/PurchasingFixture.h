// The purchasing screens over the demo plant, driven as a user does: the request list from the
// main menu, the header editor with the real worker and counterparty pickers, the lines screen,
// the line editor with the real item picker and the price editor.
#pragma once

#include "app/MainWindow.h"
#include "data/DataModule.h"
#include "items/ItemList.h"
#include "purchasing/PurchaseRequestList.h"
#include "purchasing/PurchaseRequestHeaderEditor.h"
#include "purchasing/PurchaseRequestLines.h"
#include "purchasing/PurchaseLineEditor.h"
#include "purchasing/PurchaseLinePriceEditor.h"
#include "reference/CounterpartyList.h"
#include "reference/WorkerList.h"
#include "support/AppFixture.h"
#include "support/Picks.h"
#include "support/UserActions.h"

#include <functional>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace purchasingtest {

using testsupport::cell;

inline const QString kAllFields = QStringLiteral("Все поля должны быть заполнены!");
inline const QString kSameMaterial = QStringLiteral("Такая позиция есть в спецификации!");
inline const QString kNoPrice = QStringLiteral("Цена не может быть 0!");
inline const QString kLineBought = QStringLiteral("Невозможно удалить принятую строку спецификации!");

// Demo plant. Requests: 1 (supplier 2; sheet 1,5 "На складе", sheet 2,0 "Закупка", tube
// "Оформление"), 2 (supplier 5; bolts "Закупка", galvanised sheet without price), 3 (raised by
// production for order 5 line 11: no supplier, tube without price).
inline constexpr int kSheet15 = 1;      // Лист 08пс 1,5 мм, кг
inline constexpr int kSheet20 = 2;      // Лист 08пс 2,0 мм, кг
inline constexpr int kTube = 3;         // Труба профильная 40х20х2, м
inline constexpr int kGalvanised = 4;   // Лист оцинкованный 0,7 мм, кг
inline constexpr int kBolt = 17;        // Болт М8х20
inline constexpr int kBogdanova = 14;   // Богданова Ольга Игоревна
inline constexpr int kOrlova = 15;      // Орлова Марина Викторовна
inline constexpr int kStalProfi = 2;    // ООО «СтальПрофи»
inline constexpr int kColorMarket = 3;  // ООО «Колор-Маркет»
inline const QString kStalProfiName = QStringLiteral("Общество с ограниченной ответственностью «СтальПрофи»");
inline const QString kColorMarketName = QStringLiteral("Общество с ограниченной ответственностью «Колор-Маркет»");

// Columns of the request list and of the lines screen.
enum RequestColumn { ReqId, ReqPerson, ReqSupplier, ReqDelivery, ReqCreated, ReqSum, ReqOrder, ReqLines };
enum LineColumn { LineMaterial, LineQuantity, LineUnit, LinePrice, LineState };

// What one line of the line editor is given.
struct LineInput {
    int material; // 0: no material picked
    QString quantity;
    QString price;
};

class PurchasingTest : public testsupport::DemoAppTest {
protected:
    static platform::db::Dataset& requests() { return purchaseRequestList->requests; }

    // Opens the request list from "Снабжение" / "Закупка" and drives it.
    void withRequestList(const std::function<void(PurchaseRequestList&)>& drive)
    {
        host.once<PurchaseRequestList>([drive](PurchaseRequestList& list) { drive(list); });
        mainWindowScreen->purchaseCommand->trigger();
    }

    // Makes the request current in the list; returns its grid row.
    static int selectRequest(int requestId)
    {
        EXPECT_TRUE(requests().locate("id", requestId)) << "request " << requestId << " not listed";
        return requests().recNo() - 1;
    }
    static QString requestCell(PurchaseRequestList& list, int requestId, int column)
    {
        return cell(list.requestsGrid, selectRequest(requestId), column);
    }

    // Opens the lines of the request by a double click on its row, and drives the lines screen.
    void withLines(PurchaseRequestList& list, int requestId, const std::function<void(PurchaseRequestLines&)>& drive)
    {
        const int row = selectRequest(requestId);
        host.once<PurchaseRequestLines>([drive](PurchaseRequestLines& lines) { drive(lines); });
        list.requestsGrid->doubleClickRow(row);
    }
    void withLinesOf(int requestId, const std::function<void(PurchaseRequestLines&)>& drive)
    {
        withRequestList([&](PurchaseRequestList& list) { withLines(list, requestId, drive); });
    }

    // Makes the line of the material current; returns its grid row.
    int selectLine(PurchaseRequestLines& lines, int material) const
    {
        const QString id = line(lines.requestId, material, QStringLiteral("id"));
        EXPECT_TRUE(lines.lines.locate("id", id.toInt())) << "no line of material " << material;
        return lines.lines.recNo() - 1;
    }

    // The next worker pick (personnel list) chooses this person.
    void scriptWorkerPick(int mode, int personId) { testsupport::scriptWorkerPick(host, mode, personId); }
    // The next counterparty pick (counterparty list) chooses this counterparty.
    void scriptCounterpartyPick(int mode, int counterpartyId)
    {
        host.once<CounterpartyList>([mode, counterpartyId](CounterpartyList& list) {
            EXPECT_EQ(list.Tag, mode);
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            EXPECT_FALSE(list.addButton->isVisible());
            EXPECT_FALSE(list.deleteButton->isVisible());
            ASSERT_TRUE(dataModule->counterparties.locate("id", counterpartyId));
            list.changeButton->click();
        });
    }
    // The next material pick (item list in mode 63) chooses this item.
    void scriptMaterialPick(int itemId)
    {
        host.once<ItemList>([itemId](ItemList& list) {
            EXPECT_EQ(list.Tag, ItemList::kModePurchase);
            EXPECT_EQ(list.changeButton->text(), "Выбрать");
            ASSERT_TRUE(dataModule->items.locate("id", itemId)) << "item " << itemId << " not offered";
            list.changeButton->click();
        });
    }

    // Fills the line editor as a user does; leaves it open.
    void fillLine(PurchaseLineEditor& editor, const LineInput& in)
    {
        if (in.material != 0) {
            scriptMaterialPick(in.material);
            editor.pickMaterialButton->click();
        }
        editor.quantityBox->setText(in.quantity);
        editor.priceBox->setText(in.price);
    }
    // "Добавить" on the lines screen, with the editor driven by drive.
    void withLineEditor(PurchaseRequestLines& lines, const std::function<void(PurchaseLineEditor&)>& drive)
    {
        host.once<PurchaseLineEditor>([drive](PurchaseLineEditor& editor) { drive(editor); });
        lines.addButton->click();
    }
    // Adds a line through the editor and "Записать"; the editor is expected to close.
    void addLine(PurchaseRequestLines& lines, const LineInput& in)
    {
        withLineEditor(lines, [&](PurchaseLineEditor& editor) {
            fillLine(editor, in);
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible()) << "the line was not written";
        });
    }
    // The price button of the current line, with the price editor driven by drive.
    void withPriceEditor(PurchaseRequestLines& lines, const std::function<void(PurchaseLinePriceEditor&)>& drive)
    {
        host.once<PurchaseLinePriceEditor>([drive](PurchaseLinePriceEditor& editor) { drive(editor); });
        lines.linesGrid->clickEllipsis(lines.lines.recNo() - 1, LinePrice);
    }

    // What the database holds.
    QString line(int requestId, int material, const QString& columns = QStringLiteral("cnt || '|' || coalesce(gds_price::text, '') || '|' || state")) const
    {
        return value(QStringLiteral("select %1 from stk_purchase.purchase_spec where id_purchase_doc = %2 and id_gds = %3")
                         .arg(columns).arg(requestId).arg(material));
    }
    int lineCount(int requestId) const
    {
        return value(QStringLiteral("select count(*) from stk_purchase.purchase_spec where id_purchase_doc = %1").arg(requestId)).toInt();
    }
    int requestCount() const { return value("select count(*) from stk_purchase.purchase_doc").toInt(); }
};

} // namespace purchasingtest

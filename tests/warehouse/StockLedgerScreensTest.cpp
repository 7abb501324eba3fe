// "Движение ТМЦ" opened from the raw-material stock list, the finished-goods stock list and the item
// list, with its store and dates and the running balance; "Проверка остатков" from the main menu
// on a healthy plant and after stock changed behind the ledger's back.
#include "WarehouseFixture.h"

#include "movements/RawReceipt.h"
#include "movements/Reservation.h"
#include "orders/OrderLines.h"
#include "support/DropDown.h"
#include "support/Screenshot.h"
#include "warehouse/StockCheckScreen.h"
#include "warehouse/StockLedgerScreen.h"
#include "warehouse/FinishedStock.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace warehousetest {
namespace {

using warehouse::StockCheckScreen;
using warehouse::StockLedgerScreen;

constexpr int kCabinet = 12; // Шкаф распределительный ШР-1 on the finished-goods store

class StockLedgerScreensTest : public WarehouseTest {
protected:
    template <typename T>
    static T* child(QWidget& screen, const char* name)
    {
        T* found = screen.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static platform::ui::Grid* grid(QWidget& screen, const char* name = "ledgerGrid")
    {
        return child<platform::ui::Grid>(screen, name);
    }
    // The ledger's rows as the grid shows them: "operation|document|store|count|reserve|count after|reserve after".
    static QString rows(StockLedgerScreen& screen)
    {
        platform::ui::Grid* g = grid(screen);
        QStringList out;
        for (int row = 0; row < g->model()->rowCount(); ++row) {
            QStringList cells;
            for (const char* field : {"kind_caption", "doc_caption", "d_caption", "d_count", "d_reserve", "count_after",
                                      "reserve_after"})
                cells << cell(g, row, g->columnOfField(QString::fromLatin1(field)));
            out << cells.join(QLatin1Char('|'));
        }
        // (the group separator of the locale, a no-break space, compared as a blank)
        return out.join(QStringLiteral("; ")).replace(QChar(0x00A0), QLatin1Char(' ')).replace(QChar(0x202F), QLatin1Char(' '));
    }
    // Accepts the waiting receipt line of sheet 1.5 mm (500 at 91 into the raw store).
    void acceptWaitingSheet()
    {
        const qint64 line = value("select id from stk_stocks.spec_in where id_stock_in = 3 and not accept and id_gds = 1").toLongLong();
        ASSERT_EQ(movements::acceptRawReceiptLine(dataModule->connection, line), movements::RawAcceptance::Accepted);
    }
    static QString path(const QString& name)
    {
        return QDir(qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
    }
};

// The raw-material stock list's "Движение ТМЦ" on the sheet: the opening row and the receipt with
// the running balance; the opening row two years back falls out of the range, yet the balance
// after the receipt counts it; the range moved with the keys shows the opening, then only it.
TEST_F(StockLedgerScreensTest, RawStockListOpensTheItemsLedgerWithItsRunningBalance)
{
    acceptWaitingSheet();
    sql("alter table stk_ledger.ledger disable trigger ledger_append_only; "
        "update stk_ledger.ledger set moment = moment - interval '2 years' where kind = 'opening' and id_ii = 1; "
        "alter table stk_ledger.ledger enable trigger ledger_append_only");
    withStockList([&](RawStock& list) {
        ASSERT_TRUE(stock().locate("id_ii", kSheet15));
        host.once<StockLedgerScreen>([&](StockLedgerScreen& screen) {
            EXPECT_EQ(screen.windowTitle(), "Движение ТМЦ");
            EXPECT_EQ(child<QLabel>(screen, "itemName")->text(), "Лист 08пс 1,5 мм");
            EXPECT_EQ(rows(screen), "Приход сырья|Приходный ордер № 3|Склад сырья|500|0|1 500|0");

            auto* from = child<platform::ui::DatePicker>(screen, "fromDate");
            from->setFocus();
            QTest::keyClick(from, Qt::Key_End); // the year
            for (int year = 0; year < 3; ++year)
                QTest::keyClick(from, Qt::Key_Down);
            EXPECT_EQ(rows(screen), "Начальный остаток||Склад сырья|1 000|0|1 000|0; "
                                    "Приход сырья|Приходный ордер № 3|Склад сырья|500|0|1 500|0");
            auto* to = child<platform::ui::DatePicker>(screen, "toDate");
            to->setFocus();
            QTest::keyClick(to, Qt::Key_End);
            QTest::keyClick(to, Qt::Key_Down); // a year back: before the receipt, after the opening
            EXPECT_EQ(rows(screen), "Начальный остаток||Склад сырья|1 000|0|1 000|0");
            screen.close();
        });
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
    EXPECT_EQ(host.shows<StockLedgerScreen>(), 1);
}

// A double click on a receipt's row opens its receipt order with its lines; on the opening row it
// opens nothing.
TEST_F(StockLedgerScreensTest, DoubleClickOpensTheReceiptOrderOfTheRow)
{
    acceptWaitingSheet();
    withStockList([&](RawStock& list) {
        ASSERT_TRUE(stock().locate("id_ii", kSheet15));
        host.once<StockLedgerScreen>([&](StockLedgerScreen& screen) {
            platform::ui::Grid* g = grid(screen);
            ASSERT_EQ(g->model()->rowCount(), 2);
            const auto doubleClick = [g](int row) { g->doubleClickRow(row); };
            doubleClick(0);
            EXPECT_EQ(host.totalShows(), 2) << "the opening row has no document";
            host.once<RawReceiptLines>([&](RawReceiptLines& lines) {
                EXPECT_EQ(lines.orderId, kOrderWaiting);
                EXPECT_EQ(lines.orderLines.recordCount(), 2);
                lines.close();
            });
            doubleClick(1);
            EXPECT_EQ(host.shows<RawReceiptLines>(), 1);
            EXPECT_EQ(g->model()->rowCount(), 2) << "the ledger read again";
            screen.close();
        });
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
}

// A double click on a row a launched line wrote opens the customer order the line belongs to, its
// header and lines; the order list's rows it borrowed for the header are put back.
TEST_F(StockLedgerScreensTest, DoubleClickOnAProductionRowOpensItsCustomerOrder)
{
    const qint64 line = value("select min(id) from mnf_app.app_spec where id_ii = 13 and not accept").toLongLong();
    const QString order = value(QStringLiteral("select id_app_doc from mnf_app.app_spec where id = %1").arg(line));
    ASSERT_EQ(movements::reserveLine(dataModule->connection, line).outcome, movements::ReservationOutcome::Reserved);
    withStockList([&](RawStock& list) {
        ASSERT_TRUE(stock().locate("id_ii", kSheet20));
        host.once<StockLedgerScreen>([&](StockLedgerScreen& screen) {
            platform::ui::Grid* g = grid(screen);
            int reserveRow = -1;
            for (int row = 0; row < g->model()->rowCount(); ++row)
                if (cell(g, row, g->columnOfField("kind_caption")) == "Резерв")
                    reserveRow = row;
            ASSERT_GE(reserveRow, 0) << rows(screen).toStdString();
            host.once<OrderLines>([&](OrderLines& lines) {
                EXPECT_EQ(lines.numberBox->text(), order) << "the header of the line's order";
                EXPECT_TRUE(lines.lines.locate("id", line));
                lines.close();
            });
            const QRect row = g->visualRect(g->model()->index(reserveRow, 0));
            // A double click as the window system delivers it: a click, then the second press.
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, row.center());
            QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, row.center());
            EXPECT_EQ(host.shows<OrderLines>(), 1);
            screen.close();
        });
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
    EXPECT_FALSE(dataModule->orders.active()) << "the order list's rows put back";
}

// A launched line reserves its material in two stores: in all stores the reserve adds up over both
// rows; the store chosen in the drop-down shows its own rows and balance. The search box finds a
// document; the list goes to paper.
TEST_F(StockLedgerScreensTest, StoreChosenShowsItsOwnBalanceAndSearchFindsADocument)
{
    sql("insert into stk_stocks.stock (id_stock, id_ii, count, reserve, price) values (6, 2, 100, 0, 95); "
        "select stk_ledger.post_opening()");
    const qint64 line = value("select min(id) from mnf_app.app_spec where id_ii = 13 and not accept").toLongLong();
    const auto reserved = movements::reserveLine(dataModule->connection, line);
    ASSERT_EQ(reserved.outcome, movements::ReservationOutcome::Reserved) << "line " << line;
    const QString need = value(QStringLiteral("select trim_scale(d_reserve) from stk_ledger.ledger where kind = 'reserve' "
                                              "and id_ii = 2 and id_stock = 5"));
    withStockList([&](RawStock& list) {
        ASSERT_TRUE(stock().locate("id_ii", kSheet20));
        host.once<StockLedgerScreen>([&](StockLedgerScreen& screen) {
            platform::ui::Grid* g = grid(screen);
            ASSERT_EQ(g->model()->rowCount(), 4) << rows(screen).toStdString();
            const int reserveAfter = g->columnOfField("reserve_after");
            EXPECT_EQ(cell(g, 3, reserveAfter), QString::number(150 + 2 * need.toInt())) << "both stores together";

            auto* store = child<QComboBox>(screen, "storeBox");
            testsupport::clickInDropDown(store, testsupport::dropDownRow(store, "Склад сырья"));
            ASSERT_EQ(g->model()->rowCount(), 2);
            EXPECT_EQ(cell(g, 1, reserveAfter), QString::number(150 + need.toInt())) << "the raw store alone";

            auto* search = child<QLineEdit>(screen, "searchBox");
            search->setFocus();
            testsupport::typeText(search, "Заявка");
            EXPECT_EQ(g->model()->rowCount(), 1);
            EXPECT_TRUE(cell(g, 0, g->columnOfField("doc_caption")).startsWith("Заявка № "));

            ui.dialogs.printToPdf(path("stock_ledger_print.pdf"));
            QTest::mouseClick(child<QPushButton>(screen, "printButton"), Qt::LeftButton);
            EXPECT_EQ(ui.dialogs.printRequests(), 1);
            EXPECT_GT(QFileInfo(path("stock_ledger_print.pdf")).size(), 1000);
            screen.close();
        });
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
}

// The finished-goods stock list and the item list open the ledger of their current item too.
TEST_F(StockLedgerScreensTest, FinishedGoodsListAndItemListOpenTheLedgerOfTheirItem)
{
    QStringList opened;
    host.on<StockLedgerScreen>([&](StockLedgerScreen& screen) {
        opened << child<QLabel>(screen, "itemName")->text();
        screen.close();
    });
    host.once<FinishedStock>([&](FinishedStock& list) {
        ASSERT_TRUE(list.stock.locate("id_ii", kCabinet));
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
    mainWindowScreen->finishedStockCommand->trigger();
    host.once<ItemList>([&](ItemList& list) {
        ASSERT_TRUE(dataModule->items.locate("id", kBolt));
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
    mainWindowScreen->itemsCommand->trigger();
    EXPECT_EQ(opened, QStringList({"Шкаф распределительный ШР-1", "Болт М8х20"}));
}

// "Проверка остатков" on the demo plant finds nothing; stock changed behind the ledger's back is
// listed with both figures, and its "Движение ТМЦ" opens the item's ledger.
TEST_F(StockLedgerScreensTest, StockCheckListsEveryDifferenceAndNoneOnAHealthyPlant)
{
    acceptWaitingSheet();
    host.once<StockCheckScreen>([&](StockCheckScreen& screen) {
        EXPECT_EQ(screen.windowTitle(), "Проверка остатков");
        EXPECT_EQ(grid(screen, "differencesGrid")->model()->rowCount(), 0);
        EXPECT_EQ(child<QLabel>(screen, "verdict")->text(), "Расхождений нет: остатки сходятся с журналом движения ТМЦ.");

        sql("update stk_stocks.stock set count = count + 5 where id_ii = 4; "
            "update stk_stocks.stock set reserve = reserve - 1 where id_ii = 17");
        QTest::mouseClick(child<QPushButton>(screen, "againButton"), Qt::LeftButton);
        platform::ui::Grid* g = grid(screen, "differencesGrid");
        ASSERT_EQ(g->model()->rowCount(), 2);
        EXPECT_EQ(child<QLabel>(screen, "verdict")->text(), "Расхождений: 2");
        QStringList seen;
        for (int row = 0; row < 2; ++row)
            seen << cell(g, row, 0) + "|" + cell(g, row, g->columnOfField("count_difference")) + "|"
                        + cell(g, row, g->columnOfField("reserve_difference"));
        EXPECT_EQ(seen, QStringList({"Болт М8х20|0|-1", "Лист оцинкованный 0,7 мм|5|0"}));
        ASSERT_TRUE(testsupport::saveScreenshot(&screen, path("stock_check.png")));

        host.once<StockLedgerScreen>([&](StockLedgerScreen& ledger) {
            EXPECT_EQ(child<QLabel>(ledger, "itemName")->text(), "Болт М8х20");
            ledger.close();
        });
        g->doubleClickRow(0);
        screen.close();
    });
    mainWindowScreen->stockCheckCommand->trigger();
    EXPECT_EQ(host.shows<StockLedgerScreen>(), 1);
}

// The ledger of the sheet after a receipt and a reservation, rendered for a person to look at.
TEST_F(StockLedgerScreensTest, Screenshot)
{
    acceptWaitingSheet();
    withStockList([&](RawStock& list) {
        ASSERT_TRUE(stock().locate("id_ii", kSheet15));
        host.once<StockLedgerScreen>([&](StockLedgerScreen& screen) {
            ASSERT_TRUE(testsupport::saveScreenshot(&screen, path("stock_ledger.png")));
            screen.close();
        });
        QTest::mouseClick(child<QPushButton>(list, "itemLedgerButton"), Qt::LeftButton);
    });
    EXPECT_GT(QFileInfo(path("stock_ledger.png")).size(), 1000);
}

} // namespace
} // namespace warehousetest

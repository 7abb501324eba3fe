// The program's end-to-end walk: one customer order's line the whole way, on the offscreen platform
// as the users do it. The office enters the order; production launches the line from the
// production orders list; the storekeeper chooses the issuing stores in the material demand list
// (a short reserve refused, an equal one accepted) and issues; the shift master records every
// operation in the journal; the finished-goods storekeeper takes the produced line into a new
// receipt order and posts it, after which the journal no longer lists its records. Each list
// shows each step and the database holds it. An unpainted line goes the same way with its material
// alone, and the lists show the painted and unpainted lines of one order side by side. Screenshots
// of the production orders and the material demand lists are written to $VELTRO_SCREENSHOT_DIR (or
// a temporary folder).
#include "app/LoginWindow.h"
#include "orders/OrdersFixture.h"
#include "production/RecordEditing.h"
#include "production/ProductionJournal.h"
#include "production/ProductionOrderLines.h"
#include "support/DropDown.h"
#include "support/Picks.h"
#include "support/Screenshot.h"
#include "support/UserActions.h"
#include "warehouse/DemandScreens.h"
#include "warehouse/CurrentProduction.h"
#include "warehouse/ProductReserve.h"
#include "warehouse/FinishedStock.h"
#include "warehouse/FinishedReceiptOrderList.h"
#include "warehouse/FinishedReceiptLines.h"
#include "warehouse/FinishedReceiptHeaderEditor.h"

#include <QDir>
#include <QImage>

using namespace demandtest;

namespace {

constexpr int kPopov = 5;          // a worker of the cutting shop
constexpr int kBlankShop = 3;      // Участок заготовки
constexpr int kFinishedStore = 7;  // Склад готовой продукции

class OrderStoryTest : public orderstest::OrdersTest {
protected:
    static QString path(const QString& name)
    {
        return QDir(qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath())).filePath(name);
    }
    static QString inList(ProductionOrderLines& list, int line, const char* field)
    {
        EXPECT_TRUE(list.orderLines.locate("id", line));
        return testsupport::cell(list.linesGrid, list.orderLines.recNo() - 1,
                                 list.linesGrid->columnOfField(QString::fromLatin1(field)));
    }
    qint64 issueLine(int line, int item) const
    {
        return value(QStringLiteral("select id from stk_stocks.spec_out where id_app_spec = %1 and id_gds = %2").arg(line).arg(item))
            .toLongLong();
    }
    // In the journal, each operation of the line recorded in its order by Попов, the whole remainder
    // in one record each: the editor offers the next open operation every time.
    void recordEachOperation(ProductionJournal& journal, int product, int line, const QStringList& operations, const QString& remainder)
    {
        for (const QString& operation : operations) {
            host.once<WorkRecordEditor>([&](WorkRecordEditor& editor) {
                recordediting::chooseLine(editor, product, line);
                EXPECT_EQ(editor.operationText->text(), operation);
                EXPECT_EQ(editor.quantityBox->text(), remainder) << "the line's remainder";
                testsupport::scriptWorkerPick(host, 11, kPopov);
                editor.pickWorkerButton->click();
                editor.hoursBox->setText("2");
                editor.quantityBoxLeft();
                editor.saveButton->click();
                EXPECT_TRUE(prompter.noMessages()) << operation.toStdString();
                editor.exitButton->click();
            });
            journal.addButton->click();
        }
    }
    // "Добавить" in the finished-goods receipt orders: a new order from the blanks shop into the
    // finished-goods store.
    void addReceiptOrderFromTheBlankShop(FinishedReceiptOrderList& orders)
    {
        host.once<FinishedReceiptHeaderEditor>([&](FinishedReceiptHeaderEditor& header) {
            ASSERT_TRUE(header.producingDepartments.locate("id", kBlankShop));
            testsupport::chooseInDropDownWithKeys(header.departmentBox, header.producingDepartments.recNo() - 1);
            ASSERT_TRUE(header.receivingStores.locate("id", kFinishedStore));
            testsupport::chooseInDropDownWithKeys(header.storeBox, header.receivingStores.recNo() - 1);
            header.saveButton->click();
        });
        orders.addButton->click();
    }
    // "Склады" / "Склад ГП и заготовок", driven by drive.
    void withFinishedStock(const std::function<void(FinishedStock&)>& drive)
    {
        host.once<FinishedStock>([drive](FinishedStock& stock) { drive(stock); });
        mainWindowScreen->finishedStockCommand->trigger();
    }
    // Logs in as the shift master (the journal lists the records of the login's day) and runs
    // inMain in the main window; the program then ends as after closing it.
    void asShiftMaster(const std::function<void()>& inMain)
    {
        host.once<MainWindow>([&](MainWindow& main) {
            inMain();
            main.closeModal(platform::ui::mrCancel);
        });
        loginWindowScreen->deactivateForm();
        loginWindowScreen->activateForm();
        loginWindowScreen->loginBox->setText("master");
        loginWindowScreen->passwordBox->setText("master1");
        loginWindowScreen->logInButton->click();
    }
    // "state:done:accept_stock" of the line.
    QString lineState(int line) const
    {
        return value(QStringLiteral("select concat_ws(':', state, trim_scale(done), accept_stock) from mnf_app.app_spec where id = %1")
                         .arg(line));
    }
};

// 40 brackets in RAL 3005 for order 7: 40 x 0.6 = 24 of the sheet (740 on stock, 150 reserved,
// at 95) and 40 x 0.05 = 2 of the paint (30 on stock, 16 reserved, at 450); four operations at
// 4.50, 3.50, 5.00 and 1.20; 300 brackets on the finished-goods store at 87.40 (labour 14.07,
// material 73.33).
TEST_F(OrderStoryTest, CustomerOrderLineFromTheOrderToTheFinishedGoodsStore)
{
    // The office: the line entered into order 7.
    withOrderList([&](OrderList& list) {
        withLines(list, 7, [&](OrderLines& lines) { addLine(lines, {orderstest::kBracket, "40", "120", orderstest::kRal3005}); });
    });
    const int line = value("select id from mnf_app.app_spec where id_app_doc = 7").toInt();

    // Production: launched from the production orders list, reserved, "Да".
    host.once<ProductionOrderLines>([&](ProductionOrderLines& list) {
        EXPECT_EQ(list.orderLines.field("id").asInt(), line) << "the newest order comes first";
        EXPECT_EQ(inList(list, line, "yesno"), "Нет");
        EXPECT_EQ(inList(list, line, "gds_need"), "24");
        EXPECT_EQ(inList(list, line, "ral_need"), "2");
        list.linesGrid->doubleClickRow(list.orderLines.recNo() - 1);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(inList(list, line, "yesno"), "Да");
        EXPECT_TRUE(testsupport::saveScreenshot(&list, path("production-orders.png")));
    });
    mainWindowScreen->productionOrdersCommand->trigger();
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', accept::text, state) from mnf_app.app_spec where id = %1").arg(line)),
              "true:1");
    const qint64 sheet = issueLine(line, 2);
    const qint64 paint = issueLine(line, orderstest::kRal3005);

    // The storekeeper: both issue lines without a store; the sheet from the raw-material store;
    // the paint refused while the store reserves 1.999 of it, accepted at exactly 2; then issued.
    withDemandList(host, [&](MaterialIssue& list) {
        EXPECT_EQ(shown(list, sheet, "s_caption"), "");
        EXPECT_EQ(shown(list, sheet, "cnt_gds"), "24");
        EXPECT_EQ(shown(list, paint, "s_caption"), "");
        EXPECT_EQ(shown(list, paint, "yesno"), "Нет");

        selectIssueLine(sheet);
        list.issueButton->click();
        EXPECT_TRUE(prompter.lastIsError("Необходимо указать склад отгрузки ТМЦ!"));

        withStoreChooser(host, list, sheet, [&](IssueStorePicker& chooser) {
            EXPECT_EQ(chooser.storeBox->itemText(0), "Склад сырья - Лист 08пс 2,0 мм - 174 кг");
            EXPECT_TRUE(testsupport::saveScreenshot(&chooser, path("issuing-store.png")));
            chooseStore(chooser, 5);
        });
        EXPECT_EQ(shown(list, sheet, "s_caption"), "Склад сырья");

        sql("update stk_stocks.stock set reserve = 1.999 where id_ii = 7");
        withStoreChooser(host, list, paint, [&](IssueStorePicker& chooser) {
            chooseStore(chooser, 5);
            EXPECT_TRUE(prompter.lastIsError("Недостаточно ТМЦ на складе!"));
            EXPECT_TRUE(chooser.isVisible());
            sql("update stk_stocks.stock set reserve = 2 where id_ii = 7");
            chooser.chooseButton->click();
            EXPECT_FALSE(chooser.isVisible());
        });
        EXPECT_EQ(shown(list, paint, "s_caption"), "Склад сырья");
        selectIssueLine(sheet);
        EXPECT_TRUE(testsupport::saveScreenshot(&list, path("material-demand.png")));

        list.issueButton->click();
        EXPECT_EQ(prompter.count(), 2) << "issued without a word";
        EXPECT_EQ(shown(list, sheet, "yesno"), "Да");
        EXPECT_EQ(shown(list, paint, "yesno"), "Да");
    });
    prompter.clear();
    EXPECT_FALSE(dataModule->issueLines.active());
    // One progress row per operation of the bracket's process, for the line's 40.
    const QString progress = QStringLiteral("select string_agg(concat(operation_id, ':', trim_scale(cnt), ':', trim_scale(done)), ' ' "
                                            "order by orderby) from mnf_proc_tech.tp_operation where app_spec_id = %1")
                                 .arg(line);
    EXPECT_EQ(value(progress), "11:40:0 12:40:0 13:40:0 14:40:0");
    // In state 2 with its material cost: 24 x 95 + 2 x 450.
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', state, trim_scale(gds_price)) from mnf_app.app_spec where id = %1").arg(line)),
              "2:3180");

    // The shift master: each operation of the line recorded in the journal in its order, the 40 in
    // one record each; the editor offers the next open operation every time.
    host.once<ProductionJournal>([&](ProductionJournal& journal) {
        recordEachOperation(journal, orderstest::kBracket, line, {"Резка", "Гибка", "Покраска", "Упаковка"}, "40");
        EXPECT_EQ(journal.recordsGrid->model()->rowCount(), dataModule->shift1Records.recordCount());
    });
    mainWindowScreen->journalCommand->trigger();
    EXPECT_EQ(value(progress), "11:40:40 12:40:40 13:40:40 14:40:40");
    EXPECT_EQ(lineState(line), "3:40:0") << "produced, not yet marked for receipt";
    EXPECT_EQ(value(QStringLiteral("select string_agg(concat(trim_scale(cena), 'x', trim_scale(kol_vo), ':', ok), ' ' order by id) "
                                   "from accounts_dep.smena where id_doc_item = %1").arg(line)),
              "4.5x40:no 3.5x40:no 5x40:no 1.2x40:no");

    // The finished-goods storekeeper: a new receipt order from the blanks shop into the finished
    // goods store, filled with the line (labour 40 x 14.20 = 568) and posted.
    withFinishedStock([&](FinishedStock& stock) {
        host.once<FinishedReceiptOrderList>([&](FinishedReceiptOrderList& orders) {
            addReceiptOrderFromTheBlankShop(orders);
            const int order = orders.receiptOrders.field("id").asInt();
            EXPECT_EQ(order, value("select max(id) from stk_stocks.stock_in").toInt()) << "the new order comes first";

            host.once<FinishedReceiptLines>([&](FinishedReceiptLines& receipt) {
                EXPECT_FALSE(receipt.showsFilledOrder());
                ASSERT_TRUE(receipt.readyLines.locate("id", line)) << "the produced line is offered";
                receipt.acceptButton->click(); // "Принять"
                EXPECT_EQ(lineState(line), "3:40:1");
                EXPECT_EQ(value(QStringLiteral("select trim_scale(job_price) from mnf_app.app_spec where id = %1").arg(line)), "568");
                receipt.saveButton->click(); // "Сохранить"
                EXPECT_TRUE(prompter.noMessages());
                EXPECT_FALSE(receipt.isVisible());
            });
            orders.ordersGrid->doubleClickRow(orders.receiptOrders.recNo() - 1);

            // The order now shows the line read-only at its unit cost (568 + 3180) / 40.
            host.once<FinishedReceiptLines>([&](FinishedReceiptLines& receipt) {
                EXPECT_TRUE(receipt.showsFilledOrder());
                ASSERT_EQ(receipt.orderLines.recordCount(), 1);
                EXPECT_EQ(testsupport::cell(receipt.orderLinesGrid, 0, 3), "93,70");
                receipt.cancelButton->click();
            });
            orders.ordersGrid->doubleClickRow(orders.receiptOrders.recNo() - 1);
        });
        stock.receiptButton->click();

        // 340 brackets: (300 x 87.40 + 3748) / 340, labour (300 x 14.07 + 568) / 340, material
        // (300 x 73.33 + 3180) / 340, each to two decimals.
        ASSERT_TRUE(stock.stock.locate("id_ii", orderstest::kBracket));
        EXPECT_EQ(testsupport::cell(stock.stockGrid, stock.stock.recNo() - 1, 2), "340");
    });
    EXPECT_EQ(value("select concat_ws('|', count, trim_scale(price), trim_scale(job_price), trim_scale(gds_price)) "
                    "from stk_stocks.stock where id_ii = 13 and id_stock = 7"),
              "340|88.14|14.09|74.06");
    EXPECT_EQ(value("select trim_scale(cost_price) from cmn_inventory_items.inventory_items where id = 13"), "88.14");
    EXPECT_EQ(lineState(line), "3:40:2") << "received";
    EXPECT_EQ(value(QStringLiteral("select string_agg(distinct ok, ',') from accounts_dep.smena where id_doc_item = %1").arg(line)), "ok");

    // The journal of the day no longer lists the line's records: they are closed by the receipt.
    host.once<ProductionJournal>([&](ProductionJournal& journal) {
        EXPECT_TRUE(journal.currentShiftList().active());
        EXPECT_FALSE(journal.currentShiftList().locate("id_doc_item", line));
    });
    mainWindowScreen->journalCommand->trigger();

    // The production orders list shows it received.
    host.once<ProductionOrderLines>([&](ProductionOrderLines& list) {
        EXPECT_EQ(inList(list, line, "yesno"), "Да");
        EXPECT_EQ(inList(list, line, "yesno_stk"), "Да");
    });
    mainWindowScreen->productionOrdersCommand->trigger();
    EXPECT_FALSE(QImage(path("production-orders.png")).isNull());
    EXPECT_FALSE(QImage(path("material-demand.png")).isNull());
}

// 20 shelves, unpainted, for order 7: 20 x 3.1 = 62 of the galvanised sheet (150 on stock, none
// reserved, at 110) and no paint at all; three operations at 6.00, 5.00 and 2.00; the shelf's
// finished-goods row is sold out (0 at 390). The line goes every step a painted one goes, with
// only its material: no paint need, no paint issue line, no paint store to choose, no paint reserve.
TEST_F(OrderStoryTest, UnpaintedLineGoesTheWholeWayWithItsMaterialAlone)
{
    // The reserves of every item but the sheet: no paint is reserved at any step.
    const QString otherReserves = QStringLiteral("select string_agg(concat(id_ii, ':', trim_scale(reserve)), ' ' order by id_ii, "
                                                 "id_stock) from stk_stocks.stock where id_ii <> 4");
    const QString otherReservesBefore = value(otherReserves);

    // The office: the line entered into order 7 without a colour.
    withOrderList([&](OrderList& list) {
        withLines(list, 7, [&](OrderLines& lines) { addLine(lines, {orderstest::kShelf, "20", "520"}); });
    });
    const int line = value("select id from mnf_app.app_spec where id_app_doc = 7").toInt();
    ASSERT_EQ(value(QStringLiteral("select id_ral from mnf_app.app_spec where id = %1").arg(line)), "0");

    // Production: the line listed with its material need and no paint, then launched.
    host.once<ProductionOrderLines>([&](ProductionOrderLines& list) {
        ASSERT_TRUE(list.orderLines.locate("id", line)) << "the unpainted line is listed";
        EXPECT_EQ(inList(list, line, "ii_s_caption"), "Полка ПЛ-800");
        EXPECT_EQ(inList(list, line, "cnt_done"), "20");
        EXPECT_EQ(inList(list, line, "yesno"), "Нет");
        EXPECT_EQ(inList(list, line, "ral_s_caption"), "");
        EXPECT_EQ(inList(list, line, "ral_need"), "0");
        EXPECT_EQ(inList(list, line, "stk_ral"), "");
        EXPECT_EQ(inList(list, line, "gds_s_caption"), "Лист оцинкованный 0,7 мм");
        EXPECT_EQ(inList(list, line, "gds_need"), "62");
        EXPECT_EQ(inList(list, line, "stk_gds"), "150");
        list.linesGrid->doubleClickRow(list.orderLines.recNo() - 1);
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(inList(list, line, "yesno"), "Да");
    });
    mainWindowScreen->productionOrdersCommand->trigger();
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', accept::text, state) from mnf_app.app_spec where id = %1").arg(line)),
              "true:1");
    // One issue line, of the sheet: its need at its unit cost, no store yet; the sheet's reserve
    // raised by 62 and no other.
    EXPECT_EQ(value(QStringLiteral("select string_agg(concat_ws(':', id_gds, id_stock_out, trim_scale(cnt_gds), trim_scale(price), "
                                   "accept::text), ' ' order by id) from stk_stocks.spec_out where id_app_spec = %1")
                        .arg(line)),
              "4:0:62:110:false");
    EXPECT_EQ(value(otherReserves), otherReservesBefore) << "no paint reserved";
    EXPECT_EQ(value("select trim_scale(reserve) from stk_stocks.stock where id_ii = 4"), "62");
    const qint64 sheet = issueLine(line, 4);

    // The storekeeper: the sheet's store chosen, the line issued without a word about paint.
    withDemandList(host, [&](MaterialIssue& list) {
        EXPECT_EQ(shown(list, sheet, "marka"), "Лист оцинкованный 0,7 мм");
        EXPECT_EQ(shown(list, sheet, "cnt_gds"), "62");
        EXPECT_EQ(shown(list, sheet, "s_caption"), "");
        withStoreChooser(host, list, sheet, [&](IssueStorePicker& chooser) {
            EXPECT_EQ(chooser.storeBox->itemText(0), "Склад сырья - Лист оцинкованный 0,7 мм - 62 кг");
            chooseStore(chooser, 5);
        });
        EXPECT_EQ(shown(list, sheet, "s_caption"), "Склад сырья");
        selectIssueLine(sheet);
        list.issueButton->click();
        EXPECT_TRUE(prompter.noMessages());
        EXPECT_EQ(shown(list, sheet, "yesno"), "Да");
    });
    const QString progress = QStringLiteral("select string_agg(concat(operation_id, ':', trim_scale(cnt), ':', trim_scale(done)), ' ' "
                                            "order by orderby) from mnf_proc_tech.tp_operation where app_spec_id = %1")
                                 .arg(line);
    EXPECT_EQ(value(progress), "20:20:0 21:20:0 22:20:0");
    // In state 2 with the sheet's cost alone: 62 x 110.
    EXPECT_EQ(value(QStringLiteral("select concat_ws(':', state, trim_scale(gds_price)) from mnf_app.app_spec where id = %1").arg(line)),
              "2:6820");

    // The shift master: the three operations recorded, each listed in the journal with no colour.
    asShiftMaster([&] {
        host.once<ProductionJournal>([&](ProductionJournal& journal) {
            recordEachOperation(journal, orderstest::kShelf, line, {"Резка", "Гибка", "Упаковка"}, "20");
            QStringList listed;
            for (int row = 0; row < journal.recordsGrid->model()->rowCount(); ++row)
                if (testsupport::cell(journal.recordsGrid, row, 1) == "Полка ПЛ-800")
                    listed << testsupport::cell(journal.recordsGrid, row, 2) + ":" + testsupport::cell(journal.recordsGrid, row, 4) + ":"
                                  + testsupport::cell(journal.recordsGrid, row, 6);
            listed.sort();
            EXPECT_EQ(listed.join(' '), "Гибка::20 Резка::20 Упаковка::20") << "operation:colour:quantity";
        });
        mainWindowScreen->journalCommand->trigger();
    });
    EXPECT_EQ(value(progress), "20:20:20 21:20:20 22:20:20");
    EXPECT_EQ(lineState(line), "3:20:0");
    // The first operation took the 62 out of the sheet's stock and reserve; no paint was touched.
    EXPECT_EQ(value("select concat_ws(':', trim_scale(count), trim_scale(reserve)) from stk_stocks.stock where id_ii = 4"), "88:0");
    EXPECT_EQ(value(otherReserves), otherReservesBefore);

    // The finished-goods storekeeper: the produced line offered with no paint, taken into a new
    // receipt order (labour 20 x 13.00 = 260) and posted.
    withFinishedStock([&](FinishedStock& stock) {
        host.once<FinishedReceiptOrderList>([&](FinishedReceiptOrderList& orders) {
            addReceiptOrderFromTheBlankShop(orders);
            host.once<FinishedReceiptLines>([&](FinishedReceiptLines& receipt) {
                ASSERT_TRUE(receipt.readyLines.locate("id", line)) << "the produced unpainted line is offered";
                const int row = receipt.readyLines.recNo() - 1;
                EXPECT_EQ(testsupport::cell(receipt.readyLinesGrid, row, 0), "Полка ПЛ-800");
                EXPECT_EQ(testsupport::cell(receipt.readyLinesGrid, row, 1), "20");
                EXPECT_EQ(testsupport::cell(receipt.readyLinesGrid, row, 2), "") << "no paint";
                receipt.acceptButton->click(); // "Принять"
                EXPECT_EQ(lineState(line), "3:20:1");
                EXPECT_EQ(value(QStringLiteral("select trim_scale(job_price) from mnf_app.app_spec where id = %1").arg(line)), "260");
                receipt.saveButton->click(); // "Сохранить"
                EXPECT_TRUE(prompter.noMessages());
                EXPECT_FALSE(receipt.isVisible());
            });
            orders.ordersGrid->doubleClickRow(orders.receiptOrders.recNo() - 1);
        });
        stock.receiptButton->click();

        // 20 shelves, the sold-out row filled: (260 + 6820) / 20 = 354, labour 13, material 341.
        ASSERT_TRUE(stock.stock.locate("id_ii", orderstest::kShelf));
        EXPECT_EQ(testsupport::cell(stock.stockGrid, stock.stock.recNo() - 1, 2), "20");
    });
    EXPECT_EQ(value("select concat_ws('|', count, trim_scale(price), trim_scale(job_price), trim_scale(gds_price)) "
                    "from stk_stocks.stock where id_ii = 15 and id_stock = 7"),
              "20|354|13|341");
    EXPECT_EQ(value("select trim_scale(cost_price) from cmn_inventory_items.inventory_items where id = 15"), "354");
    EXPECT_EQ(lineState(line), "3:20:2") << "received";
    EXPECT_EQ(value(QStringLiteral("select concat(count(*), ':', string_agg(distinct ok, ',')) from accounts_dep.smena where id_doc_item = %1")
                        .arg(line)),
              "3:ok");
}

// Order 4 holds a painted and an unpainted line: 9, 60 cabinets in RAL 9016 (0.35 each), and 10,
// 30 shelves without paint. Every list of the flow shows both, the unpainted one with no paint:
// the production orders, the reserve of each product's lines, and, once both are produced with a
// record of today each, the journal of the shift and the finished-goods receipt.
TEST_F(OrderStoryTest, PaintedAndUnpaintedLinesOfOneOrderSideBySideInTheLists)
{
    struct Line {
        int id;
        int product;
        QString paint;
        QString paintNeed;
    };
    const Line lines[] = {{9, orderstest::kCabinet, "RAL 9016", "21"}, {10, orderstest::kShelf, "", "0"}};

    host.once<ProductionOrderLines>([&](ProductionOrderLines& list) {
        for (const Line& l : lines) {
            SCOPED_TRACE(l.id);
            ASSERT_TRUE(list.orderLines.locate("id", l.id)) << "line listed";
            EXPECT_EQ(inList(list, l.id, "id_app_doc"), "4");
            EXPECT_EQ(inList(list, l.id, "ral_s_caption"), l.paint);
            EXPECT_EQ(inList(list, l.id, "ral_need"), l.paintNeed);
        }
    });
    mainWindowScreen->productionOrdersCommand->trigger();

    // "Производство" / "Номенклатура": each product's lines in "Резерв ТМЦ".
    for (const Line& l : lines) {
        SCOPED_TRACE(l.id);
        host.once<CurrentProduction>([&](CurrentProduction& products) {
            ASSERT_TRUE(products.products.locate("id_ii", l.product));
            host.once<ProductReserve>([&](ProductReserve& reserve) {
                ASSERT_TRUE(dataModule->orderLines.locate("id", l.id)) << "line listed";
                const int row = dataModule->orderLines.recNo() - 1;
                EXPECT_EQ(testsupport::cell(reserve.linesGrid, row, reserve.linesGrid->columnOfField("ral_s_caption")), l.paint);
                EXPECT_EQ(testsupport::cell(reserve.linesGrid, row, reserve.linesGrid->columnOfField("ral_need")), l.paintNeed);
            });
            products.productsGrid->doubleClickRow(products.products.recNo() - 1);
        });
        mainWindowScreen->currentProductionCommand->trigger();
    }
    EXPECT_EQ(host.shows<ProductReserve>(), 2);

    // Both produced, each with a record of today in shift 1 (Попов: 60 assembled, 30 packed).
    sql("update mnf_app.app_spec set accept = true, state = 3 where id in (9, 10); "
        "insert into accounts_dep.smena (data, smena, w_id, i_id, o_id, cena, kol_vo, brak, time, ok, id_doc, id_doc_item, id_gds_use) "
        "values (current_date, 1, 5, 12, 9, 25, 60, 0, 4, 'no', 4, 9, 9), (current_date, 1, 5, 15, 22, 2, 30, 0, 2, 'no', 4, 10, 4)");

    asShiftMaster([&] {
        host.once<ProductionJournal>([&](ProductionJournal& journal) {
            QStringList listed; // product:operation:colour:quantity of order 4's records
            for (int row = 0; row < journal.recordsGrid->model()->rowCount(); ++row)
                if (testsupport::cell(journal.recordsGrid, row, 12) == "4")
                    listed << QStringList{testsupport::cell(journal.recordsGrid, row, 1), testsupport::cell(journal.recordsGrid, row, 2),
                                          testsupport::cell(journal.recordsGrid, row, 4), testsupport::cell(journal.recordsGrid, row, 6)}
                                  .join(':');
            EXPECT_EQ(listed.join(" | "), "Полка ПЛ-800:Упаковка::30 | Шкаф распределительный ШР-1:Сборка:RAL 9016:60");
        });
        mainWindowScreen->journalCommand->trigger();
    });

    withFinishedStock([&](FinishedStock& stock) {
        host.once<FinishedReceiptOrderList>([&](FinishedReceiptOrderList& orders) {
            ASSERT_TRUE(orders.receiptOrders.locate("id", 5)) << "the empty order of the finished-goods store";
            host.once<FinishedReceiptLines>([&](FinishedReceiptLines& receipt) {
                for (const Line& l : lines) {
                    SCOPED_TRACE(l.id);
                    ASSERT_TRUE(receipt.readyLines.locate("id", l.id)) << "line offered";
                    EXPECT_EQ(testsupport::cell(receipt.readyLinesGrid, receipt.readyLines.recNo() - 1, 2), l.paint);
                }
            });
            orders.ordersGrid->doubleClickRow(orders.receiptOrders.recNo() - 1);
        });
        stock.receiptButton->click();
    });
}

} // namespace

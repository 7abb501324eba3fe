// The finished-goods screens as a storekeeper uses them: the stock of the finished-goods and
// blanks stores, the receipt orders, a new order, and the posting of produced lines.
#include "FinishedGoodsFixture.h"

#include "movements/FinishedReceipt.h"
#include "support/DropDown.h"
#include "support/Screenshot.h"
#include "support/Workstation.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include <utility>

namespace finishedtest {
namespace {

TEST_F(FinishedGoodsTest, StockListShowsWhatTheFinishedGoodsAndBlankStoresHold)
{
    withStock([&](FinishedStock& stock) {
        EXPECT_EQ(stock.windowTitle(), "Склад ГП (50)");
        EXPECT_EQ(titles(stock.stockGrid),
                  QStringList({"Продукция", "Склад", "Кол-во", "Резерв", "Остаток", "Себестоимость", "МТР", "Работа"}));
        EXPECT_EQ(stock.receiptButton->text(), "Приход");
        EXPECT_TRUE(stock.receiptButton->isDefault());
        EXPECT_EQ(stock.transferButton->text(), "Перемещение");
        EXPECT_EQ(stock.issueButton->text(), "Расход");
        EXPECT_EQ(stock.exitButton->text(), "Выход");
        // Stores 6 (blanks) and 7 (finished goods); the sold-out shelf (count 0) and the raw
        // materials of store 5 are not listed.
        EXPECT_EQ(stock.stock.recordCount(), 6);
        EXPECT_FALSE(stock.stock.locate("id_ii", 15));
        EXPECT_FALSE(stock.stock.locate("id_stock", 5));
        ASSERT_TRUE(stock.stock.locate("id_ii", kCabinet));
        const int row = stock.stock.recNo() - 1;
        const QStringList shown{"Шкаф распределительный ШР-1", "Склад готовой продукции", "12", "4", "8", "1\u00A0450,00",
                                "780,00", "120,00"};
        for (int c = 0; c < shown.size(); ++c)
            EXPECT_EQ(cell(stock.stockGrid, row, c), shown[c]) << "column " << c;
    });
    EXPECT_FALSE(finishedStock->stock.active()) << "closed again, so that the next opening reads it afresh";
}

// "Добавить" needs both the producing department and the receiving store ("Все поля должны быть
// заполнены!"; nothing written); then the order is written with the date chosen and listed first.
// The editor offers only production departments and finished-goods or blanks stores, and keeps the
// choice for the next order.
TEST_F(FinishedGoodsTest, NewOrderNeedsDepartmentAndStoreAndIsListedFirst)
{
    const QString orders = "select count(*) from stk_stocks.stock_in";
    withOrders([&](FinishedReceiptOrderList& list) {
        EXPECT_EQ(list.windowTitle(), "Приход ГП (51)");
        EXPECT_EQ(titles(list.ordersGrid), QStringList({"Дата", "№ ордера", "Подразделение", "Склад", ""}));
        ASSERT_EQ(list.receiptOrders.recordCount(), 2) << "the raw-material orders are not listed";
        EXPECT_EQ(list.receiptOrders.field("id").asInt(), kEmptyOrder) << "newest first";
        EXPECT_EQ(cell(list.ordersGrid, 1, 2), "Участок покраски");
        EXPECT_EQ(cell(list.ordersGrid, 1, 3), "Склад готовой продукции");

        host.once<FinishedReceiptHeaderEditor>([&](FinishedReceiptHeaderEditor& editor) {
            EXPECT_EQ(editor.Tag, 1);
            EXPECT_EQ(editor.orderDate->date(), QDate::currentDate());
            EXPECT_EQ(editor.producingDepartments.recordCount(), 7) << "the departments of kind -1";
            EXPECT_EQ(editor.receivingStores.recordCount(), 2) << "the stores of kinds 0 and 1";
            EXPECT_FALSE(editor.receivingStores.locate("id", 5)) << "not the raw-material store";

            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError("Все поля должны быть заполнены!"));
            ASSERT_TRUE(editor.producingDepartments.locate("id", 3));
            testsupport::chooseInDropDownWithKeys(editor.departmentBox, editor.producingDepartments.recNo() - 1);
            prompter.clear();
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError("Все поля должны быть заполнены!"));
            EXPECT_TRUE(editor.isVisible());
            EXPECT_EQ(value(orders), "5");

            ASSERT_TRUE(editor.receivingStores.locate("id", 6));
            testsupport::chooseInDropDownWithKeys(editor.storeBox, editor.receivingStores.recNo() - 1);
            editor.orderDate->setDate(QDate(2031, 3, 5));
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        list.addButton->click();
        EXPECT_FALSE(finishedReceiptHeaderEditor->producingDepartments.active());
        ASSERT_EQ(list.receiptOrders.recordCount(), 3);
        EXPECT_EQ(list.receiptOrders.recNo(), 1);
        EXPECT_EQ(cell(list.ordersGrid, 0, 0), "05.03.2031");
        EXPECT_EQ(cell(list.ordersGrid, 0, 2), "Участок заготовки");
        EXPECT_EQ(cell(list.ordersGrid, 0, 3), "Склад заготовок");

        host.once<FinishedReceiptHeaderEditor>([&](FinishedReceiptHeaderEditor& editor) {
            EXPECT_EQ(editor.departmentBox->keyValue(), 3);
            EXPECT_EQ(editor.storeBox->keyValue(), 6);
            editor.cancelButton->click();
        });
        list.addButton->click();
        EXPECT_EQ(list.receiptOrders.recordCount(), 3);
    });
    EXPECT_EQ(value("select concat_ws('|', date_in, id_accomp_doc, id_jur_pers, id_department) from stk_stocks.stock_in "
                    "where id = (select max(id) from stk_stocks.stock_in)"),
              "2031-03-05|0|3|6");
}

// An order with accepted lines is not deleted; an empty one goes after a Yes to "Удалить заявку?".
// An order that receives its lines at another workstation while the question is up stays.
TEST_F(FinishedGoodsTest, OnlyAnOrderWithoutAcceptedLinesIsDeleted)
{
    const QString refused = "У ордера есть принятые строки спецификации!\nУдаление невозможно.";
    sql("insert into stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) values (current_date, '0', 4, 7)");
    const int racing = value("select max(id) from stk_stocks.stock_in").toInt();
    withOrders([&](FinishedReceiptOrderList& list) {
        selectOrder(list, kFilledOrder);
        list.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError(refused));

        selectOrder(list, kEmptyOrder);
        prompter.answerNo("Удалить заявку?");
        list.deleteButton->click();
        EXPECT_TRUE(list.receiptOrders.locate("id", kEmptyOrder));

        const int row = selectOrder(list, kEmptyOrder);
        prompter.answerYes("Удалить заявку?");
        list.deleteButton->click();
        EXPECT_FALSE(list.receiptOrders.locate("id", kEmptyOrder));
        EXPECT_EQ(list.receiptOrders.recNo(), row + 1) << "back to the row number of the deleted order";

        selectOrder(list, racing);
        bool raced = false;
        prompter.onMessage([&](const platform::ui::Message&) {
            if (std::exchange(raced, true))
                return;
            sql(QStringLiteral("insert into stk_stocks.spec_in (id_stock_in, id_gds, id_msm, cnt_gds, price, accept, id_app_spec) "
                               "values (%1, 12, 4, 1, 100, true, 2)").arg(racing));
        });
        prompter.answerYes("Удалить заявку?");
        list.deleteButton->click();
        prompter.onMessage(nullptr);
        EXPECT_TRUE(prompter.lastIsError(refused));
        EXPECT_TRUE(list.receiptOrders.locate("id", racing));
    });
    EXPECT_EQ(value("select string_agg(id::text, ',' order by id) from stk_stocks.stock_in"),
              QStringLiteral("1,2,3,4,%1").arg(racing));
}

// A filled order is shown read-only: its lines with the unit price (sum / quantity); no entry buttons.
TEST_F(FinishedGoodsTest, FilledOrderShowsItsLinesReadOnlyWithTheUnitPrice)
{
    withOrders([&](FinishedReceiptOrderList& list) {
        withOrder(list, kFilledOrder, [&](FinishedReceiptLines& receipt) {
            EXPECT_EQ(receipt.windowTitle(), "Приход готовой продукци (53)");
            EXPECT_TRUE(receipt.showsFilledOrder());
            EXPECT_FALSE(receipt.readyLinesGrid->isVisible());
            for (QPushButton* b : {receipt.acceptButton, receipt.acceptAllButton, receipt.saveButton})
                EXPECT_FALSE(b->isVisible()) << b->text().toStdString();
            EXPECT_TRUE(receipt.cancelButton->isVisible());
            EXPECT_FALSE(receipt.departmentBox->isEnabled());
            EXPECT_EQ(receipt.departmentBox->text(), "Участок покраски");
            EXPECT_EQ(receipt.storeBox->text(), "Склад готовой продукции");
            EXPECT_EQ(receipt.dateBox->text(), QDate::currentDate().addDays(-14).toString("dd.MM.yyyy"));
            EXPECT_EQ(titles(receipt.orderLinesGrid), QStringList({"Продукция", "Кол-во", "Ед. изм.", "Цена", "Сумма", "Заявка"}));
            ASSERT_EQ(receipt.orderLines.recordCount(), 1);
            const QStringList shown{"Кронштейн КР-40 окрашенный", "100", "шт", "92,20", "9\u00A0220,00", "1"};
            for (int c = 0; c < shown.size(); ++c)
                EXPECT_EQ(cell(receipt.orderLinesGrid, 0, c), shown[c]) << "column " << c;
            receipt.cancelButton->click();
        });
        EXPECT_FALSE(finishedReceiptLines->orderLines.active());
    });
}

// The entry view lists the produced lines not yet received, with the labour sum of their work
// records. "Принять" marks the current line with that sum and takes the mark off again (labour 0);
// "Принять все" marks the listed lines only, not the lines still in production.
TEST_F(FinishedGoodsTest, MarkingTakesTheLabourSumAndMarkingAllOnlyTheListedLines)
{
    // A line of an in-house order, produced but painted in no colour the plant knows: not listed.
    sql("update mnf_app.app_spec set state = 3, done = 100, id_ral = 99 where id = 13");
    withOrders([&](FinishedReceiptOrderList& list) {
        withOrder(list, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
            EXPECT_FALSE(receipt.showsFilledOrder());
            EXPECT_TRUE(receipt.acceptButton->isDefault());
            EXPECT_EQ(titles(receipt.readyLinesGrid), QStringList({"Продукция", "Кол-во", "Краска", "Работа (р.)", "Заявка", ""}));
            ASSERT_EQ(receipt.readyLines.recordCount(), 1);
            const QStringList shown{"Шкаф распределительный ШР-1", "10", "RAL 7024", "1\u00A0145,00", "1", "-"};
            for (int c = 0; c < shown.size(); ++c)
                EXPECT_EQ(cell(receipt.readyLinesGrid, 0, c), shown[c]) << "column " << c;

            receipt.acceptButton->click();
            EXPECT_EQ(cell(receipt.readyLinesGrid, 0, 5), "+");
            EXPECT_EQ(mark(kReadyLine), "1:1145");
            receipt.readyLinesGrid->doubleClickRow(0);
            EXPECT_EQ(cell(receipt.readyLinesGrid, 0, 5), "-");
            EXPECT_EQ(mark(kReadyLine), "0:0");

            receipt.acceptAllButton->click();
            EXPECT_EQ(cell(receipt.readyLinesGrid, 0, 5), "+");
            receipt.cancelButton->click();
        });
    });
    EXPECT_EQ(mark(kReadyLine), "1:1145");
    EXPECT_EQ(value("select string_agg(id::text, ',' order by id) from mnf_app.app_spec where accept_stock = 1"), "2")
        << "no line in production and no line not listed is marked";
    EXPECT_EQ(value("select count(*) from stk_stocks.spec_in where id_stock_in = 5"), "0") << "\"Отмена\" posts nothing";
}

// "Сохранить" posts the marked line into the order at average cost and closes; the order list and
// the stock list show it, and the order opens read-only from then on. The cabinet had 12 at 1450,
// labour 120, material 780; 10 come with labour 1145 and material 5722.50:
// (17400 + 6867.50) / 22 = 1103.07, (1440 + 1145) / 22 = 117.50, (9360 + 5722.50) / 22 = 685.57.
TEST_F(FinishedGoodsTest, SavePostsTheMarkedLinesAndTheListsShowThem)
{
    withStock([&](FinishedStock& stock) {
        withOrders(stock, [&](FinishedReceiptOrderList& list) {
            withOrder(list, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
                receipt.acceptButton->click();
                receipt.saveButton->click();
                EXPECT_FALSE(receipt.isVisible());
            });
            EXPECT_TRUE(prompter.noMessages());
            EXPECT_EQ(list.receiptOrders.field("id").asInt(), kEmptyOrder) << "the list stays on the order";
            withOrder(list, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
                EXPECT_TRUE(receipt.showsFilledOrder());
                ASSERT_EQ(receipt.orderLines.recordCount(), 1);
                EXPECT_EQ(cell(receipt.orderLinesGrid, 0, 3), "686,75");
                EXPECT_EQ(cell(receipt.orderLinesGrid, 0, 4), "6\u00A0867,50");
                receipt.cancelButton->click();
            });
        });
        ASSERT_TRUE(stock.stock.locate("id_ii", kCabinet));
        const int row = stock.stock.recNo() - 1;
        EXPECT_EQ(cell(stock.stockGrid, row, 2), "22");
        EXPECT_EQ(cell(stock.stockGrid, row, 5), "1\u00A0103,07");
        EXPECT_EQ(cell(stock.stockGrid, row, 6), "685,57");
        EXPECT_EQ(cell(stock.stockGrid, row, 7), "117,50");
    });
    EXPECT_EQ(value("select concat_ws('|', count, trim_scale(price), trim_scale(job_price), trim_scale(gds_price)) "
                    "from stk_stocks.stock where id_ii = 12"),
              "22|1103.07|117.5|685.57");
    EXPECT_EQ(value("select trim_scale(cost_price) from cmn_inventory_items.inventory_items where id = 12"), "1103.07");
    EXPECT_EQ(value("select concat_ws('|', accept_stock, id_stock_in) from mnf_app.app_spec where id = 2"), "2|5");
    EXPECT_EQ(value("select string_agg(distinct ok, ',') from accounts_dep.smena where id_doc_item = 2"), "ok")
        << "the journal no longer changes the line's work records";
    EXPECT_EQ(value("select string_agg(distinct ok, ',') from accounts_dep.smena where id_doc_item = 3"), "no");
}

// A line marked here but received at another workstation before "Сохранить" is not received again;
// the storekeeper is told.
TEST_F(FinishedGoodsTest, LineReceivedAtAnotherWorkstationMeanwhileIsNotPostedAgain)
{
    sql("insert into stk_stocks.stock_in (date_in, id_accomp_doc, id_jur_pers, id_department) values (current_date, '0', 4, 7)");
    const int otherOrder = value("select max(id) from stk_stocks.stock_in").toInt();
    withOrders([&](FinishedReceiptOrderList& list) {
        withOrder(list, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
            receipt.acceptButton->click();
            // The other workstation posts the line into its own order.
            testsupport::OtherWorkstation other(*db);
            EXPECT_EQ(movements::postFinishedReceipt(other.connection(), otherOrder, {kReadyLine}).posted, 1);
            receipt.saveButton->click();
            EXPECT_FALSE(receipt.isVisible());
        });
    });
    EXPECT_TRUE(prompter.lastIsWarning("Строки, уже принятые или изменённые на другом рабочем месте, пропущены: 1."));
    EXPECT_EQ(value("select string_agg(id_stock_in || ':' || cnt_gds, ',') from stk_stocks.spec_in where id_app_spec = 2"),
              QStringLiteral("%1:10").arg(otherOrder));
    EXPECT_EQ(value("select count from stk_stocks.stock where id_ii = 12"), "22");
}

// A save that cannot be done says why, writes nothing and leaves the screen open with the line
// still marked: the server refuses a statement in the middle; the cabinet's stock and the 10
// received add up to 0, so no average cost can be worked out.
TEST_F(FinishedGoodsTest, SaveThatCannotBeDoneWritesNothingAndKeepsTheScreen)
{
    struct Case {
        const char* setup;
        const char* shown; // a part of the message's text or details
    };
    const Case cases[] = {
        {R"(create function refuse_stock() returns trigger language plpgsql as $$
            begin raise exception 'stock refused'; end $$;
            create trigger refuse_stock before update on stk_stocks.stock
            for each row execute function refuse_stock();)",
         "stock refused"},
        {"update stk_stocks.stock set count = -10 where id_ii = 12",
         "Количество «Шкаф распределительный ШР-1» на складе вместе с принимаемым равно нулю"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        sql(QString::fromUtf8(c.setup));
        const QString before = value("select string_agg(concat_ws(':', id_stock, count, price), ' ' order by id) "
                                     "from stk_stocks.stock where id_ii = 12");
        prompter.clear();
        withOrders([&](FinishedReceiptOrderList& list) {
            withOrder(list, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
                receipt.acceptButton->click();
                receipt.saveButton->click();
                EXPECT_TRUE(receipt.isVisible());
                EXPECT_EQ(cell(receipt.readyLinesGrid, 0, 5), "+");
                receipt.cancelButton->click();
            });
        });
        ASSERT_EQ(prompter.count(), 1);
        EXPECT_EQ(prompter.last().title, "Ошибка");
        EXPECT_TRUE((prompter.last().text + prompter.last().details).contains(QString::fromUtf8(c.shown)))
            << prompter.last().text.toStdString();
        EXPECT_EQ(value("select count(*) from stk_stocks.spec_in where id_stock_in = 5"), "0");
        EXPECT_EQ(mark(kReadyLine), "1:1145");
        EXPECT_EQ(value("select string_agg(concat_ws(':', id_stock, count, price), ' ' order by id) "
                        "from stk_stocks.stock where id_ii = 12"),
                  before);
        sql("drop trigger if exists refuse_stock on stk_stocks.stock; update mnf_app.app_spec set accept_stock = 0 where id = 2");
    }
}

// Screenshots of the stock list and of the posting screen in both views (written when
// VELTRO_SCREENSHOT_DIR is set).
TEST_F(FinishedGoodsTest, Screenshots)
{
    // A second produced line, the shelving of order 2, for a fuller entry view.
    sql("update mnf_app.app_spec set state = 3, done = 20 where id = 3");
    const QByteArray dir = qgetenv("VELTRO_SCREENSHOT_DIR");
    QTemporaryDir temp;
    const QString base = dir.isEmpty() ? temp.path() : QString::fromLocal8Bit(dir);
    withStock([&](FinishedStock& stock) {
        ASSERT_TRUE(testsupport::saveScreenshot(&stock, base + "/finished_stock.png"));
        withOrders(stock, [&](FinishedReceiptOrderList& list) {
            ASSERT_TRUE(testsupport::saveScreenshot(&list, base + "/finished_orders.png"));
            withOrder(list, kEmptyOrder, [&](FinishedReceiptLines& receipt) {
                receipt.readyLinesGrid->doubleClickRow(selectLine(receipt, kReadyLine));
                ASSERT_TRUE(testsupport::saveScreenshot(&receipt, base + "/finished_receipt_entry.png"));
            });
            withOrder(list, kFilledOrder, [&](FinishedReceiptLines& receipt) {
                ASSERT_TRUE(testsupport::saveScreenshot(&receipt, base + "/finished_receipt_filled.png"));
            });
            host.once<FinishedReceiptHeaderEditor>([&](FinishedReceiptHeaderEditor& editor) {
                ASSERT_TRUE(testsupport::saveScreenshot(&editor, base + "/finished_order_header.png"));
            });
            list.addButton->click();
        });
    });
    for (const char* name : {"finished_stock", "finished_orders", "finished_receipt_entry", "finished_receipt_filled"})
        EXPECT_GT(QFileInfo(base + "/" + name + ".png").size(), 1000) << name;
}

} // namespace
} // namespace finishedtest

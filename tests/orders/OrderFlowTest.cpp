// An order from the list to its lines as a user enters it, and the order list's own rules.
#include "OrdersFixture.h"

#include "platform/db/Command.h"
#include "support/Screenshot.h"

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>

namespace orderstest {
namespace {

// Drives the order screens end to end through the OrdersTest helpers. Each test opens the list
// from the main menu, registers a one-shot handler with host.once for every window a click will
// open, clicks, and then checks both the grids and the rows in mnf_app.app_doc and
// mnf_app.app_spec. The tests cover adding an order with its header and lines, the header's
// required fields, the delete rules for orders with accepted lines, an empty list, opening lines
// through the ellipsis column, and screenshots. Prompter answers and picker scripts must be queued
// before the click that triggers them.
class OrderFlowTest : public OrdersTest {};

TEST_F(OrderFlowTest, AddOrderWithPickersThenLinesThenChangeHeaderAndTheDatabaseHoldsWhatWasShown)
{
    // A server reading dates month first: a date sent as the workstation's text "05.03.2031"
    // would be stored as the 3rd of May.
    platform::db::execute(dataModule->connection, "set datestyle to 'ISO, MDY'");
    // Counted before the list opens, so the final check proves that the whole flow added exactly
    // one order, whatever the demo plant already holds.
    const int ordersBefore = orderCount();
    int newId = 0;

    withOrderList([&](OrderList& list) {
        EXPECT_EQ(list.windowTitle(), "Заявки в производство (41)");
        // The sort is checked again after the add and after a delete, to show that neither resets
        // it.
        EXPECT_EQ(orders().sort(), "d_date DESC, s_person_caption ASC");
        const QStringList titles{"№ заявки", "Исполнитель", "Контрагент", "Дата пр-ва", "Дата отгруз.", "Дата заведения", ""};
        // Asserted before the loop so that a shorter model never has header data read past its
        // last column. The last, untitled column is the ellipsis column.
        ASSERT_EQ(list.ordersGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.ordersGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);

        // Add: the header editor with today's dates, the person and the counterparty picked.
        host.once<OrderHeaderEditor>([&](OrderHeaderEditor& editor) {
            // Tag 1 marks the editor opened by the add button. The change path below expects Tag
            // 0.
            EXPECT_EQ(editor.Tag, 1);
            EXPECT_EQ(editor.productionDate->date(), QDate::currentDate());
            EXPECT_EQ(editor.shippingDate->date(), QDate::currentDate());
            // Each pick script registers a handler for the picker that the following click opens,
            // so it has to come first. The same order holds for the counterparty.
            scriptWorkerPick(14);
            editor.pickPersonButton->click();
            scriptCounterpartyPick(3);
            editor.pickCounterpartyButton->click();
            EXPECT_EQ(editor.personBox->text(), "Богданова Ольга Игоревна");
            EXPECT_EQ(editor.counterpartyBox->text(), "Общество с ограниченной ответственностью «Колор-Маркет»");
            // The final database check expects these dates back unchanged as 2031-03-05, with the
            // shipping date changed later to 2031-05-12.
            editor.productionDate->setDate(QDate(2031, 3, 5));
            editor.shippingDate->setDate(QDate(2031, 4, 9));
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        // The handler registered above runs inside this click. Control returns here only after the
        // header editor has closed.
        list.addButton->click();
        // Once the header editor is done, both pickers' shared datasets are closed again.
        EXPECT_FALSE(dataModule->workers.active());
        EXPECT_FALSE(dataModule->counterparties.active());

        // The new order is taken as the one with the largest id, so the test relies on a new row
        // getting the highest id.
        newId = value("select max(id) from mnf_app.app_doc").toInt();
        EXPECT_EQ(orders().sort(), "d_date DESC, s_person_caption ASC");
        // selectOrder returns a 0-based grid row. Columns 1 to 4 are person, counterparty,
        // production date and shipping date, matching the titles checked above.
        const int row = selectOrder(newId);
        EXPECT_EQ(cell(list.ordersGrid, row, 1), "Богданова Ольга Игоревна");
        EXPECT_EQ(cell(list.ordersGrid, row, 2), "Общество с ограниченной ответственностью «Колор-Маркет»");
        EXPECT_EQ(cell(list.ordersGrid, row, 3), "05.03.2031");
        EXPECT_EQ(cell(list.ordersGrid, row, 4), "09.04.2031");

        // Its lines: a painted cabinet in RAL 7024 and an unpainted shelf whose colour box shows a
        // paint all the same; both new, so both pale red.
        withLines(list, newId, [&](OrderLines& lines) {
            EXPECT_EQ(lines.numberBox->text(), QString::number(newId));
            EXPECT_EQ(lines.productionDateBox->text(), "05.03.2031");
            EXPECT_EQ(lines.counterpartyBox->text(), "Общество с ограниченной ответственностью «Колор-Маркет»");
            EXPECT_EQ(lines.shippingDateBox->text(), "09.04.2031");
            EXPECT_EQ(lines.personBox->text(), "Богданова Ольга Игоревна");
            // A new order opens with no lines.
            EXPECT_EQ(lines.lines.recordCount(), 0);

            withLineEditor(lines, [&](OrderLineEditor& editor) {
                EXPECT_EQ(editor.orderGroup->title(), QStringLiteral("Заявка в производство № %1").arg(newId));
                // The price is typed with a comma. The product's name, unit and cost are filled in
                // from the pick.
                fillLine(editor, {kCabinet, "10", "2500,5", kRal7024});
                EXPECT_EQ(editor.productNameBox->text(), "Шкаф распределительный ШР-1");
                EXPECT_EQ(editor.unitLabel->text(), value("select s_identification from cmn_msm.msm where id = 4"));
                // The cost 1450 is shown with a no-break space as the thousands separator and a
                // comma as the decimal mark.
                EXPECT_EQ(editor.costText->text(), "1\u00A0450,00") << "money, grouped by thousands";
                editor.saveButton->click();
                EXPECT_FALSE(editor.isVisible());
            });
            // This line is typed with a point decimal, and a colour is chosen for an unpainted
            // product. The grid later shows no colour for it.
            addLine(lines, {kShelf, "3,5", "400.25", kRal3005});

            ASSERT_EQ(lines.lines.recordCount(), 2);
            // paintedPaleRed reads the background of column 0. Both lines are new, so both rows
            // carry it.
            for (int row = 0; row < 2; ++row)
                EXPECT_TRUE(paintedPaleRed(lines.linesGrid, row)) << "row " << row;
            ASSERT_TRUE(lines.lines.locate("id_ii", kCabinet));
            // recNo is 1-based, so subtracting 1 gives the grid row.
            const int cabinet = lines.lines.recNo() - 1;
            EXPECT_EQ(cell(lines.linesGrid, cabinet, 0), "Шкаф распределительный ШР-1");
            EXPECT_EQ(cell(lines.linesGrid, cabinet, 3), "RAL 7024");
            ASSERT_TRUE(lines.lines.locate("id_ii", kShelf));
            EXPECT_EQ(cell(lines.linesGrid, lines.lines.recNo() - 1, 3), ""); // no colour for the shelf

            // Delete the shelf.
            prompter.answerYes("Удалить строку?");
            // The question queued just above is answered here. It is the only prompt the final
            // prompter count allows.
            lines.deleteButton->click();
            ASSERT_EQ(lines.lines.recordCount(), 1);
            EXPECT_EQ(lines.lines.field("id_ii").asInt(), kCabinet);
            lines.exitButton->click();
        });
        // Leaving the lines screen closes its dataset.
        EXPECT_FALSE(orderLinesScreen->lines.active());

        // Change the header: another person and a later shipment; the counterparty stays.
        selectOrder(newId);
        host.once<OrderHeaderEditor>([&](OrderHeaderEditor& editor) {
            // Tag 0 marks change mode. The editor is preloaded from the current order: person 14
            // and counterparty 3 from the add.
            EXPECT_EQ(editor.Tag, 0);
            EXPECT_EQ(editor.personBox->text(), "Богданова Ольга Игоревна");
            EXPECT_EQ(editor.personId, 14);
            EXPECT_EQ(editor.counterpartyId, 3);
            EXPECT_EQ(editor.productionDate->date(), QDate(2031, 3, 5));
            // Only the person is picked again. The counterparty id stays 3, so the stored row ends
            // with 3 as counterparty and 15 as person.
            scriptWorkerPick(15);
            editor.pickPersonButton->click();
            editor.shippingDate->setDate(QDate(2031, 5, 12));
            editor.saveButton->click();
        });
        list.changeButton->click();
        // After the change, the list comes back with the changed order still current, so recNo - 1
        // gives its grid row.
        EXPECT_EQ(orders().field("id").asInt(), newId) << "the changed order stays current";
        EXPECT_EQ(cell(list.ordersGrid, orders().recNo() - 1, 1), "Орлова Марина Викторовна");
        EXPECT_EQ(cell(list.ordersGrid, orders().recNo() - 1, 4), "12.05.2031");
    });

    EXPECT_FALSE(orders().active());
    EXPECT_EQ(orderCount(), ordersBefore + 1);
    // The concatenated columns are counterparty, person, production date and shipping date. The
    // ISO dates show that the month-first server style swapped no day and month.
    EXPECT_EQ(value(QStringLiteral("select concat_ws('|', id_jur_person, id_person, d_mnf, d_out) "
                                   "from mnf_app.app_doc where id = %1").arg(newId)),
              "3|15|2031-03-05|2031-05-12");
    // Only the cabinet remains: item 12, quantity 10, colour 6, material 9 from its process, price
    // 2500.5 from "2500,5", cost 1450, state 0, done 0 and not accepted.
    EXPECT_EQ(value(QStringLiteral("select concat_ws('|', id_ii, cnt, id_ral, id_gds, price, cost_price, state, done, accept) "
                                   "from mnf_app.app_spec where id_app_doc = %1").arg(newId)),
              "12|10|6|9|2500.5000|1450.0000|0|0|f");
    EXPECT_EQ(prompter.count(), 1) << "only the delete question was asked";
}

TEST_F(OrderFlowTest, UnpaintedProductIsStoredWithoutColourAndQuantityTakesEitherMark)
{
    // Each case pairs the application's decimal separator with a typed quantity and the text the
    // numeric column should hold.
    struct Case {
        const char* delim;
        const char* quantity;
        const char* stored;
    };
    // Both marks are typed under both separator settings, so all four cases must store the same
    // number.
    const Case cases[] = {{".", "3,5", "3.5"}, {".", "3.5", "3.5"}, {",", "2,25", "2.25"}, {",", "2.25", "2.25"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("delimiter ") + c.delim + ", quantity " + c.quantity);
        // The order's lines are cleared on each pass. Otherwise the shelf, written on the first
        // pass, would be refused as already present.
        sql("delete from mnf_app.app_spec where id_app_doc = 7");
        // The separator is set before the list opens, so the editor of this pass sees it.
        dataModule->decimalSeparator = QString::fromLatin1(c.delim);
        withOrderList([&](OrderList& list) {
            withLines(list, 7, [&](OrderLines& lines) { addLine(lines, {kShelf, c.quantity, "400", kRal3005}); });
        });
        // The colour chosen for the unpainted shelf is stored as id_ral 0. Item 15, material 4 and
        // price 400 complete the row.
        EXPECT_EQ(value("select concat_ws('|', id_ii, cnt, id_ral, id_gds, price) from mnf_app.app_spec where id_app_doc = 7"),
                  QStringLiteral("15|%1|0|4|400.0000").arg(c.stored));
    }
}

TEST_F(OrderFlowTest, HeaderNeedsBothPersonAndCounterparty)
{
    const int before = orderCount();
    withOrderList([&](OrderList& list) {
        host.once<OrderHeaderEditor>([&](OrderHeaderEditor& editor) {
            // The editor still holds no person and no counterparty at this point.
            editor.saveButton->click(); // nothing held yet
            EXPECT_TRUE(prompter.lastIsError(kAllFields));
            scriptCounterpartyPick(2);
            editor.pickCounterpartyButton->click();
            // Cleared so that lastIsError checks the message of this save, not the one shown
            // before.
            prompter.clear();
            editor.saveButton->click();
            // A counterparty alone is still refused, and the editor stays open.
            EXPECT_TRUE(prompter.lastIsError(kAllFields));
            EXPECT_TRUE(editor.isVisible());
        });
        list.addButton->click();

        // Set on the fixture's header editor between two opens. The second open then starts with
        // no counterparty, and a person alone is refused too.
        orderHeaderEditor->counterpartyId = 0; // as if no counterparty had ever been chosen
        host.once<OrderHeaderEditor>([&](OrderHeaderEditor& editor) {
            scriptWorkerPick(5);
            editor.pickPersonButton->click();
            prompter.clear();
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError(kAllFields));
        });
        list.addButton->click();
    });
    // Neither attempt wrote an order.
    EXPECT_EQ(orderCount(), before);
}

TEST_F(OrderFlowTest, OrderWithAnAcceptedLineIsNotDeletedWhileAnOrderOfNewLinesIs)
{
    withOrderList([&](OrderList& list) {
        // No answer is queued for this delete. The refusal is checked as the last error, and the
        // order count stays at the demo plant's 7.
        selectOrder(3); // lines accepted into production
        list.deleteButton->click();
        EXPECT_TRUE(prompter.lastIsError("У ордера есть принятые строки спецификации!\nУдаление невозможно."));
        EXPECT_EQ(orderCount(), 7);

        // The row is kept so that, after the delete, the current record can be checked to sit at
        // the same row number (recNo is 1-based).
        const int row = selectOrder(4); // three new lines
        prompter.answerYes("Удалить заявку (будут удалены все строки спецификации)?");
        list.deleteButton->click();
        EXPECT_FALSE(orders().locate("id", 4));
        EXPECT_EQ(orders().sort(), "d_date DESC, s_person_caption ASC");
        EXPECT_EQ(orders().recNo(), row + 1) << "back to the row number of the deleted order";
    });
    EXPECT_EQ(value("select count(*) from mnf_app.app_doc where id = 3"), "1");
    EXPECT_EQ(value("select count(*) from mnf_app.app_doc where id = 4"), "0");
    // The deleted order's lines go with it, while the refused order keeps its three.
    EXPECT_EQ(lineCount(4), 0);
    EXPECT_EQ(lineCount(3), 3);
}

TEST_F(OrderFlowTest, DeletingTheOnlyOrderLeavesAnEmptyList)
{
    // Leaves order 7 as the only order.
    sql("delete from mnf_app.app_doc where id <> 7");
    withOrderList([&](OrderList& list) {
        // An answer given without text answers whichever question comes next.
        prompter.answerYes();
        list.deleteButton->click();
        EXPECT_EQ(orders().recordCount(), 0);
        // On the empty list, delete, change and a double click on row 0 find no record, so each
        // does nothing and asks nothing.
        list.deleteButton->click(); // nothing to delete, nothing asked
        list.changeButton->click(); // nothing to change
        list.ordersGrid->doubleClickRow(0);
    });
    EXPECT_EQ(orderCount(), 0);
}

TEST_F(OrderFlowTest, EllipsisOpensTheLinesAndAcceptedLinesCannotBeDeleted)
{
    withOrderList([&](OrderList& list) {
        const int row = selectOrder(3);
        host.once<OrderLines>([&](OrderLines& lines) {
            // The ellipsis opens the lines screen with Tag 1 and the current order's id.
            EXPECT_EQ(lines.Tag, 1);
            EXPECT_EQ(lines.orderId, 3);
            ASSERT_EQ(lines.lines.recordCount(), 3);
            // The accepted lines of order 3 are not painted pale red.
            for (int r = 0; r < 3; ++r)
                EXPECT_FALSE(paintedPaleRed(lines.linesGrid, r));
            // Makes the second line current for the delete attempt.
            lines.lines.setRecNo(2);
            lines.deleteButton->click();
            EXPECT_TRUE(prompter.lastIsError("Невозможно удалить принятую в работу строку спецификации!"));
        });
        // The ellipsis sits in the last, untitled column.
        list.ordersGrid->clickEllipsis(row, list.ordersGrid->model()->columnCount() - 1);
    });
    EXPECT_EQ(lineCount(3), 3);
}

TEST_F(OrderFlowTest, ScreenshotsWithTheLinesOfANewAndAnAcceptedLine)
{
    // Adds one new line to order 3 beside its three accepted ones, so exactly one row is painted
    // pale red.
    sql("insert into mnf_app.app_spec (id_app_doc, id_ii, cnt, id_ral, id_gds, price, cost_price) "
        "values (3, 14, 6, 7, 3, 4800, 2900)");
    const QByteArray dir = qgetenv("VELTRO_SCREENSHOT_DIR");
    QTemporaryDir temp;
    // Screenshots go to the directory named by the environment variable when it is set. Otherwise
    // they go to a temporary directory that lasts until the end of the test.
    const QString base = dir.isEmpty() ? temp.path() : QString::fromLocal8Bit(dir);
    const QString path = base + "/order_lines.png";
    withOrderList([&](OrderList& list) {
        withLines(list, 3, [&](OrderLines& lines) {
            ASSERT_EQ(lines.lines.recordCount(), 4);
            int fresh = 0;
            for (int r = 0; r < 4; ++r)
                fresh += paintedPaleRed(lines.linesGrid, r) ? 1 : 0;
            EXPECT_EQ(fresh, 1);
            lines.lines.setRecNo(2);
            ASSERT_TRUE(testsupport::saveScreenshot(&lines, path));
            withLineEditor(lines, [&](OrderLineEditor& editor) {
                fillLine(editor, {kBracket, "12", "95", kRal7024});
                ASSERT_TRUE(testsupport::saveScreenshot(&editor, base + "/order_line_editor.png"));
            });
        });
        ASSERT_TRUE(testsupport::saveScreenshot(&list, base + "/order_list.png"));
        host.once<OrderHeaderEditor>([&](OrderHeaderEditor& editor) {
            ASSERT_TRUE(testsupport::saveScreenshot(&editor, base + "/order_header.png"));
        });
        list.changeButton->click();
    });
    // More than 1000 bytes shows that an actual image was written to the path.
    EXPECT_GT(QFileInfo(path).size(), 1000);
}

} // namespace
} // namespace orderstest

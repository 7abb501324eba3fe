// A purchase request from the list to its lines as a user keeps it, until its bought line is taken
// onto stock.
#include "PurchasingFixture.h"

#include "platform/db/Command.h"
#include "support/Screenshot.h"

#include <QDate>
#include <QDir>
#include <QImage>
#include <algorithm>

namespace purchasingtest {
namespace {

// Adds only shownSum, which reads the request's ReqSum cell as the list formats it, with a
// no-break space between thousands and a comma before the decimals.
class PurchaseFlowTest : public PurchasingTest {
protected:
    // "Сумма" of the request as the list shows it.
    static QString shownSum(PurchaseRequestList& list, int requestId) { return requestCell(list, requestId, ReqSum); }
};

// One request made in the list is followed through two lines, state changes, a new price and a
// deletion, and then a receipt that puts its bought line on stock (state 2), where every action on
// it is ignored.
TEST_F(PurchaseFlowTest, NewRequestWithTwoLinesMovedRepricedDeletedAndTakenOntoStock)
{
    // A server reading dates month first: a date sent as the workstation's text "05.03.2031"
    // would be stored as the 3rd of May.
    platform::db::execute(dataModule->connection, "set datestyle to 'ISO, MDY'");
    // Set at the first check after the header is saved, from max(id), because the editor, not the
    // test, creates the request.
    int request = 0;

    withRequestList([&](PurchaseRequestList& list) {
        EXPECT_EQ(list.windowTitle(), "Завки на закупку (60)");
        const QStringList titles{"№ заявки", "Исполнитель", "Контрагент", "Дата поставки", "Дата заведения", "Сумма", "Заявка", ""};
        ASSERT_EQ(list.requestsGrid->model()->columnCount(), titles.size());
        for (int c = 0; c < titles.size(); ++c)
            EXPECT_EQ(list.requestsGrid->model()->headerData(c, Qt::Horizontal).toString(), titles[c]);

        // A new request: tomorrow proposed, the person and the supplier picked, another date chosen.
        host.once<PurchaseRequestHeaderEditor>([&](PurchaseRequestHeaderEditor& editor) {
            EXPECT_EQ(editor.windowTitle(), "Ведение данных (61)");
            EXPECT_EQ(editor.requestGroup->title(), "Заявка на закупку");
            // The add button opens the editor in new mode; the change button opens it in
            // kModeChange, as the third test shows.
            EXPECT_EQ(editor.Tag, PurchaseRequestHeaderEditor::kModeNew);
            EXPECT_EQ(editor.deliveryDate->date(), QDate::currentDate().addDays(1));
            // The pick is scripted before the button is clicked, in the same order host.once
            // needs; 61 is the number in the editor's title.
            scriptWorkerPick(61, kBogdanova);
            editor.pickPersonButton->click();
            scriptCounterpartyPick(61, kColorMarket);
            editor.pickSupplierButton->click();
            EXPECT_EQ(editor.personBox->text(), "Богданова Ольга Игоревна");
            EXPECT_EQ(editor.supplierBox->text(), kColorMarketName);
            // With the server set to MDY above, this date survives only if it is not sent as the
            // text "05.03.2031"; the stored value is checked as 2031-03-05 after the list closes.
            editor.deliveryDate->setDate(QDate(2031, 3, 5));
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        list.addButton->click();
        // Both pickers' datasets are closed again once the header is saved.
        EXPECT_FALSE(dataModule->workers.active());
        EXPECT_FALSE(dataModule->counterparties.active());

        request = value("select max(id) from stk_purchase.purchase_doc").toInt();
        // The list sorts newest first, so the new request is row 0 and also the current record.
        EXPECT_EQ(requests().recNo(), 1) << "the newest request comes first and is current";
        EXPECT_EQ(requests().field("id").asInt(), request);
        EXPECT_EQ(cell(list.requestsGrid, 0, ReqPerson), "Богданова Ольга Игоревна");
        EXPECT_EQ(cell(list.requestsGrid, 0, ReqSupplier), kColorMarketName);
        EXPECT_EQ(cell(list.requestsGrid, 0, ReqDelivery), "05.03.2031");
        // With no priced line the sum is blank rather than "0,00".
        EXPECT_EQ(cell(list.requestsGrid, 0, ReqSum), "") << "no priced line yet";
        EXPECT_EQ(cell(list.requestsGrid, 0, ReqOrder), "") << "not raised for an order";

        withLines(list, request, [&](PurchaseRequestLines& lines) {
            EXPECT_EQ(lines.windowTitle(), "Заявка на закупку (62)");
            EXPECT_EQ(lines.requestId, request);
            EXPECT_EQ(lines.numberBox->text(), QString::number(request));
            EXPECT_EQ(lines.supplierBox->text(), kColorMarketName);
            EXPECT_EQ(lines.personBox->text(), "Богданова Ольга Игоревна");
            EXPECT_EQ(lines.deliveryDateBox->text(), "05.03.2031");
            EXPECT_EQ(lines.lines.recordCount(), 0);

            // Two lines with prices; the sum in the list follows at once.
            withLineEditor(lines, [&](PurchaseLineEditor& editor) {
                EXPECT_EQ(editor.windowTitle(), "Закупка (63)");
                EXPECT_EQ(editor.requestGroup->title(), QStringLiteral("Заявка на закупку № %1").arg(request));
                // The quantity uses a comma and the price a dot; both marks are accepted whatever
                // the separator, as the refusals tests show.
                fillLine(editor, {kSheet15, "100,5", "92.5"});
                EXPECT_EQ(editor.materialBox->text(), "Лист 08пс 1,5 мм");
                EXPECT_EQ(editor.unitLabel->text(), "кг");
                editor.saveButton->click();
                EXPECT_FALSE(editor.isVisible());
            });
            // 100.5 × 92.5 = 9296.25, shown as "9 296,25".
            EXPECT_EQ(shownSum(list, request), "9\u00A0296,25");
            addLine(lines, {kTube, "20", "150,25"});
            // Adds 20 × 150.25 = 3005 to the sheet's 9296.25, giving 12301.25.
            EXPECT_EQ(shownSum(list, request), "12\u00A0301,25");
            ASSERT_EQ(lines.lines.recordCount(), 2);

            // The sheet to "Закупка", back to "Оформление", and on again; the row stays current.
            const int sheet = selectLine(lines, kSheet15);
            EXPECT_EQ(cell(lines.linesGrid, sheet, LineState), "Оформление");
            // A double click toggles a line between "Оформление" (state 0) and "Закупка" (state
            // 1), so three clicks end on "Закупка".
            for (const char* state : {"Закупка", "Оформление", "Закупка"}) {
                lines.linesGrid->doubleClickRow(sheet);
                EXPECT_EQ(lines.lines.recNo(), sheet + 1);
                EXPECT_EQ(cell(lines.linesGrid, sheet, LineState), state);
            }
            // line() returns cnt|price|state, with the price stored to four decimals.
            EXPECT_EQ(line(request, kSheet15), "100.5|92.5000|1");

            // Repriced while being bought.
            withPriceEditor(lines, [&](PurchaseLinePriceEditor& editor) {
                EXPECT_EQ(editor.windowTitle(), "Ведение цены (66)");
                EXPECT_EQ(editor.materialGroup->title(), "Лист 08пс 1,5 мм");
                EXPECT_EQ(editor.priceBox->text(), "92,5");
                editor.priceBox->setText("95");
                editor.saveButton->click();
                EXPECT_FALSE(editor.isVisible());
            });
            EXPECT_EQ(lines.lines.recNo(), sheet + 1);
            // The grid shows the price with two decimals, while the editor showed "92,5".
            EXPECT_EQ(cell(lines.linesGrid, sheet, LinePrice), "95,00");
            // 100.5 × 95 = 9547.5, plus the tube's 3005, gives 12552.50.
            EXPECT_EQ(shownSum(list, request), "12\u00A0552,50");

            // Being bought, it cannot be deleted: refused before any question.
            lines.deleteButton->click();
            EXPECT_TRUE(prompter.lastIsError(kLineBought));
            EXPECT_EQ(lines.lines.recordCount(), 2);

            // The tube, still being drawn up, goes.
            selectLine(lines, kTube);
            // The answer is scripted before the click because the question is asked during it.
            prompter.answerYes("Удалить строку?");
            lines.deleteButton->click();
            ASSERT_EQ(lines.lines.recordCount(), 1);
            EXPECT_EQ(lines.lines.field("ii_s_caption").asString(), "Лист 08пс 1,5 мм");
            // Only the sheet is left: 100.5 × 95 = 9547.50.
            EXPECT_EQ(shownSum(list, request), "9\u00A0547,50");
        });
        // Once the lines screen closes, its dataset is closed and the list is back on the same
        // request.
        EXPECT_FALSE(purchaseRequestLines->lines.active());
        EXPECT_EQ(requests().field("id").asInt(), request) << "the list is back on the request";
    });
    EXPECT_FALSE(requests().active());
    // id_app_doc is null for a request made in the list, and concat_ws skips nulls, so only three
    // fields are joined.
    EXPECT_EQ(value(QStringLiteral("select concat_ws('|', id_jur_person, id_person, d_in, id_app_doc) "
                                   "from stk_purchase.purchase_doc where id = %1").arg(request)),
              "3|14|2031-03-05");
    EXPECT_EQ(line(request, kSheet15), "100.5|95.0000|1");
    EXPECT_EQ(lineCount(request), 1);

    // The raw-material receipt copies the bought line into a receipt order: it is on stock now.
    sql(QStringLiteral("insert into stk_stocks.spec_in(id_gds, id_stock_in, id_msm, cnt_gds, price) values (1, 5, 1, 100.5, 95); "
                       "update stk_purchase.purchase_spec set state = 2 where id_purchase_doc = %1 and state = 1").arg(request));
    // Cleared so that the no-message check below covers only the actions on the stocked line.
    prompter.clear();
    withLinesOf(request, [&](PurchaseRequestLines& lines) {
        ASSERT_EQ(lines.lines.recordCount(), 1);
        EXPECT_EQ(cell(lines.linesGrid, 0, LineState), "На складе");
        lines.linesGrid->doubleClickRow(0);          // not moved
        // The price-editor count checked after the screen closes stays 1, from the earlier
        // repricing, so this click opens nothing.
        lines.linesGrid->clickEllipsis(0, LinePrice); // no price editor
        lines.deleteButton->click();                       // not deleted, nothing asked
        EXPECT_EQ(cell(lines.linesGrid, 0, LineState), "На складе");
    });
    EXPECT_TRUE(prompter.noMessages());
    EXPECT_EQ(host.shows<PurchaseLinePriceEditor>(), 1);
    EXPECT_EQ(line(request, kSheet15), "100.5|95.0000|2");
}

// A request raised for an order has no supplier and an unpriced line. It gets the supplier
// straight from the list, and its line moves on only once priced.
TEST_F(PurchaseFlowTest, RequestRaisedByProductionGetsItsSupplierInPlaceAndItsLineMustBePriced)
{
    withRequestList([&](PurchaseRequestList& list) {
        const int row = selectRequest(3);
        EXPECT_EQ(cell(list.requestsGrid, row, ReqSupplier), "");
        EXPECT_EQ(cell(list.requestsGrid, row, ReqPerson), "Орлова Марина Викторовна");
        EXPECT_EQ(cell(list.requestsGrid, row, ReqSum), "");
        // The order number of the request's production document, shown in the "Заявка" column.
        EXPECT_EQ(cell(list.requestsGrid, row, ReqOrder), "5");

        // The supplier button writes the picked counterparty at once; the list stays on the row.
        scriptCounterpartyPick(60, kStalProfi);
        list.requestsGrid->clickEllipsis(row, ReqSupplier);
        EXPECT_EQ(requests().recNo(), row + 1);
        EXPECT_EQ(requests().field("id").asInt(), 3);
        EXPECT_EQ(cell(list.requestsGrid, row, ReqSupplier), kStalProfiName);
        EXPECT_FALSE(dataModule->counterparties.active());

        // Its line has no price: not to "Закупка" until priced.
        host.once<PurchaseRequestLines>([&](PurchaseRequestLines& lines) {
            ASSERT_EQ(lines.lines.recordCount(), 1);
            EXPECT_EQ(lines.supplierBox->text(), kStalProfiName);
            lines.linesGrid->doubleClickRow(0);
            // A line without a price stays in "Оформление" and the user gets kNoPrice.
            EXPECT_TRUE(prompter.lastIsError(kNoPrice));
            EXPECT_EQ(cell(lines.linesGrid, 0, LineState), "Оформление");
            withPriceEditor(lines, [&](PurchaseLinePriceEditor& editor) {
                // A null price shows as an empty box, not "0".
                EXPECT_EQ(editor.priceBox->text(), "");
                editor.priceBox->setText("147,8");
                editor.saveButton->click();
            });
            lines.linesGrid->doubleClickRow(0);
            EXPECT_EQ(cell(lines.linesGrid, 0, LineState), "Закупка");
        });
        list.requestsGrid->clickEllipsis(row, ReqLines);
        // 36 × 147.8 = 5320.8, shown as "5 320,80" once the lines screen is closed.
        EXPECT_EQ(cell(list.requestsGrid, row, ReqSum), "5\u00A0320,80");
    });
    EXPECT_EQ(value("select id_jur_person from stk_purchase.purchase_doc where id = 3"), "2");
    EXPECT_EQ(line(3, kTube), "36|147.8000|1");
}

TEST_F(PurchaseFlowTest, ChangingAHeaderKeepsTheListOnItsRowAndDeletingARequestTakesItsLines)
{
    withRequestList([&](PurchaseRequestList& list) {
        const int row = selectRequest(2);
        host.once<PurchaseRequestHeaderEditor>([&](PurchaseRequestHeaderEditor& editor) {
            EXPECT_EQ(editor.Tag, PurchaseRequestHeaderEditor::kModeChange);
            EXPECT_EQ(editor.personBox->text(), "Богданова Ольга Игоревна");
            EXPECT_EQ(editor.supplierBox->text(), "Общество с ограниченной ответственностью «Метиз-Центр»");
            EXPECT_EQ(editor.personId, kBogdanova);
            EXPECT_EQ(editor.supplierId, 5);
            // The fixture makes request 2 due four days after the current date.
            EXPECT_EQ(editor.deliveryDate->date(), QDate::currentDate().addDays(4));
            scriptWorkerPick(61, kOrlova);
            editor.pickPersonButton->click();
            editor.deliveryDate->setDate(QDate(2031, 12, 31));
            editor.saveButton->click();
        });
        list.changeButton->click();
        EXPECT_EQ(requests().recNo(), row + 1);
        EXPECT_EQ(cell(list.requestsGrid, row, ReqPerson), "Орлова Марина Викторовна");
        EXPECT_EQ(cell(list.requestsGrid, row, ReqDelivery), "31.12.2031");

        // "No" keeps the request; "Yes" deletes it with its lines, the list on the same row number.
        prompter.answerNo("Удалить заявку (будут удалены все строки спецификации)?");
        list.deleteButton->click();
        // "No" leaves all three of the fixture's requests.
        EXPECT_EQ(requestCount(), 3);
        selectRequest(1);
        const int first = requests().recNo();
        prompter.answerYes("Удалить заявку (будут удалены все строки спецификации)?");
        list.deleteButton->click();
        EXPECT_FALSE(requests().locate("id", 1));
        // The list keeps the same row number, capped at the new count: for example, deleting row 3
        // of 3 leaves row 2 current.
        EXPECT_EQ(requests().recNo(), std::min(first, requests().recordCount()));
    });
    EXPECT_EQ(value("select concat_ws('|', id_jur_person, id_person, d_in) from stk_purchase.purchase_doc where id = 2"),
              "5|15|2031-12-31");
    EXPECT_EQ(requestCount(), 2);
    // The request's lines are deleted with it, while request 2 keeps both of its lines.
    EXPECT_EQ(lineCount(1), 0);
    EXPECT_EQ(lineCount(2), 2);
}

TEST_F(PurchaseFlowTest, RequestRaisedByProductionShowsInTheOpenListWhichStaysOnItsRow)
{
    withRequestList([&](PurchaseRequestList& list) {
        selectRequest(2);
        const int row = requests().recNo();
        // Written straight to the database, as production would write it; the open list learns of
        // it only from the notification on the next line.
        sql("insert into stk_purchase.purchase_doc(id_person, d_in, id_app_doc, id_app_spec) values (15, current_date, 4, 8)");
        ui::pickers().purchaseRequestsChanged();
        EXPECT_EQ(requests().recordCount(), 4);
        // The record number is unchanged even though the new request is inserted at the top.
        EXPECT_EQ(requests().recNo(), row);
        EXPECT_EQ(cell(list.requestsGrid, 0, ReqOrder), "4") << "the newest first";
    });
    // With the list closed the notification must not reopen its dataset.
    ui::pickers().purchaseRequestsChanged(); // the list closed: nothing to read
    EXPECT_FALSE(requests().active());
}

// For a person to look at ($VELTRO_SCREENSHOT_DIR): the lines of request 1 in every state, the
// request list, the header, line and price editors.
TEST_F(PurchaseFlowTest, Screenshots)
{
    // Files go to $VELTRO_SCREENSHOT_DIR, or to the temp directory if it is unset.
    const QString dir = qEnvironmentVariable("VELTRO_SCREENSHOT_DIR", QDir::tempPath());
    auto path = [&](const char* name) { return QDir(dir).filePath(QString::fromLatin1(name)); };
    withRequestList([&](PurchaseRequestList& list) {
        withLines(list, 1, [&](PurchaseRequestLines& lines) {
            ASSERT_EQ(lines.lines.recordCount(), 3);
            selectLine(lines, kSheet20);
            ASSERT_TRUE(testsupport::saveScreenshot(&lines, path("purchase_lines.png")));
            withLineEditor(lines, [&](PurchaseLineEditor& editor) {
                // The line is filled but not saved, so the picture shows a full editor and request
                // 1 keeps its three lines.
                fillLine(editor, {kGalvanised, "120,5", "110"});
                ASSERT_TRUE(testsupport::saveScreenshot(&editor, path("purchase_line_editor.png")));
            });
            withPriceEditor(lines, [&](PurchaseLinePriceEditor& editor) {
                ASSERT_TRUE(testsupport::saveScreenshot(&editor, path("purchase_price_editor.png")));
            });
        });
        ASSERT_TRUE(testsupport::saveScreenshot(&list, path("purchase_requests.png")));
        // Registered before the change button is clicked, which opens the header editor in change
        // mode on request 1.
        host.once<PurchaseRequestHeaderEditor>([&](PurchaseRequestHeaderEditor& editor) {
            ASSERT_TRUE(testsupport::saveScreenshot(&editor, path("purchase_request_header.png")));
        });
        list.changeButton->click();
    });
    // Only the first picture is checked for being a readable image.
    EXPECT_FALSE(QImage(path("purchase_lines.png")).isNull());
}

} // namespace
} // namespace purchasingtest

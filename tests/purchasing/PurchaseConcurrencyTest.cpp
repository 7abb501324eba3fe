// Two workstations on the same request at the same moment: the other one holds its change open
// until this one's write waits for it, then commits.
#include "PurchasingFixture.h"
#include "reference/CounterpartyList.h"
#include "support/Workstation.h"

namespace purchasingtest {
namespace {

class PurchaseConcurrencyTest : public PurchasingTest {};

// The other workstation writes the galvanised sheet into request 1 after this one's check found
// none: this workstation's insert waits for it, then adds nothing and says so.
TEST_F(PurchaseConcurrencyTest, SameMaterialAddedToOneRequestAtTheSameMomentGivesOneLine)
{
    testsupport::OtherWorkstation other(*db);
    other.hold("insert into stk_purchase.purchase_spec(id_gds, cnt, id_purchase_doc, gds_price) values (4, 70, 1, 111)");
    other.commitWhenSomeoneWaits();
    withLinesOf(1, [&](PurchaseRequestLines& lines) {
        withLineEditor(lines, [&](PurchaseLineEditor& editor) {
            fillLine(editor, {kGalvanised, "50", "110"});
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError(kSameMaterial));
            EXPECT_TRUE(editor.isVisible());
        });
        EXPECT_EQ(lines.lines.recordCount(), 4) << "the other workstation's line is listed";
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(line(1, kGalvanised), "70|111.0000|0");
}

// Another workstation deletes the request while this one adds a line to it: no line is left
// without its request.
TEST_F(PurchaseConcurrencyTest, LineAddedWhileTheRequestIsDeletedIsNotWritten)
{
    testsupport::OtherWorkstation other(*db);
    other.hold("delete from stk_purchase.purchase_doc where id = 2");
    other.commitWhenSomeoneWaits();
    withLinesOf(2, [&](PurchaseRequestLines& lines) {
        withLineEditor(lines, [&](PurchaseLineEditor& editor) {
            fillLine(editor, {kSheet15, "50", "90"});
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError("Заявка удалена другим пользователем."));
        });
        EXPECT_EQ(lines.lines.recordCount(), 0);
    });
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(value("select count(*) from stk_purchase.purchase_spec where id_purchase_doc = 2"), "0");
}

// A line of request 1 changes on another workstation while this one acts on it as the screen
// showed it: the write waits for the other one and then leaves the line as the other one made it.
TEST_F(PurchaseConcurrencyTest, LineChangedMeanwhileIsNeitherMovedNorRepricedNorDeleted)
{
    struct Case {
        const char* what;
        int material;
        const char* other;                           // what the other workstation does to the line
        std::function<void(PurchaseRequestLines&)> act;
        const char* stored;                          // cnt|price|state afterwards
        QString message;                             // what this workstation is told ("" nothing)
    };
    const Case cases[] = {
        {"moved back to drawing up while the receipt takes it onto stock", kSheet20,
         "update stk_purchase.purchase_spec set state = 2 where id_purchase_doc = 1 and id_gds = 2",
         [](PurchaseRequestLines& lines) { lines.linesGrid->doubleClickRow(lines.lines.recNo() - 1); },
         "300|94.0000|2", ""},
        {"repriced while the receipt takes it onto stock", kSheet20,
         "update stk_purchase.purchase_spec set state = 2 where id_purchase_doc = 1 and id_gds = 2",
         [this](PurchaseRequestLines& lines) {
             withPriceEditor(lines, [](PurchaseLinePriceEditor& editor) {
                 editor.priceBox->setText("80");
                 editor.saveButton->click();
             });
         },
         "300|94.0000|2", ""},
        {"deleted while another workstation moves it to buying", kTube,
         "update stk_purchase.purchase_spec set state = 1 where id_purchase_doc = 1 and id_gds = 3",
         [this](PurchaseRequestLines& lines) {
             prompter.answerYes("Удалить строку?");
             lines.deleteButton->click();
         },
         "200|150.0000|1", kLineBought},
        {"moved on while another workstation prices it at 0", kTube,
         "update stk_purchase.purchase_spec set gds_price = 0 where id_purchase_doc = 1 and id_gds = 3",
         [](PurchaseRequestLines& lines) { lines.linesGrid->doubleClickRow(lines.lines.recNo() - 1); },
         "200|0.0000|0", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql("update stk_purchase.purchase_spec set state = 1, gds_price = 94 where id_purchase_doc = 1 and id_gds = 2; "
            "update stk_purchase.purchase_spec set state = 0, gds_price = 150 where id_purchase_doc = 1 and id_gds = 3");
        prompter.clear();
        testsupport::OtherWorkstation other(*db);
        withLinesOf(1, [&](PurchaseRequestLines& lines) {
            selectLine(lines, c.material);
            other.hold(QString::fromUtf8(c.other));
            other.commitWhenSomeoneWaits();
            c.act(lines);
            EXPECT_EQ(other.finish(), "");
            if (c.message.isEmpty())
                EXPECT_TRUE(prompter.noMessages()) << testsupport::describeMessage(prompter.last());
            else
                EXPECT_TRUE(prompter.lastIsError(c.message));
            // The list shows the line as it now is.
            ASSERT_TRUE(lines.lines.locate("id", line(1, c.material, "id").toInt()));
            EXPECT_EQ(lines.lines.field("state").asInt(), QString::fromUtf8(c.stored).section('|', 2).toInt());
        });
        EXPECT_EQ(line(1, c.material), c.stored);
    }
}

// The supplier picked for a request whose supplier another workstation set meanwhile is not
// written over it: the user is told and the list shows the other's supplier.
TEST_F(PurchaseConcurrencyTest, SupplierPickedForARequestChangedMeanwhileIsNotWrittenOverIt)
{
    testsupport::OtherWorkstation other(*db);
    withRequestList([&](PurchaseRequestList& list) {
        const int row = selectRequest(3);
        host.once<CounterpartyList>([&](CounterpartyList& counterparties) {
            other.connection().exec("update stk_purchase.purchase_doc set id_jur_person = 5 where id = 3");
            ASSERT_TRUE(dataModule->counterparties.locate("id", kStalProfi));
            counterparties.changeButton->click();
        });
        list.requestsGrid->clickEllipsis(row, ReqSupplier);
        EXPECT_TRUE(prompter.lastIsWarning(
            "Запись изменена другим пользователем и не записана. Список показывает её текущие значения."));
        EXPECT_EQ(value("select id_jur_person from stk_purchase.purchase_doc where id = 3"), "5");
        EXPECT_EQ(requests().field("id").asInt(), 3);
        EXPECT_EQ(requests().field("id_jur_person").asInt(), 5) << "the list shows the other's supplier";
    });
}

} // namespace
} // namespace purchasingtest

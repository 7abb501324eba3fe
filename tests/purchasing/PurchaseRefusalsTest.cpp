// What the purchasing editors refuse, with their messages, and what they write nothing for.
#include "PurchasingFixture.h"

namespace purchasingtest {
namespace {

// Adds withEditorOn, which opens the lines of a request and then the line editor on them.
class PurchaseRefusalsTest : public PurchasingTest {
protected:
    // The line editor on the request, driven by drive.
    void withEditorOn(int requestId, const std::function<void(PurchaseLineEditor&)>& drive)
    {
        withLinesOf(requestId, [&](PurchaseRequestLines& lines) { withLineEditor(lines, drive); });
    }
};

TEST_F(PurchaseRefusalsTest, HeaderNeedsBothPersonAndSupplier)
{
    struct Case {
        int person;
        int supplier;
    };
    // Each case leaves the person, the supplier or both at 0, and each one must be refused with
    // kAllFields.
    for (const Case& c : {Case{0, 0}, Case{kBogdanova, 0}, Case{0, kColorMarket}}) {
        SCOPED_TRACE(testing::Message() << "person " << c.person << ", supplier " << c.supplier);
        prompter.clear();
        // What the editor holds from its last use.
        purchaseRequestHeaderEditor->personId = c.person;
        purchaseRequestHeaderEditor->supplierId = c.supplier;
        withRequestList([&](PurchaseRequestList& list) {
            host.once<PurchaseRequestHeaderEditor>([&](PurchaseRequestHeaderEditor& editor) {
                editor.saveButton->click();
                EXPECT_TRUE(prompter.lastIsError(kAllFields));
                EXPECT_TRUE(editor.isVisible());
            });
            list.addButton->click();
        });
    }
    // Still the fixture's three requests: no refused header was written.
    EXPECT_EQ(requestCount(), 3);
}

TEST_F(PurchaseRefusalsTest, LineEditorRefusesAnEmptyBoxAndAMaterialTheRequestHasAndTakesNoPriceOf0)
{
    struct Case {
        const char* what;
        LineInput in;
        QString message; // "" for none: the editor stays open without a word
    };
    const Case cases[] = {
        {"no material", {0, "10", "90"}, kAllFields},
        {"no quantity", {kGalvanised, "", "90"}, kAllFields},
        {"no price", {kGalvanised, "10", " "}, kAllFields},
        {"material already in the request", {kSheet20, "10", "90"}, kSameMaterial},
        {"price 0", {kGalvanised, "10", "0"}, ""},
        {"price 0,00", {kGalvanised, "10", "0,00"}, ""},
        {"price not a number", {kGalvanised, "10", "9,0,1"}, "Неверное число в поле «Цена:»: 9,0,1"},
        {"quantity not a number", {kGalvanised, "1..2", "90"}, "Неверное число в поле «Количество:»: 1..2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        withEditorOn(1, [&](PurchaseLineEditor& editor) {
            fillLine(editor, c.in);
            editor.saveButton->click();
            EXPECT_TRUE(editor.isVisible());
            if (c.message.isEmpty())
                EXPECT_TRUE(prompter.noMessages());
            else
                EXPECT_TRUE(prompter.lastIsError(c.message));
        });
        // Request 1 keeps its three lines after every refused case.
        EXPECT_EQ(lineCount(1), 3);
    }

    // The same material in another request is a line like any other.
    withEditorOn(2, [&](PurchaseLineEditor& editor) {
        fillLine(editor, {kSheet20, "10", "90"});
        editor.saveButton->click();
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_EQ(line(2, kSheet20), "10|90.0000|0");
}

TEST_F(PurchaseRefusalsTest, PriceEditorRefusesOnlyAnEmptyBoxAndWrites0)
{
    withLinesOf(2, [&](PurchaseRequestLines& lines) {
        selectLine(lines, kBolt);
        withPriceEditor(lines, [&](PurchaseLinePriceEditor& editor) {
            EXPECT_EQ(editor.priceBox->text(), "4,5");
            editor.priceBox->clear();
            editor.saveButton->click();
            // An empty box is refused with the "price cannot be 0" message, but the "0" typed
            // further down is written.
            EXPECT_TRUE(prompter.lastIsError("Цена не может быть 0"));
            EXPECT_TRUE(editor.isVisible());
            editor.priceBox->setText("abc");
            editor.saveButton->click();
            EXPECT_TRUE(prompter.lastIsError("Неверное число в поле «Цена:»: abc"));
            // Neither refusal touched the stored line.
            EXPECT_EQ(line(2, kBolt), "1000|4.5000|1");
            editor.priceBox->setText("0");
            editor.saveButton->click();
            EXPECT_FALSE(editor.isVisible());
        });
        // The grid shows the zero price as "0,00" rather than blank.
        EXPECT_EQ(cell(lines.linesGrid, selectLine(lines, kBolt), LinePrice), "0,00");
    });
    EXPECT_EQ(line(2, kBolt), "1000|0.0000|1");
}

TEST_F(PurchaseRefusalsTest, QuantityAndPriceTakeEitherMarkWhateverTheDatabaseSeparator)
{
    struct Case {
        const char* delim;
        const char* quantity;
        const char* price;
        const char* stored;
    };
    // The last two cases use "," as the database separator while the user types dots.
    // "12345678901,2345" has eleven digits before the mark, the most the money column takes.
    const Case cases[] = {{".", "12,5", "99.95", "12.5|99.9500|0"},
                          {".", "12.5", "99,95", "12.5|99.9500|0"},
                          {",", "0,000001", "12345678901,2345", "0.000001|12345678901.2345|0"},
                          {",", "3.25", "0.5", "3.25|0.5000|0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("separator ") + c.delim + ", " + c.quantity + " at " + c.price);
        // The previous case's line is removed first, otherwise the same material would be refused
        // with kSameMaterial.
        sql("delete from stk_purchase.purchase_spec where id_purchase_doc = 2 and id_gds = 4");
        dataModule->decimalSeparator = QString::fromLatin1(c.delim);
        withLinesOf(2, [&](PurchaseRequestLines& lines) { addLine(lines, {kGalvanised, c.quantity, c.price}); });
        EXPECT_EQ(line(2, kGalvanised), c.stored);
    }

    // A price beyond the money column is refused, nothing written.
    sql("delete from stk_purchase.purchase_spec where id_purchase_doc = 2 and id_gds = 4");
    withEditorOn(2, [&](PurchaseLineEditor& editor) {
        // Twelve digits before the mark, one more than the column allows.
        fillLine(editor, {kGalvanised, "1", "123456789012"});
        editor.saveButton->click();
        EXPECT_TRUE(prompter.lastIsError(
            "Слишком большое число в поле «Цена:»: 123456789012 (не более 11 знаков до запятой)"));
        EXPECT_TRUE(editor.isVisible());
    });
    // Only the bolts remain in request 2, because the galvanised line was deleted just above.
    EXPECT_EQ(lineCount(2), 1);
}

TEST_F(PurchaseRefusalsTest, LineWithoutPriceIsDeletedWhileDrawnUpAndAnEmptyListDoesNothing)
{
    withLinesOf(2, [&](PurchaseRequestLines& lines) {
        const int galvanised = selectLine(lines, kGalvanised);
        // A line with no price shows an empty cell and can still be deleted while it is being
        // drawn up.
        EXPECT_EQ(cell(lines.linesGrid, galvanised, LinePrice), "");
        prompter.answerYes("Удалить строку?");
        lines.deleteButton->click();
        ASSERT_EQ(lines.lines.recordCount(), 1);

        // The bolts are being bought: "Оформление" again, then deleted; nothing is left to act on.
        lines.linesGrid->doubleClickRow(0);
        prompter.answerYes("Удалить строку?");
        lines.deleteButton->click();
        ASSERT_EQ(lines.lines.recordCount(), 0);
        prompter.clear();
        // With no rows, delete, double click and price editing each do nothing and say nothing.
        lines.deleteButton->click();
        lines.linesGrid->doubleClickRow(0);
        lines.editPrice();
        EXPECT_TRUE(prompter.noMessages());
    });
    EXPECT_EQ(lineCount(2), 0);
}

} // namespace
} // namespace purchasingtest

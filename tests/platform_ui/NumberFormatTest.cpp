// Numbers as a person reads them in the grids: Russian notation, worked on the server's decimal text.
#include "platform/ui/DatasetModel.h"

#include <gtest/gtest.h>

#include <QLocale>

using platform::db::Field;
using platform::ui::NumberFormat;
using platform::ui::formatNumber;
using platform::ui::resolveNumberFormat;

namespace {

// The expected strings take the group separator from this same locale, so every case compares like
// with like.
const QLocale kRussian(QLocale::Russian, QLocale::Russia);
const QString kGroup = kRussian.groupSeparator();

// Names used only in failure output. The return after the switch covers a value that matches no
// enumerator.
const char* formatName(NumberFormat format)
{
    switch (format) {
    case NumberFormat::Auto: return "Auto";
    case NumberFormat::Money: return "Money";
    case NumberFormat::Quantity: return "Quantity";
    case NumberFormat::Integer: return "Integer";
    }
    return "?";
}

// formatNumber works on the server's decimal text. That is how "100000000000.0000" and the
// fifteen-digit integer come out exact. Money pads to two decimals, so "1500.5" gives "1 500,50",
// but "1234567.891" keeps all three. Quantity drops trailing zeros, so "3.000000" gives "3".
// Negative zero loses its sign. Blank input gives an empty string. Text that is not a plain
// decimal is returned with only its point changed, as in "1.5e+20", or returned whole, as with
// "NaN".
TEST(NumberFormatTest, ServerTextReadsInRussianNotation)
{
    struct Case {
        const char* server;
        NumberFormat format;
        QString shown; // "_" stands for the group separator (a no-break space)
    };
    const Case cases[] = {
        // money: at least two decimals, more when the value has them
        {"1500.5", NumberFormat::Money, "1_500,50"},
        {"1500.5000", NumberFormat::Money, "1_500,50"},
        {"0.1234", NumberFormat::Money, "0,1234"},
        {"12.0000", NumberFormat::Money, "12,00"},
        {"1000", NumberFormat::Money, "1_000,00"},
        {"999.99", NumberFormat::Money, "999,99"},
        {"0", NumberFormat::Money, "0,00"},
        {"-0.5000", NumberFormat::Money, "-0,50"},
        {"-0.0000", NumberFormat::Money, "0,00"},
        {"-1234.5600", NumberFormat::Money, "-1_234,56"},
        {"1234567.891", NumberFormat::Money, "1_234_567,891"},
        {"100000000000.0000", NumberFormat::Money, "100_000_000_000,00"},
        // quantities: no trailing zeros
        {"12.500000", NumberFormat::Quantity, "12,5"},
        {"3.000000", NumberFormat::Quantity, "3"},
        {"0.125000", NumberFormat::Quantity, "0,125"},
        {"0", NumberFormat::Quantity, "0"},
        {"0.000000", NumberFormat::Quantity, "0"},
        {"-0.5000", NumberFormat::Quantity, "-0,5"},
        {"-12.000000", NumberFormat::Quantity, "-12"},
        {"1000", NumberFormat::Quantity, "1_000"},
        {"999.99", NumberFormat::Quantity, "999,99"},
        {"1234567.891", NumberFormat::Quantity, "1_234_567,891"},
        {"-1234567.891000", NumberFormat::Quantity, "-1_234_567,891"},
        {"100.000000", NumberFormat::Quantity, "100"},
        // Auto without a column to look at reads as a quantity
        {"1500.500000", NumberFormat::Auto, "1_500,5"},
        // whole numbers (ids, counts) are never grouped
        {"1500", NumberFormat::Integer, "1500"},
        {"123456789012345", NumberFormat::Integer, "123456789012345"},
        {"-42", NumberFormat::Integer, "-42"},
        {"0", NumberFormat::Integer, "0"},
        // null and what is not a plain decimal
        {"", NumberFormat::Money, ""},
        {"", NumberFormat::Quantity, ""},
        {"  ", NumberFormat::Quantity, ""},
        {"1.5e+20", NumberFormat::Quantity, "1,5e+20"},
        {"NaN", NumberFormat::Money, "NaN"},
    };
    for (const Case& c : cases) {
        QString expected = c.shown;
        // Turns the readable placeholder into the locale's real separator before comparing.
        expected.replace(u'_', kGroup);
        EXPECT_EQ(formatNumber(QString::fromLatin1(c.server), c.format, kRussian), expected)
            << c.server << " as " << formatName(c.format);
    }
}

// Auto on a Decimal column is Money only at scale 4. Any other scale, including -1 for unknown,
// gives Quantity, as does a Double column. Integer columns stay Integer. An explicit format is
// returned unchanged whatever the column type.
TEST(NumberFormatTest, AutoChoosesByTheColumnTypeAndDeclaredScale)
{
    struct Case {
        NumberFormat format;
        Field::Type type;
        int scale;
        NumberFormat resolved;
    };
    const Case cases[] = {
        {NumberFormat::Auto, Field::Type::Decimal, 4, NumberFormat::Money}, // numeric(15,4): the money domain
        {NumberFormat::Auto, Field::Type::Decimal, 6, NumberFormat::Quantity},
        {NumberFormat::Auto, Field::Type::Decimal, 2, NumberFormat::Quantity},
        {NumberFormat::Auto, Field::Type::Decimal, -1, NumberFormat::Quantity}, // scale unknown
        {NumberFormat::Auto, Field::Type::Double, -1, NumberFormat::Quantity},
        {NumberFormat::Auto, Field::Type::Integer, -1, NumberFormat::Integer},
        {NumberFormat::Auto, Field::Type::Integer, 0, NumberFormat::Integer},
        // a declared format wins
        {NumberFormat::Money, Field::Type::Decimal, 6, NumberFormat::Money},
        {NumberFormat::Money, Field::Type::Integer, -1, NumberFormat::Money},
        {NumberFormat::Quantity, Field::Type::Decimal, 4, NumberFormat::Quantity},
        {NumberFormat::Integer, Field::Type::Decimal, 4, NumberFormat::Integer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveNumberFormat(c.format, c.type, c.scale), c.resolved)
            << formatName(c.format) << ", scale " << c.scale << " -> " << formatName(c.resolved);
}

// Prices, costs and sums are money whatever their column's type (a cost kept at six decimals).
TEST(NumberFormatTest, AutoShowsPricesCostsAndSumsAsMoney)
{
    // The field name is passed as a fourth argument and, at scale 6, decides the format.
    // cost_price, price, gds_price, summa and cena become Money even on a Double column. sum_all
    // stays Quantity, so a name starting with "sum" is not enough.
    struct Case {
        const char* field;
        Field::Type type;
        NumberFormat resolved;
    };
    const Case cases[] = {
        {"cost_price", Field::Type::Decimal, NumberFormat::Money},
        {"price", Field::Type::Decimal, NumberFormat::Money},
        {"gds_price", Field::Type::Double, NumberFormat::Money},
        {"summa", Field::Type::Decimal, NumberFormat::Money},
        {"cena", Field::Type::Decimal, NumberFormat::Money},
        {"cnt", Field::Type::Decimal, NumberFormat::Quantity},
        {"sum_all", Field::Type::Decimal, NumberFormat::Quantity}, // a total quantity
        {"tp_cnt", Field::Type::Integer, NumberFormat::Integer},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveNumberFormat(NumberFormat::Auto, c.type, 6, QString::fromLatin1(c.field)), c.resolved)
            << c.field;
    // cost_price resolves to Money, so the six-decimal "2900.000000" is cut back to two decimals
    // and grouped with a no-break space: "2 900,00".
    EXPECT_EQ(formatNumber(QStringLiteral("2900.000000"), resolveNumberFormat(NumberFormat::Auto, Field::Type::Decimal, 6,
                                                                              QStringLiteral("cost_price")),
                           kRussian),
              QStringLiteral("2\u00A0900,00"));
}

} // namespace

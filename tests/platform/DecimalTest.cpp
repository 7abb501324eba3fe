// Exact decimals: reading, writing, comparing, rounding, arithmetic and its limits.
#include "platform/db/Decimal.h"
#include "platform/db/Error.h"

#include <gtest/gtest.h>

using platform::db::Decimal;
using Rounding = Decimal::Rounding;

namespace {
// On parse failure it records a non-fatal failure and returns a default Decimal, so the remaining
// checks still run.
Decimal d(const char* text)
{
    const auto v = Decimal::parse(QString::fromLatin1(text));
    EXPECT_TRUE(v.has_value()) << text;
    return v.value_or(Decimal());
}
} // namespace

TEST(Decimal, ReadsTheServersAndTheUsersNotationAndWritesItBackExactly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"12.5", "12.5"},          {"12.500000", "12.5"},      {"-0.001", "-0.001"}, {"+7", "7"},
        {".5", "0.5"},             {"12.", "12"},              {"0000", "0"},        {"-0", "0"},
        {"123456789012345", "123456789012345"},                {"1.5e-05", "0.000015"},
        {"2E3", "2000"},           {"99999999999999999999999999999999999999", "99999999999999999999999999999999999999"},
        {"0.1234567890123456789", "0.123456789012345679"}, // beyond 18 decimals: rounded
    };
    // Output drops trailing zeros and a plus sign, adds a zero before a bare point, writes -0 as 0
    // and expands exponents. Beyond 18 decimals the value is rounded: ...6789 ends as ...679.
    for (const auto& c : cases)
        EXPECT_EQ(d(c.in).toString(), QString::fromLatin1(c.out)) << c.in;

    // Rejected: empty input, a lone sign or point, a comma, several points, surrounding spaces, a
    // bare or huge exponent, 39 integer digits (38 nines pass) and digits of another script.
    for (const char* bad : {"", "-", ".", "1,5", "1..2", "1.2.3", "abc", " 1", "1 ", "1e", "1e99999",
                            "100000000000000000000000000000000000000", "١٢"})
        EXPECT_FALSE(Decimal::parse(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(Decimal, ComparesAndCalculatesWithoutLosingACent)
{
    EXPECT_EQ(d("0.1") + d("0.2"), d("0.3"));
    EXPECT_LT(d("123456789012344.9999"), d("123456789012345"));
    EXPECT_GT(d("-1"), d("-1.0001"));
    EXPECT_EQ(d("1.50"), d("1.5"));
    EXPECT_EQ((d("2.5") * d("40")).toString(), "100");
    EXPECT_EQ((d("100") - d("40.000001")).toString(), "59.999999");
    EXPECT_EQ(Decimal::divide(d("2050"), d("100"), 2).toString(), "20.5");
    // divide rounds to the given scale, so 10/3 at 4 gives 3.3333 and -2/3 at 2 gives -0.67.
    // toString then trims, so 20.50 prints as 20.5.
    EXPECT_EQ(Decimal::divide(d("10"), d("3"), 4).toString(), "3.3333");
    EXPECT_EQ(Decimal::divide(d("-2"), d("3"), 2).toString(), "-0.67");
    EXPECT_THROW(Decimal::divide(d("1"), d("0"), 2), platform::Error);
    // Division by zero and a product too large to represent both throw.
    EXPECT_THROW(d("99999999999999999999") * d("99999999999999999999"), platform::Error);
    EXPECT_EQ(d("12.5").integerDigits(), 2);
    EXPECT_EQ(d("0.5").integerDigits(), 0);
    // integerDigits is 0 for 0.5, and toInt64 drops the fraction toward zero.
    EXPECT_EQ(d("-12.9").toInt64(), -12);
}

TEST(Decimal, RoundsAsAsked)
{
    const struct {
        const char* value;
        int scale;
        Rounding rounding;
        const char* fixed;
    } cases[] = {
        {"0.125", 2, Rounding::HalfEven, "0.12"},        {"0.135", 2, Rounding::HalfEven, "0.14"},
        {"41.125", 2, Rounding::HalfEven, "41.12"},      {"-0.125", 2, Rounding::HalfEven, "-0.12"},
        {"0.125", 2, Rounding::HalfAwayFromZero, "0.13"}, {"-0.125", 2, Rounding::HalfAwayFromZero, "-0.13"},
        {"0.129", 2, Rounding::Down, "0.12"},            {"12.5", 2, Rounding::HalfEven, "12.50"},
        {"2.5", 0, Rounding::HalfEven, "2"},              {"1.5", 0, Rounding::HalfEven, "2"},
        {"-0.5", 0, Rounding::HalfEven, "0"},             {"0.4", 0, Rounding::HalfEven, "0"},
        {"7", 4, Rounding::HalfEven, "7.0000"},
    };
    // HalfEven sends a tie to the even last digit: 0.125 gives 0.12, 0.135 gives 0.14, and -0.5
    // gives 0 with no sign. toString with a scale pads with zeros, so 7 becomes 7.0000.
    for (const auto& c : cases)
        EXPECT_EQ(d(c.value).toString(c.scale, c.rounding), QString::fromLatin1(c.fixed)) << c.value;
}

/*
 * Stores an exact decimal as a 128-bit integer count of units scaled by a power of ten, and keeps
 * every mantissa below 10^38. Parsing collects the digit string, rounds away any fraction past
 * kMaxScale, and normalises the result through make, which strips trailing zeros. Arithmetic first
 * aligns both operands to the larger scale, multiplying by powers of ten through overflow-checked
 * helpers that throw platform::Error. Division and rounding share divideRounded. Comparison counts
 * integer digits when aligning would overflow.
 */
#include "platform/db/Decimal.h"

#include "platform/db/Error.h"

#include <algorithm>
#include <array>
#include <string>

namespace platform::db {

namespace {

using i128 = __int128;

// The power table stops at 10^38, which still fits in a signed 128-bit integer.
constexpr int kMaxDigits = 38;

constexpr std::array<i128, kMaxDigits + 1> makePowers()
{
    std::array<i128, kMaxDigits + 1> p{};
    p[0] = 1;
    for (int i = 1; i <= kMaxDigits; ++i)
        p[std::size_t(i)] = p[std::size_t(i - 1)] * 10;
    return p;
}
constexpr auto kPow10 = makePowers();
constexpr i128 kLimit = kPow10[kMaxDigits]; // every mantissa stays below 10^38

[[noreturn]] void outOfRange()
{
    throw platform::Error(QStringLiteral("Число вне допустимого диапазона"));
}

// Rejects any value at or beyond plus or minus 10^38, which keeps the mantissa bound.
i128 checked(i128 v)
{
    if (v >= kLimit || v <= -kLimit)
        outOfRange();
    return v;
}

i128 mul(i128 a, i128 b)
{
    i128 r = 0;
    // The builtin catches a product that wraps past 128 bits; checked then applies the tighter
    // 10^38 bound.
    if (__builtin_mul_overflow(a, b, &r))
        outOfRange();
    return checked(r);
}

i128 scaleUp(i128 v, int digits)
{
    // Guards the index into kPow10; scaling by more than 38 digits could not stay in range anyway.
    if (digits > kMaxDigits)
        outOfRange();
    return mul(v, kPow10[std::size_t(digits)]);
}

i128 abs128(i128 v)
{
    return v < 0 ? -v : v;
}

// num / den rounded as asked (den != 0).
i128 divideRounded(i128 num, i128 den, Decimal::Rounding rounding)
{
    // Division truncates here. For 125/10, q is 12 and r is 5; twice equals d, so HalfAwayFromZero
    // gives 13 and HalfEven keeps 12 because q is even. For -125/10, q is -12, negative is true,
    // and HalfAwayFromZero moves to -13.
    i128 q = num / den;
    const i128 r = num % den;
    if (r == 0 || rounding == Decimal::Rounding::Down)
        return q;
    const bool negative = (num < 0) != (den < 0);
    const i128 twice = abs128(r) * 2; // |r| < |den| < 10^38: no overflow
    const i128 d = abs128(den);
    bool up = false;
    if (twice > d)
        up = true;
    else if (twice == d)
        up = rounding == Decimal::Rounding::HalfAwayFromZero || (q % 2 != 0);
    if (up)
        q += negative ? -1 : 1;
    return q;
}

// Expects a non-negative value; callers pass it through abs128.
QString digitsOf(i128 v)
{
    if (v == 0)
        return QStringLiteral("0");
    QString out;
    while (v > 0) {
        out.prepend(QChar(u'0' + int(v % 10)));
        v /= 10;
    }
    return out;
}

} // namespace

Decimal Decimal::make(i128 units, int scale)
{
    // For example, units 1250 at scale 3 become 125 at scale 2 (1.25). Zero always ends at scale
    // 0.
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::parse(QStringView text)
{
    // Non-ASCII characters are refused before the byte parser runs, so that parser only sees the
    // characters as typed.
    const QByteArray bytes = text.toLatin1();
    for (QChar c : text)
        if (c.unicode() > 127)
            return std::nullopt;
    return parse(bytes.constData(), int(bytes.size()));
}

std::optional<Decimal> Decimal::parse(const char* s, int size)
{
    // Sign, digits with at most one point, an optional exponent; nothing else.
    int i = 0;
    bool negative = false;
    if (i < size && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    std::string digits; // every digit, the point left out
    int fraction = 0;   // how many of them follow the point
    bool point = false;
    for (; i < size; ++i) {
        const char c = s[i];
        // A second point ends the loop, and the i != size check then fails.
        if (c == '.' && !point) {
            point = true;
        } else if (c >= '0' && c <= '9') {
            digits.push_back(c);
            if (point)
                ++fraction;
        } else {
            break;
        }
    }
    if (digits.empty())
        return std::nullopt;
    if (i < size && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < size && (s[i] == '+' || s[i] == '-'))
            expNegative = s[i++] == '-';
        int exponent = 0;
        int expDigits = 0;
        // At most four exponent digits keep the exponent below 10000, so the fraction count cannot
        // overflow an int.
        for (; i < size && s[i] >= '0' && s[i] <= '9'; ++i) {
            if (++expDigits > 4)
                return std::nullopt;
            exponent = exponent * 10 + (s[i] - '0');
        }
        if (expDigits == 0)
            return std::nullopt;
        // For example, in "1.5e-05" the digits are "15" with fraction 1; the negative exponent 5
        // raises fraction to 6, giving 0.000015.
        fraction -= expNegative ? -exponent : exponent;
    }
    if (i != size)
        return std::nullopt;
    if (fraction < 0) { // a positive exponent beyond the fraction: trailing zeros
        // For example, "12e3" gives digits "12" and fraction -3, so the digits become "12000" at
        // scale 0.
        digits.append(std::size_t(-fraction), '0');
        fraction = 0;
    }
    bool roundUp = false;
    if (fraction > kMaxScale) { // more fractional digits than kept: half away from zero
        // Only the first dropped digit decides the rounding: with 20 fractional digits, the last
        // two are cut, and the value rounds up when the first of those two is 5 or more.
        const std::size_t keep = digits.size() - std::size_t(fraction - kMaxScale);
        roundUp = keep < digits.size() && digits[keep] >= '5';
        digits.resize(keep);
        fraction = kMaxScale;
    }
    // Leading zeros do not count toward the 38-digit limit, and a string of only zeros never
    // exceeds it.
    const std::size_t firstSignificant = digits.find_first_not_of('0');
    if (firstSignificant != std::string::npos && digits.size() - firstSignificant > std::size_t(kMaxDigits))
        return std::nullopt;
    i128 units = 0;
    for (char c : digits)
        units = units * 10 + (c - '0');
    // Rounding up 38 nines reaches 10^38 and is refused.
    if (roundUp && ++units >= kLimit)
        return std::nullopt;
    return make(negative ? -units : units, fraction);
}

QString Decimal::toString() const
{
    const bool negative = units_ < 0;
    QString digits = digitsOf(abs128(units_));
    if (scale_ > 0) {
        if (digits.size() <= scale_)
            digits = QString(scale_ - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale_, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

QString Decimal::toString(int scale, Rounding rounding) const
{
    const Decimal r = rounded(scale, rounding);
    QString text = r.toString();
    // With a scale of zero or less, the rounded text is returned without padding.
    if (scale <= 0)
        return text;
    int point = int(text.indexOf(QLatin1Char('.')));
    if (point < 0) {
        text += QLatin1Char('.');
        point = int(text.size()) - 1;
    }
    const int have = int(text.size()) - point - 1;
    if (have < scale)
        text += QString(scale - have, QLatin1Char('0'));
    return text;
}

int Decimal::integerDigits() const
{
    // Dividing by 10^scale_ drops the fraction; the remaining digits are then counted, so zero
    // gives 0.
    i128 whole = abs128(units_) / kPow10[std::size_t(scale_)];
    int n = 0;
    while (whole > 0) {
        ++n;
        whole /= 10;
    }
    return n;
}

Decimal Decimal::rounded(int scale, Rounding rounding) const
{
    if (scale < 0)
        scale = 0;
    // A requested scale at or above the current one returns the value unchanged; toString(scale)
    // adds the padding.
    if (scale >= scale_)
        return *this;
    // For example, 1.235 (units 1235, scale 3) rounded to 2 places divides by 10 to get 123
    // remainder 5, which rounds to 124 (1.24) under both half modes, since 123 is odd.
    const i128 q = divideRounded(units_, kPow10[std::size_t(scale_ - scale)], rounding);
    return make(q, scale);
}

std::optional<std::int64_t> Decimal::toInt64() const
{
    // Integer division truncates toward zero, which is the Down rounding.
    const i128 whole = units_ / kPow10[std::size_t(scale_)];
    if (whole > i128(INT64_MAX) || whole < i128(INT64_MIN))
        return std::nullopt;
    return std::int64_t(whole);
}

void Decimal::align(const Decimal& a, const Decimal& b, i128& ua, i128& ub, int& scale)
{
    // Raising the smaller scale throws through scaleUp when the result would reach 10^38.
    scale = std::max(a.scale_, b.scale_);
    ua = scaleUp(a.units_, scale - a.scale_);
    ub = scaleUp(b.units_, scale - b.scale_);
}

Decimal Decimal::operator+(const Decimal& other) const
{
    i128 a = 0, b = 0;
    int scale = 0;
    align(*this, other, a, b, scale);
    // make trims the zeros a sum can produce: 0.5 + 0.5 is units 10 at scale 1, stored as units 1
    // at scale 0.
    return make(checked(a + b), scale);
}

Decimal Decimal::operator-(const Decimal& other) const
{
    i128 a = 0, b = 0;
    int scale = 0;
    align(*this, other, a, b, scale);
    return make(checked(a - b), scale);
}

Decimal Decimal::operator-() const
{
    return Decimal(-units_, scale_);
}

Decimal Decimal::operator*(const Decimal& other) const
{
    // Scales add: 1.5 × 2.25 is 15 × 225 = 3375 at scale 3, which is 3.375. A product with a scale
    // beyond kMaxScale is rounded half away from zero.
    Decimal product = make(mul(units_, other.units_), scale_ + other.scale_);
    return product.scale_ > kMaxScale ? product.rounded(kMaxScale) : product;
}

Decimal Decimal::divide(const Decimal& dividend, const Decimal& divisor, int scale, Rounding rounding)
{
    if (divisor.units_ == 0)
        throw platform::Error(QStringLiteral("Деление на ноль"));
    scale = std::clamp(scale, 0, kMaxScale);
    // value * 10^scale = ua * 10^(sb + scale - sa) / ub
    const int e = divisor.scale_ + scale - dividend.scale_;
    i128 num = dividend.units_;
    i128 den = divisor.units_;
    if (e >= 0)
        num = scaleUp(num, e);
    else
        den = scaleUp(den, -e);
    return make(divideRounded(num, den, rounding), scale);
}

std::strong_ordering Decimal::operator<=>(const Decimal& other) const
{
    // Differing signs settle the order without any alignment.
    if (sign() != other.sign())
        return sign() <=> other.sign();
    try {
        i128 a = 0, b = 0;
        int scale = 0;
        align(*this, other, a, b, scale);
        return a == b ? std::strong_ordering::equal : (a < b ? std::strong_ordering::less : std::strong_ordering::greater);
    } catch (const platform::Error&) {
        // Aligning overflowed: the number with more integer digits is the larger in magnitude.
        const int da = integerDigits();
        const int db = other.integerDigits();
        const auto magnitude = da <=> db;
        // For negative numbers, more integer digits means a smaller value, so the magnitude order
        // is reversed.
        return sign() >= 0 ? magnitude : 0 <=> magnitude;
    }
}

} // namespace platform::db

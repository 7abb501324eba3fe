// An exact decimal number: quantities and money on their way between edit boxes, the database
// and the screens' comparisons. Never a floating-point number.
#pragma once

#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform::db {

class Decimal {
public:
    enum class Rounding {
        HalfAwayFromZero, // 0.125 -> 0.13, -0.125 -> -0.13
        HalfEven,         // 0.125 -> 0.12, 0.135 -> 0.14 (to the even neighbour)
        Down,             // towards zero
    };

    // The largest scale kept; longer fractions are rounded half away from zero when read.
    static constexpr int kMaxScale = 18;

    Decimal() = default; // 0
    Decimal(int value) : units_(value) {}
    Decimal(long value) : units_(value) {}
    Decimal(long long value) : units_(value) {}

    // Reads "12.5", "-0.001", "+7", ".5", "12." and, from floating columns, "1.5e-05"; only "."
    // as the decimal mark, no blanks and no group separators. nullopt for anything else or a
    // number too large to hold (about 38 significant digits).
    static std::optional<Decimal> parse(QStringView text);
    static std::optional<Decimal> parse(const char* text, int size);

    // The server's notation: "." as the mark, no exponent, no trailing fractional zeros
    // ("12.5", "-3", "0.0001").
    QString toString() const;
    // Exactly `scale` fractional digits, rounded as asked ("12.5" at 2 -> "12.50").
    QString toString(int scale, Rounding rounding = Rounding::HalfAwayFromZero) const;

    int scale() const { return scale_; }
    // Digits before the decimal mark (0.5 -> 0, 12.5 -> 2, 0 -> 0).
    int integerDigits() const;
    bool isZero() const { return units_ == 0; }
    int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }

    Decimal rounded(int scale, Rounding rounding = Rounding::HalfAwayFromZero) const;
    // Whole units, rounded towards zero; nullopt beyond 64 bits.
    std::optional<std::int64_t> toInt64() const;

    // Arithmetic is exact; it throws platform::Error ("Число вне допустимого диапазона")
    // when a result cannot be held.
    Decimal operator+(const Decimal& other) const;
    Decimal operator-(const Decimal& other) const;
    Decimal operator-() const;
    Decimal operator*(const Decimal& other) const;
    // The quotient rounded to `scale` fractional digits; throws platform::Error for a zero divisor.
    static Decimal divide(const Decimal& dividend, const Decimal& divisor, int scale,
                          Rounding rounding = Rounding::HalfAwayFromZero);

    std::strong_ordering operator<=>(const Decimal& other) const;
    bool operator==(const Decimal& other) const { return (*this <=> other) == 0; }

private:
    Decimal(__int128 units, int scale) : units_(units), scale_(scale) {}
    static Decimal make(__int128 units, int scale); // trims trailing zeros
    // Both numbers at the larger of their scales.
    static void align(const Decimal& a, const Decimal& b, __int128& ua, __int128& ub, int& scale);

    __int128 units_ = 0; // the value times 10^scale_
    int scale_ = 0;
};

} // namespace platform::db

// Numbers and texts typed into edit boxes on their way to a bound parameter: toDbDecimal, a check,
// the server's notation; a text checked against the length of its column.
#pragma once

#include "platform/db/Decimal.h"

#include <QString>
#include <optional>

class QLineEdit;

namespace ui {

// Digits before the decimal mark that a money column (numeric(15,4)) holds.
inline constexpr int kMoneyDigits = 11;

// The typed text as an exact number: trimmed, passed through toDbDecimal (an empty text is "0",
// the first "," or else "." becomes the database's separator) and read with the first character
// of that separator as the decimal mark ("12,5" and "12.5" both read 12.5); nullopt when the
// text is not a number ("1,2,3", "1..2", "abc", "1e9").
std::optional<platform::db::Decimal> dbNumber(const QString& typed);

// A box whose number-entry filter takes no sign (installNumberFilter marks it): a sign that reached
// it anyway (pasted) is refused on reading like any other character the box does not take.
void markUnsigned(QLineEdit* box);

// The number in the box. When the box holds something that is not a number (or a sign in a box
// marked unsigned): shows "Неверное число в поле «<label>»: <text>" (title "Ошибка"; the label is
// the box's buddy label), puts the focus on the box and returns nullopt, so the caller writes
// nothing. With maxIntegerDigits > 0 a number with more digits before the mark is refused the same
// way, saying it is too large for the field.
std::optional<platform::db::Decimal> readNumber(QLineEdit* box, int maxIntegerDigits = 0);
// A price or another amount of money: at most kMoneyDigits digits before the mark.
std::optional<platform::db::Decimal> readMoney(QLineEdit* box);

// The whole number in a box for digits only (trimmed). Anything else gives the same message as
// readNumber, puts the focus on the box and returns nullopt.
std::optional<qint64> readInteger(QLineEdit* box);

// A count of pieces: the number in the box, which must be whole ("12,5" gives "В поле «<label>»
// должно быть целое число: 12,5"). An empty box reads 0; blanks only are no number. Either refusal
// puts the focus on the box and returns nullopt.
std::optional<platform::db::Decimal> readPieces(QLineEdit* box);

// A number kept as text, such as a document number: the box's text, trimmed, when it is empty or
// digits only (leading zeros kept, any length); anything else gives the same message as
// readNumber, puts the focus on the box and returns nullopt.
std::optional<QString> readDigits(QLineEdit* box);

// The length of the column a text box is saved into. The box itself takes any text (a long
// paste is not cut short where the user cannot see it); saving refuses a text that is longer.
void setColumnLength(QLineEdit* box, int length);
int columnLength(const QLineEdit* box); // 0: no limit set

// The text in the box (trimmed unless asTyped). A text longer than the box's column gives
// "Слишком длинный текст в поле «<label>»: 300 знаков, не более 254." (title "Ошибка"), puts the focus
// on the box and returns nullopt, so the caller writes nothing.
std::optional<QString> readText(QLineEdit* box, bool asTyped = false);

} // namespace ui

/*
 * Turns the text of edit boxes into checked values before they are written: decimal numbers,
 * money, whole piece counts, integers, digit strings and plain texts. Each reader trims the text,
 * checks it and, on failure, shows an error naming the box by its buddy label, puts the focus back
 * on the box and returns nullopt. Two dynamic properties on the box hold its settings:
 * markUnsigned makes a leading sign fail, and setColumnLength sets the character limit that
 * readDigits and readText check.
 */
#include "ui/NumberInput.h"

#include "data/DataModule.h"
#include "platform/ui/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {

// The label that names the box (CardBuilder makes each row's label the buddy of its control).
QString boxLabel(QLineEdit* box)
{
    // Searches every QLabel under the box's top-level window and takes the first one whose buddy
    // is this box; the '&' mnemonic marker is removed so it does not show in messages.
    if (QWidget* window = box->window()) {
        for (QLabel* label : window->findChildren<QLabel*>()) {
            if (label->buddy() == box)
                return label->text().remove(QLatin1Char('&')).trimmed();
        }
    }
    return {};
}

} // namespace

std::optional<platform::db::Decimal> dbNumber(const QString& typed)
{
    // With no data module the separator is empty, and the decimal mark falls back to '.'.
    const QString delim = dataModule ? dataModule->decimalSeparator : QString();
    const QString text = toDbDecimal(typed.trimmed(), delim);
    const QChar mark = delim.isEmpty() ? QLatin1Char('.') : delim.at(0);
    const QString m = QRegularExpression::escape(QString(mark));
    // The pattern is an optional sign, then digits with an optional mark and more digits, or the
    // mark followed by digits. The mark is escaped because '.' is a regex metacharacter. With mark
    // ',': "12," and ",5" match; "," and "1,2,3" do not.
    const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)$").arg(m));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    QString result = text;
    // Decimal::parse is handed '.' as its mark, so with separator "," the text "12,5" becomes
    // "12.5".
    result.replace(mark, QLatin1Char('.'));
    return platform::db::Decimal::parse(result);
}

namespace {

QString where(QLineEdit* box)
{
    const QString label = boxLabel(box);
    return label.isEmpty() ? QString() : QStringLiteral(" в поле «%1»").arg(label);
}

void showNotANumber(QLineEdit* box)
{
    platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                  QStringLiteral("Неверное число%1: %2").arg(where(box), box->text().trimmed()));
    box->setFocus();
}

void showTooLarge(QLineEdit* box, int maxIntegerDigits)
{
    platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                  QStringLiteral("Слишком большое число%1: %2 (не более %3 знаков до запятой)")
                                      .arg(where(box), box->text().trimmed())
                                      .arg(maxIntegerDigits));
    box->setFocus();
}

const char* const kUnsigned = "veltroUnsigned";

} // namespace

void markUnsigned(QLineEdit* box)
{
    box->setProperty(kUnsigned, true);
}

std::optional<platform::db::Decimal> readNumber(QLineEdit* box, int maxIntegerDigits)
{
    const QString text = box->text().trimmed();
    const bool signed_ = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'));
    // In a box marked unsigned, a leading sign skips parsing and gives the same not-a-number
    // message.
    const auto number = signed_ && box->property(kUnsigned).toBool() ? std::nullopt : dbNumber(text);
    if (!number) {
        showNotANumber(box);
        return std::nullopt;
    }
    // A limit of 0 or less means no limit. For example, readMoney with 11 refuses 123456789012,5
    // because it has 12 digits before the mark.
    if (maxIntegerDigits > 0 && number->integerDigits() > maxIntegerDigits) {
        showTooLarge(box, maxIntegerDigits);
        return std::nullopt;
    }
    return number;
}

std::optional<platform::db::Decimal> readMoney(QLineEdit* box)
{
    return readNumber(box, kMoneyDigits);
}

std::optional<platform::db::Decimal> readPieces(QLineEdit* box)
{
    // A box holding only blanks would trim to empty and read as 0 in readNumber, so it is refused
    // here first. A truly empty box still reads 0.
    if (!box->text().isEmpty() && box->text().trimmed().isEmpty()) {
        showNotANumber(box);
        return std::nullopt;
    }
    const auto number = readNumber(box);
    // rounded(0) differs only when the fraction is not zero, so "12,0" passes as whole.
    if (number && number->rounded(0) != *number) {
        const QString label = boxLabel(box);
        platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                      QStringLiteral("%1 должно быть целое число: %2")
                                          .arg(label.isEmpty() ? QStringLiteral("Здесь") : QStringLiteral("В поле «%1»").arg(label),
                                               box->text().trimmed()));
        box->setFocus();
        return std::nullopt;
    }
    return number;
}

std::optional<qint64> readInteger(QLineEdit* box)
{
    // Allowing 1 to 15 digits keeps toLongLong inside qint64. An empty box, a sign or 16 digits is
    // refused.
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    const QString text = box->text().trimmed();
    if (digits.match(text).hasMatch())
        return text.toLongLong();
    showNotANumber(box);
    return std::nullopt;
}

namespace {

const char* const kColumnLength = "veltroColumnLength";

// Characters as the server counts them (a character outside the basic plane is one, not two).
int characters(const QString& text)
{
    // toUcs4 joins surrogate pairs, so an emoji counts 1 here where QString::size counts 2.
    return int(text.toUcs4().size());
}

// "1 знак", "3 знака", "300 знаков".
QString characterCount(int n)
{
    // Russian plural forms: 11–14 and any number ending in 0 or 5–9 take "знаков" (12, 300);
    // numbers ending in 1 take "знак" (21); those ending in 2–4 take "знака" (23).
    const int tens = n % 100;
    const int ones = n % 10;
    const char* word = (tens >= 11 && tens <= 14) || ones == 0 || ones >= 5 ? "знаков" : ones == 1 ? "знак" : "знака";
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(word));
}

// Whether the text fits the box's column; when it does not, says so and puts the focus on the box.
bool fitsColumn(QLineEdit* box, const QString& text)
{
    const int length = columnLength(box);
    const int size = characters(text);
    // A length of 0, the value when no limit was set, lets any text through.
    if (length <= 0 || size <= length)
        return true;
    platform::ui::Prompter::error(platform::ui::kErrorTitle,
                                  QStringLiteral("Слишком длинный текст%1: %2, не более %3.")
                                      .arg(where(box), characterCount(size))
                                      .arg(length));
    box->setFocus();
    return false;
}

} // namespace

std::optional<QString> readDigits(QLineEdit* box)
{
    // The '*' lets an empty box pass as an empty string, unlike readInteger.
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    const QString text = box->text().trimmed();
    if (!digits.match(text).hasMatch()) {
        showNotANumber(box);
        return std::nullopt;
    }
    if (!fitsColumn(box, text))
        return std::nullopt;
    return text;
}

void setColumnLength(QLineEdit* box, int length)
{
    box->setProperty(kColumnLength, length);
}

int columnLength(const QLineEdit* box)
{
    // A missing property gives an invalid QVariant, whose toInt is 0.
    return box->property(kColumnLength).toInt();
}

std::optional<QString> readText(QLineEdit* box, bool asTyped)
{
    // With asTyped, leading and trailing blanks are kept and count against the column length.
    const QString text = asTyped ? box->text() : box->text().trimmed();
    if (!fitsColumn(box, text))
        return std::nullopt;
    return text;
}

} // namespace ui

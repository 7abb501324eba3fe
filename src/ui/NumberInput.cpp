#include "ui/NumberInput.h"

#include "data/Unit6.h"
#include "platform/ui/Prompter.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace ui {

namespace {

// The label that names the box (CardBuilder makes each row's label the buddy of its control).
QString boxLabel(QLineEdit* box)
{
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
    const QString delim = DataModule6 ? DataModule6->DbDelim : QString();
    const QString text = ToDbDecimal(typed.trimmed(), delim);
    const QChar mark = delim.isEmpty() ? QLatin1Char('.') : delim.at(0);
    const QString m = QRegularExpression::escape(QString(mark));
    const QRegularExpression number(QStringLiteral("^[+-]?(\\d+(%1\\d*)?|%1\\d+)$").arg(m));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    QString result = text;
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

} // namespace

std::optional<platform::db::Decimal> readNumber(QLineEdit* box, int maxIntegerDigits)
{
    const auto number = dbNumber(box->text());
    if (!number) {
        showNotANumber(box);
        return std::nullopt;
    }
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

std::optional<qint64> readInteger(QLineEdit* box)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{1,15}$"));
    const QString text = box->text().trimmed();
    if (digits.match(text).hasMatch())
        return text.toLongLong();
    showNotANumber(box);
    return std::nullopt;
}

std::optional<QString> readDigits(QLineEdit* box)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]*$"));
    const QString text = box->text().trimmed();
    if (digits.match(text).hasMatch())
        return text;
    showNotANumber(box);
    return std::nullopt;
}

} // namespace ui

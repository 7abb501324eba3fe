/*
 * Converts a Value, a variant of NULL, integer, Decimal, flag, text, date or date-time, to and
 * from other forms. fromVariant builds one from a QVariant. toWire and toDisplay each pass the
 * held alternative to a local struct with one overload per alternative through std::visit. toWire
 * gives nullopt for NULL and for invalid dates, and throws platform::Error for text that holds a
 * NUL character.
 */
#include "platform/db/Value.h"

#include "platform/db/Error.h"

namespace platform::db {

namespace {

// Milliseconds are written only when nonzero: 12:00:00.250 gives "yyyy-MM-dd 12:00:00.250", while
// 12:00:00.000 gives "yyyy-MM-dd 12:00:00".
QString dateTimeWire(const QDateTime& v)
{
    return v.time().msec() ? v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                           : v.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

} // namespace

Value Value::fromVariant(const QVariant& v)
{
    // An invalid QVariant and a null QVariant both become the default Value, the monostate NULL.
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Bool: return Value(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    // Every integer kind, signed or unsigned, goes through toLongLong into the int64 alternative.
    case QMetaType::ULongLong: return Value(static_cast<long long>(v.toLongLong()));
    case QMetaType::QDate: return Value(v.toDate());
    case QMetaType::QDateTime: return Value(v.toDateTime());
    // Any other type, double included, is kept as its text, so a floating-point QVariant never
    // needs the deleted Value(double) constructor.
    default: return Value(v.toString());
    }
}

std::optional<std::string> Value::toWire() const
{
    struct Wire {
        std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
        std::optional<std::string> operator()(std::int64_t v) const { return std::to_string(v); }
        std::optional<std::string> operator()(const Decimal& v) const { return v.toString().toStdString(); }
        std::optional<std::string> operator()(bool v) const { return std::string(v ? "true" : "false"); }
        std::optional<std::string> operator()(const QString& v) const
        {
            // A value travels as a C string: a NUL would end it there and the rest be lost unseen.
            if (v.contains(QChar(0)))
                throw platform::Error(QStringLiteral("Текст содержит символ с кодом 0 и не может быть сохранён."));
            return v.toStdString();
        }
        std::optional<std::string> operator()(const QDate& v) const
        {
            // An invalid date is sent as NULL rather than as empty text; the same holds for an
            // invalid date-time below.
            if (!v.isValid())
                return std::nullopt;
            return v.toString(Qt::ISODate).toStdString();
        }
        std::optional<std::string> operator()(const QDateTime& v) const
        {
            if (!v.isValid())
                return std::nullopt;
            return dateTimeWire(v).toStdString();
        }
    };
    return std::visit(Wire{}, v_);
}

QString Value::toDisplay() const
{
    struct Display {
        QString operator()(std::monostate) const { return QStringLiteral("NULL"); }
        QString operator()(std::int64_t v) const { return QString::number(v); }
        QString operator()(const Decimal& v) const { return v.toString(); }
        QString operator()(bool v) const { return v ? QStringLiteral("true") : QStringLiteral("false"); }
        QString operator()(const QString& v) const { return v; }
        // The display form is day-first (dd.MM.yyyy), unlike the ISO form that toWire sends.
        QString operator()(const QDate& v) const { return v.toString(QStringLiteral("dd.MM.yyyy")); }
        QString operator()(const QDateTime& v) const { return v.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")); }
    };
    return std::visit(Display{}, v_);
}

} // namespace platform::db

/*
 * Runs statements with :named parameters on a Connection. setText turns the text into numbered
 * form through numberParameters and records the parameter names. setParam checks each name against
 * those names. execute and executeScalar pass the values in name order to Connection::exec. The
 * free functions build a temporary Command for a single statement.
 */
#include "platform/db/Command.h"

#include "platform/db/Error.h"
#include "platform/db/FieldText.h"
#include "platform/db/SqlParams.h"

#include <QHash>

namespace platform::db {

namespace {

// A null text gives an invalid QVariant. A column of integer type whose text does not parse as an
// integer falls through to a string, as do numerics, so "42" gives qlonglong 42 and "12.50" gives
// the string "12.50".
QVariant variantOf(const Result& r, int row, int column)
{
    const char* s = r.text(row, column);
    if (!s)
        return {};
    const int size = r.length(row, column);
    switch (fieldtext::typeFromOid(r.columnType(column))) {
    case Field::Type::Boolean: return QVariant(size > 0 && s[0] == 't');
    case Field::Type::Integer:
        if (const auto i = fieldtext::toInt64(s, size))
            return QVariant(qlonglong(*i));
        break;
    case Field::Type::Date: return QVariant(fieldtext::toDate(s, size));
    case Field::Type::DateTime: return QVariant(fieldtext::toDateTime(s, size));
    default: break;
    }
    return QVariant(QString::fromUtf8(s, size));
}

} // namespace

struct Command::Impl {
    explicit Impl(Connection& c) : connection(c) {}
    Connection& connection;
    QString text;
    NumberedSql numbered;
    QHash<QString, Value> params;

    // Values follow the order of numbered.names; a name never set contributes a
    // default-constructed Value.
    std::vector<Value> values() const
    {
        std::vector<Value> out;
        out.reserve(std::size_t(numbered.names.size()));
        for (const QString& name : numbered.names)
            out.push_back(params.value(name));
        return out;
    }
};

Command::Command(Connection& connection) : d_(std::make_unique<Impl>(connection)) {}
Command::~Command() = default;

// The old values are dropped because the new text may have other names, so setParam must come
// after setText.
void Command::setText(const QString& sql)
{
    d_->text = sql;
    d_->numbered = numberParameters(sql);
    d_->params.clear();
}

QString Command::text() const
{
    return d_->text;
}

void Command::setParam(const QString& name, const Value& value)
{
    // The name is lowercased for both the check and the storage, so "ID_II" and "id_ii" set the
    // same value. An unknown name throws before anything is sent.
    const QString key = name.toLower();
    if (!d_->numbered.names.contains(key))
        throw Error(QStringLiteral("Параметр «%1» не найден в команде").arg(name));
    d_->params.insert(key, value);
}

long Command::execute()
{
    return d_->connection.exec(d_->numbered.text, d_->values()).affectedRows();
}

QVariant Command::executeScalar()
{
    const Result r = d_->connection.exec(d_->numbered.text, d_->values());
    // No row or no column reads the same as a null first cell.
    if (r.empty() || r.columns() == 0)
        return {};
    return variantOf(r, 0, 0);
}

namespace {
// setText runs first because it clears the values and setParam checks names against the new text.
void prepare(Command& command, const QString& sql, std::initializer_list<std::pair<QString, Value>> params)
{
    command.setText(sql);
    for (const auto& [name, value] : params)
        command.setParam(name, value);
}
} // namespace

// An Error from setParam or a failure from the connection propagates, and the Command is destroyed
// either way.
long execute(Connection& connection, const QString& sql, std::initializer_list<std::pair<QString, Value>> params)
{
    Command command(connection);
    prepare(command, sql, params);
    return command.execute();
}

QVariant scalar(Connection& connection, const QString& sql, std::initializer_list<std::pair<QString, Value>> params)
{
    Command command(connection);
    prepare(command, sql, params);
    return command.executeScalar();
}

} // namespace platform::db

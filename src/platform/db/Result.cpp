/*
 * Reads one libpq result in place, and every copy shares it. Index accessors pass straight to
 * libpq. Named accessors go through checkedColumn, which finds the column case-insensitively and
 * checks the row, then convert the cell's text. A default-constructed Result reports 0 rows and 0
 * columns.
 */
#include "platform/db/Result.h"

#include "platform/db/Error.h"
#include "platform/db/FieldText.h"

#include <libpq-fe.h>

namespace platform::db {

// PQclear is the shared deleter, so the result is freed when the last copy goes.
Result::Result(pg_result* result) : result_(result, PQclear) {}

int Result::rows() const
{
    return result_ ? PQntuples(result_.get()) : 0;
}

int Result::columns() const
{
    return result_ ? PQnfields(result_.get()) : 0;
}

const char* Result::columnName(int column) const
{
    return PQfname(result_.get(), column);
}

int Result::column(const QString& name) const
{
    const int n = columns();
    // Linear scan: with two columns whose names match case-insensitively, the first one wins.
    for (int c = 0; c < n; ++c)
        if (name.compare(QString::fromUtf8(PQfname(result_.get(), c)), Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

unsigned Result::columnType(int column) const
{
    return PQftype(result_.get(), column);
}

int Result::columnTypeModifier(int column) const
{
    return PQfmod(result_.get(), column);
}

unsigned Result::columnTable(int column) const
{
    return PQftable(result_.get(), column);
}

int Result::columnTableColumn(int column) const
{
    return PQftablecol(result_.get(), column);
}

long Result::affectedRows() const
{
    if (!result_)
        return 0;
    const char* n = PQcmdTuples(result_.get());
    // An empty count text (a command that reports no row count) gives 0.
    return n && *n ? std::strtol(n, nullptr, 10) : 0;
}

bool Result::isNull(int row, int column) const
{
    return PQgetisnull(result_.get(), row, column) != 0;
}

const char* Result::text(int row, int column) const
{
    return isNull(row, column) ? nullptr : PQgetvalue(result_.get(), row, column);
}

int Result::length(int row, int column) const
{
    return PQgetlength(result_.get(), row, column);
}

int Result::checkedColumn(int row, const QString& name) const
{
    const int c = column(name);
    if (c < 0)
        throw platform::Error(QStringLiteral("Поле «%1» не найдено").arg(name));
    if (row < 0 || row >= rows())
        throw platform::Error(QStringLiteral("Нет строки %1 в результате запроса").arg(row + 1));
    return c;
}

std::int64_t Result::integer(int row, const QString& name) const
{
    const int c = checkedColumn(row, name);
    if (isNull(row, c))
        return 0;
    const char* s = text(row, c);
    // Integer text is tried first, then a boolean column ('t' gives 1, anything else 0), then
    // Decimal parsing and conversion, with 0 when either fails.
    if (const auto i = fieldtext::toInt64(s, length(row, c)))
        return *i;
    if (fieldtext::typeFromOid(columnType(c)) == Field::Type::Boolean)
        return s[0] == 't' ? 1 : 0;
    const auto d = Decimal::parse(s, length(row, c));
    return d ? d->toInt64().value_or(0) : 0;
}

Decimal Result::number(int row, const QString& name) const
{
    const int c = checkedColumn(row, name);
    if (isNull(row, c))
        return {};
    return Decimal::parse(text(row, c), length(row, c)).value_or(Decimal());
}

QString Result::string(int row, const QString& name) const
{
    const int c = checkedColumn(row, name);
    if (isNull(row, c))
        return {};
    // The length is passed, so the text is taken exactly as libpq measured it.
    return QString::fromUtf8(text(row, c), length(row, c));
}

bool Result::boolean(int row, const QString& name) const
{
    const int c = checkedColumn(row, name);
    const char* s = text(row, c);
    // NULL gives a null text and so false; only text starting with 't' or '1' is true.
    return s && (s[0] == 't' || s[0] == '1');
}

QDate Result::date(int row, const QString& name) const
{
    const int c = checkedColumn(row, name);
    if (isNull(row, c))
        return {};
    return fieldtext::toDate(text(row, c), length(row, c));
}

bool Result::isNull(int row, const QString& name) const
{
    return isNull(row, checkedColumn(row, name));
}

std::size_t Result::footprint() const
{
    const int r = rows();
    const int c = columns();
    std::size_t textBytes = 0;
    for (int row = 0; row < r; ++row)
        for (int col = 0; col < c; ++col)
            if (!isNull(row, col))
                textBytes += std::size_t(length(row, col)) + 1;
    return fieldtext::resultFootprint(std::size_t(r), std::size_t(c), textBytes);
}

} // namespace platform::db

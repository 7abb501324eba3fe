// The result of one statement as libpq keeps it: shared, read in place, never copied.
#pragma once

#include "platform/db/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <memory>

struct pg_result;

namespace platform::db {

class Result {
public:
    Result() = default;
    // Takes ownership of a libpq result (PQclear when the last copy goes).
    explicit Result(pg_result* result);

    bool empty() const { return rows() == 0; }
    int rows() const;
    int columns() const;
    const char* columnName(int column) const;
    int column(const QString& name) const; // case-insensitive; -1 when absent
    unsigned columnType(int column) const; // the type's OID (a domain arrives as its base type)
    int columnTypeModifier(int column) const;
    // Where a column comes from: its table's OID and the column's number there (0, 0 when it is
    // computed).
    unsigned columnTable(int column) const;
    int columnTableColumn(int column) const;
    // Rows a write statement changed.
    long affectedRows() const;

    bool isNull(int row, int column) const;
    const char* text(int row, int column) const; // nullptr for NULL
    int length(int row, int column) const;

    // Typed reading of one cell by column name (throws platform::Error for an unknown column or
    // a row out of range): 0 / "" / false / an invalid date for NULL.
    std::int64_t integer(int row, const QString& name) const;
    Decimal number(int row, const QString& name) const;
    QString string(int row, const QString& name) const;
    bool boolean(int row, const QString& name) const;
    QDate date(int row, const QString& name) const;
    bool isNull(int row, const QString& name) const;

    // Bytes libpq holds for the result (an estimate from the row and cell count and the text).
    std::size_t footprint() const;

private:
    int checkedColumn(int row, const QString& name) const;
    std::shared_ptr<pg_result> result_;
};

} // namespace platform::db

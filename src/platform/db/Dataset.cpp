/*
 * Presents a fetched result as a navigable record set. open binds the parameters by name, runs the
 * statement through Connection::exec and hands the result to openWith, which reads the column
 * names, computes which rows pass the filter and builds the visible rows. Sorting and filtering
 * never query again; they reorder or pick fetched rows through order and passes, merged into
 * visible, and recNo is a 1-based position in visible. Field is a light handle of dataset, column
 * and fetched row that converts the cell's text when it is read. Every rebuild emits reset, then
 * recNoChanged.
 */
#include "platform/db/Dataset.h"

#include "platform/db/Error.h"
#include "platform/db/FieldText.h"
#include "platform/db/Filter.h"
#include "platform/db/Sort.h"
#include "platform/db/SqlParams.h"

#include <QHash>
#include <cmath>
#include <limits>

namespace platform::db {

namespace {

// The cells of a fetched result, read in place.
class ResultCells : public CellSource {
public:
    // Must point at the owning Impl's result; the constructor and clearResult set it.
    const Result* result = nullptr;

    // A null text is SQL NULL and gives an empty CellRef; otherwise the reference points into the
    // result's memory and lives only as long as that result is held.
    CellRef cell(int row, int column) const override
    {
        const char* text = result->text(row, column);
        if (!text)
            return {};
        return {text, result->length(row, column)};
    }
};

QString unknownField(const QString& name)
{
    return QStringLiteral("Поле «%1» не найдено").arg(name);
}

} // namespace

struct Dataset::Impl {
    explicit Impl(Connection& c) : connection(c) {}

    Connection& connection;
    QString sql;
    NumberedSql numbered;
    // setSql keeps only the entries whose names still occur in the new text.
    QHash<QString, Value> params; // by lower-case name

    bool active = false;
    Result result;
    ResultCells cells;
    int rowCount = 0;
    std::vector<FilterColumn> columns;
    QHash<QString, int> columnByName; // lower-case name -> column

    std::vector<int> order;   // every fetched row in sort order; empty while unsorted
    std::vector<char> passes; // per fetched row: passes the filter; empty while unfiltered
    // Built from order when sorted, else from fetched order, dropping rows whose passes entry is
    // 0.
    std::vector<int> visible; // fetched row of each visible row
    // 1-based position in visible; 0 only when nothing is visible.
    int recNo = 0;
    bool bof = true;
    bool eof = true;

    QString sort;
    QString filterText;
    RowFilter filter;
    bool filtered = false;
    mutable std::size_t resultBytes = 0; // computed on the first memoryUsage()

    // A filter can be stored while filtering is off, and filtering can be on with an empty filter;
    // either way no row is dropped.
    bool filterActive() const { return filtered && !filter.isEmpty(); }

    int column(const QString& name) const { return columnByName.value(name.toLower(), -1); }

    // Example: recNo 3 with visible {4, 0, 7} gives fetched row 7; recNo 0 gives -1, which Field
    // reads as no row.
    int currentRow() const { return recNo > 0 ? visible[std::size_t(recNo - 1)] : -1; }

    void readColumns()
    {
        columns.clear();
        columnByName.clear();
        const int count = result.columns();
        for (int c = 0; c < count; ++c) {
            const QString base = QString::fromUtf8(result.columnName(c));
            QString name = base;
            // Lookup is case-insensitive, so names differing only in case collide too: columns id,
            // ID, id become id, ID_1, id_2.
            for (int k = 1; columnByName.contains(name.toLower()); ++k)
                name = base + QLatin1Char('_') + QString::number(k);
            columnByName.insert(name.toLower(), c);
            columns.push_back({name, fieldtext::typeFromOid(result.columnType(c))});
        }
    }

    // The filter tied to the current columns (throws Error for an unknown field).
    RowFilter boundFilter(const RowFilter& f) const
    {
        // Binds a copy, so the stored filter stays unbound and can be bound again to the columns
        // of a later result.
        RowFilter bound = f;
        bound.bind(columns);
        return bound;
    }

    void computePasses()
    {
        passes.clear();
        if (!filterActive())
            return;
        const RowFilter bound = boundFilter(filter);
        // One char per fetched row, 1 when the row matches.
        passes.resize(std::size_t(rowCount));
        for (int r = 0; r < rowCount; ++r)
            passes[std::size_t(r)] = bound.matches(cells, r);
    }

    void rebuildVisible()
    {
        visible.clear();
        auto take = [this](int r) {
            // Empty passes means no filter is active, so every row is taken.
            if (passes.empty() || passes[std::size_t(r)])
                visible.push_back(r);
        };
        if (order.empty()) {
            visible.reserve(std::size_t(rowCount));
            for (int r = 0; r < rowCount; ++r)
                take(r);
        } else {
            visible.reserve(order.size());
            for (int r : order)
                take(r);
        }
        // memoryUsage counts capacity, so trimming keeps that figure close to the real row count.
        visible.shrink_to_fit();
    }

    void moveFirst()
    {
        // bof is set even when rows exist; eof only when nothing is visible.
        recNo = visible.empty() ? 0 : 1;
        bof = true;
        eof = visible.empty();
    }

    void clearResult()
    {
        // Keeps sql, params and the filter settings for the next open, but drops the sort.
        active = false;
        result = Result();
        cells.result = &result;
        rowCount = 0;
        columns.clear();
        columnByName.clear();
        order = {};
        passes = {};
        visible = {};
        sort.clear();
        recNo = 0;
        bof = eof = true;
        resultBytes = 0;
    }
};

// ---- Field ----

namespace {
const FilterColumn& columnOf(const std::vector<FilterColumn>& columns, int column)
{
    // No bounds check here; every Field is made with a column its maker has already checked.
    return columns[std::size_t(column)];
}
} // namespace

QString Field::name() const
{
    return columnOf(ds_->d_->columns, column_).name;
}

Field::Type Field::type() const
{
    return columnOf(ds_->d_->columns, column_).type;
}

bool Field::isNull() const
{
    // A negative row means no current row, and such a field reads as NULL.
    return row_ < 0 || ds_->d_->cells.cell(row_, column_).isNull();
}

QString Field::asString() const
{
    if (row_ < 0)
        return {};
    return fieldtext::displayText(type(), ds_->d_->cells.cell(row_, column_));
}

qint64 Field::asInt64() const
{
    if (row_ < 0)
        return 0;
    const CellRef c = ds_->d_->cells.cell(row_, column_);
    if (c.isNull())
        return 0;
    // Any non-zero boolean value reads as 1.
    if (type() == Type::Boolean)
        return fieldtext::numberOf(type(), c).value_or(0) != 0 ? 1 : 0;
    // Fast path for plain integer text; otherwise the value goes through Decimal, e.g. a numeric
    // "12.7".
    if (const auto i = fieldtext::toInt64(c.data, c.size))
        return *i;
    return asNumber().toInt64().value_or(0);
}

int Field::asInt() const
{
    return int(asInt64());
}

Decimal Field::asNumber() const
{
    if (row_ < 0)
        return {};
    const CellRef c = ds_->d_->cells.cell(row_, column_);
    if (c.isNull())
        return {};
    if (type() == Type::Boolean)
        return Decimal(c.size > 0 && c.data[0] == 't' ? 1 : 0);
    if (fieldtext::isNumeric(type()))
        return Decimal::parse(c.data, c.size).value_or(Decimal());
    // Non-numeric columns may hold a decimal comma: " 3,5 " is read as 3.5.
    const QString text = c.toQString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
    return Decimal::parse(text).value_or(Decimal());
}

QString Field::asDecimal(int scale) const
{
    if (isNull())
        return {};
    QString text = asString().trimmed();
    // Numeric columns already use a point; only text columns need the comma replaced.
    if (!fieldtext::isNumeric(type()))
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    return fieldtext::roundDecimal(text, scale);
}

bool Field::asBool() const
{
    if (isNull())
        return false;
    if (fieldtext::isNumeric(type()))
        return !asNumber().isZero();
    const QString t = asString().trimmed().toLower();
    // Only these spellings are true; anything else, such as "0" or "no", is false.
    return t == QLatin1String("1") || t == QLatin1String("t") || t == QLatin1String("true")
        || t == QLatin1String("y") || t == QLatin1String("yes") || t == QStringLiteral("да");
}

QDate Field::asDate() const
{
    // Other types, including text, go through asDateTime.
    if (row_ >= 0 && type() == Type::Date) { // read straight: no time zone to look up
        const CellRef c = ds_->d_->cells.cell(row_, column_);
        return c.isNull() ? QDate() : fieldtext::toDate(c.data, c.size);
    }
    const QDateTime dt = asDateTime();
    return dt.isValid() ? dt.date() : QDate();
}

QDateTime Field::asDateTime() const
{
    if (row_ < 0)
        return {};
    const CellRef c = ds_->d_->cells.cell(row_, column_);
    if (c.isNull())
        return {};
    switch (type()) {
    case Type::Date: {
        const QDate d = fieldtext::toDate(c.data, c.size);
        return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
    }
    case Type::DateTime: return fieldtext::toDateTime(c.data, c.size);
    // Text columns are tried as ISO first, then in the workstation's own date format.
    default: {
        const QDateTime iso = fieldtext::toDateTime(c.data, c.size);
        return iso.isValid() ? iso : fieldtext::parseUserDateTime(c.toQString());
    }
    }
}

// ---- Dataset ----

Dataset::Dataset(Connection& connection, QObject* parent)
    : QObject(parent)
    , d_(std::make_unique<Impl>(connection))
{
    // cells must point at this Impl's result before any Field reads a cell.
    d_->cells.result = &d_->result;
}

Dataset::~Dataset() = default;

Connection& Dataset::connection() const
{
    return d_->connection;
}

void Dataset::setSql(const QString& sql)
{
    close();
    d_->sql = sql;
    d_->numbered = numberParameters(sql);
    // Example: old params {a, b} and new names {b, c} keep b; c stays unset and binds as an empty
    // Value.
    QHash<QString, Value> kept;
    for (const QString& name : std::as_const(d_->numbered.names))
        if (d_->params.contains(name))
            kept.insert(name, d_->params.value(name));
    d_->params = kept;
}

QString Dataset::sql() const
{
    return d_->sql;
}

void Dataset::setTable(const QString& name)
{
    setSql(QStringLiteral("select * from ") + name);
}

void Dataset::setParam(const QString& name, const Value& value)
{
    const QString key = name.toLower();
    // Only names in the current SQL are accepted, so setSql must come before setParam.
    if (!d_->numbered.names.contains(key))
        throw Error(QStringLiteral("Параметр «%1» не найден в запросе").arg(name));
    d_->params.insert(key, value);
}

Value Dataset::param(const QString& name) const
{
    const QString key = name.toLower();
    if (!d_->numbered.names.contains(key))
        throw Error(QStringLiteral("Параметр «%1» не найден в запросе").arg(name));
    return d_->params.value(key);
}

QStringList Dataset::paramNames() const
{
    return d_->numbered.names;
}

Statement Dataset::statement() const
{
    // Values follow numbered.names, so the nth value meets $n; unset parameters bind as an empty
    // Value.
    Statement s{d_->numbered.text, {}};
    s.values.reserve(std::size_t(d_->numbered.names.size()));
    for (const QString& name : std::as_const(d_->numbered.names))
        s.values.push_back(d_->params.value(name));
    return s;
}

void Dataset::open()
{
    // Does nothing while open: to run the statement again, close first.
    if (d_->active)
        return;
    const Statement s = statement();
    // exec throws while a unit of work has its transaction open, so inside one a dataset must be
    // filled some other way.
    openWith(d_->connection.exec(s.sql, s.values));
}

void Dataset::openWith(const Result& fetched)
{
    // The stored filter is kept and applied to the new rows; any sort is dropped.
    d_->clearResult();
    d_->result = fetched;
    d_->rowCount = d_->result.rows();
    d_->readColumns();
    d_->active = true;
    // A stored filter naming a column the new result lacks throws here, and the dataset is left
    // closed.
    try {
        d_->computePasses();
    } catch (...) {
        d_->clearResult();
        throw;
    }
    d_->rebuildVisible();
    d_->moveFirst();
    emit reset();
    emit recNoChanged(d_->recNo);
}

void Dataset::reopenWith(const Result& fetched, bool keepRow, bool keepSort)
{
    // Saved first because close clears both. The row comes back by position, not by key, and is
    // clamped: recNo 8 with 5 rows left becomes 5.
    const int recNo = d_->recNo;
    const QString sort = d_->sort;
    close();
    openWith(fetched);
    if (keepSort && !sort.isEmpty())
        setSort(sort);
    if (keepRow && !isEmpty())
        setRecNo(recNo);
}

// One entry per column that comes straight from a table column; computed columns (table 0) are
// skipped, and a NULL cell gives nullopt.
std::vector<Dataset::Origin> Dataset::currentRowOrigins() const
{
    std::vector<Origin> out;
    if (!d_->active || d_->recNo < 1 || d_->recNo > int(d_->visible.size()))
        return out;
    const int row = d_->visible[std::size_t(d_->recNo - 1)];
    for (int c = 0; c < d_->result.columns(); ++c) {
        const unsigned table = d_->result.columnTable(c);
        const int column = d_->result.columnTableColumn(c);
        if (table == 0 || column <= 0)
            continue;
        const char* text = d_->result.text(row, c);
        out.push_back({table, column, text ? std::optional<QString>(QString::fromUtf8(text)) : std::nullopt});
    }
    return out;
}

void Dataset::close()
{
    const bool wasActive = d_->active;
    d_->clearResult();
    // Signals go out only when something was actually closed.
    if (wasActive) {
        emit reset();
        emit recNoChanged(0);
    }
}

bool Dataset::active() const
{
    return d_->active;
}

int Dataset::recordCount() const
{
    return int(d_->visible.size());
}

int Dataset::recNo() const
{
    return d_->recNo;
}

void Dataset::setRecNo(int n)
{
    const int count = recordCount();
    // Examples with 10 rows: n = 0 gives 1, n = 15 gives 10; with no rows any n gives 0. bof and
    // eof are cleared whenever rows exist; first and last set them again.
    const int target = count == 0 ? 0 : std::clamp(n, 1, count);
    d_->bof = d_->eof = count == 0;
    // recNoChanged is emitted only when the position actually changes.
    if (target != d_->recNo) {
        d_->recNo = target;
        emit recNoChanged(target);
    }
}

void Dataset::first()
{
    setRecNo(1);
    d_->bof = true;
}

void Dataset::last()
{
    setRecNo(recordCount());
    d_->eof = true;
}

void Dataset::next()
{
    if (d_->recNo < recordCount()) {
        setRecNo(d_->recNo + 1);
    } else {
        // At the last row next stays put and only sets eof, so a while-not-eof loop ends.
        d_->eof = true;
    }
}

void Dataset::prior()
{
    if (d_->recNo > 1) {
        setRecNo(d_->recNo - 1);
    } else {
        d_->bof = true;
    }
}

bool Dataset::eof() const
{
    return d_->eof || recordCount() == 0;
}

bool Dataset::bof() const
{
    return d_->bof || recordCount() == 0;
}

bool Dataset::locate(const QString& fieldName, const QVariant& value)
{
    const int column = d_->column(fieldName);
    if (column < 0)
        throw Error(unknownField(fieldName));
    const Field::Type type = d_->columns[std::size_t(column)].type;
    // An invalid or null QVariant searches for NULL cells, which only match that.
    const bool wantNull = !value.isValid() || value.isNull();

    std::optional<double> number;
    if (!wantNull && fieldtext::isNumeric(type)) {
        if (value.typeId() == QMetaType::Bool) {
            number = value.toBool() ? 1.0 : 0.0;
        } else {
            bool ok = false;
            const double v = value.toDouble(&ok);
            if (ok)
                number = v;
        }
    }
    // Dates compare as dates only for a temporal column and a QDate or QDateTime value; a QDate
    // matches on the day alone.
    const bool byDate = !wantNull && fieldtext::isTemporal(type)
        && (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime);
    const QString text = value.toString();

    // Searches visible rows in their current order; the first match becomes current, and without
    // one recNo is unchanged.
    for (int i = 0; i < recordCount(); ++i) {
        const CellRef c = d_->cells.cell(d_->visible[std::size_t(i)], column);
        bool match = false;
        if (wantNull || c.isNull()) {
            match = wantNull && c.isNull();
        } else if (number) {
            match = fieldtext::numberOf(type, c) == number;
        } else if (byDate) {
            const QDateTime dt = type == Field::Type::Date
                ? QDateTime(fieldtext::toDate(c.data, c.size), QTime(0, 0))
                : fieldtext::toDateTime(c.data, c.size);
            match = value.typeId() == QMetaType::QDate ? dt.date() == value.toDate() : dt == value.toDateTime();
        } else {
            // Compared with the displayed text, so the value must be given as the user sees it.
            match = fieldtext::displayText(type, c) == text;
        }
        if (match) {
            setRecNo(i + 1);
            return true;
        }
    }
    return false;
}

int Dataset::fieldCount() const
{
    return int(d_->columns.size());
}

QString Dataset::fieldName(int column) const
{
    if (column < 0 || column >= fieldCount())
        throw Error(QStringLiteral("Нет поля с номером %1").arg(column));
    return d_->columns[std::size_t(column)].name;
}

int Dataset::fieldIndex(const QString& name) const
{
    return d_->column(name);
}

Field Dataset::field(const QString& name) const
{
    const int column = d_->column(name);
    if (column < 0)
        throw Error(unknownField(name));
    return Field(this, column, d_->currentRow());
}

Field Dataset::field(int column) const
{
    if (column < 0 || column >= fieldCount())
        throw Error(QStringLiteral("Нет поля с номером %1").arg(column));
    return Field(this, column, d_->currentRow());
}

Field Dataset::fieldAt(int visibleRow, const QString& name) const
{
    const int column = d_->column(name);
    if (column < 0)
        throw Error(unknownField(name));
    return fieldAt(visibleRow, column);
}

Field Dataset::fieldAt(int visibleRow, int column) const
{
    if (column < 0 || column >= fieldCount())
        throw Error(QStringLiteral("Нет поля с номером %1").arg(column));
    // An out-of-range visible row gives row -1, a field that reads as NULL.
    const int row = visibleRow >= 0 && visibleRow < recordCount() ? d_->visible[std::size_t(visibleRow)] : -1;
    return Field(this, column, row);
}

void Dataset::setSort(const QString& sort)
{
    // On a closed dataset only an empty sort is accepted, as a no-op.
    if (!d_->active) {
        if (sort.trimmed().isEmpty())
            return;
        throw Error(QStringLiteral("Сортировка «%1» невозможна: набор данных закрыт").arg(sort));
    }
    std::vector<SortKey> keys;
    for (const SortColumn& c : parseSortString(sort)) {
        const int column = d_->column(c.name);
        if (column < 0)
            throw Error(unknownField(c.name) + QStringLiteral(" (сортировка «%1»)").arg(sort));
        // All keys are resolved before anything changes, so an unknown field leaves the previous
        // order in place.
        keys.push_back({column, d_->columns[std::size_t(column)].type, c.descending});
    }
    // The current fetched row stays current after sorting; if it is no longer visible, the first
    // row is.
    const int current = d_->currentRow();
    if (keys.empty())
        d_->order = {};
    else
        d_->order = sortedRows(d_->cells, d_->rowCount, keys);
    d_->sort = sort;
    d_->rebuildVisible();
    d_->moveFirst();
    if (current >= 0) {
        const auto it = std::find(d_->visible.begin(), d_->visible.end(), current);
        if (it != d_->visible.end()) {
            d_->recNo = int(it - d_->visible.begin()) + 1;
            d_->bof = d_->eof = false;
        }
    }
    emit reset();
    emit recNoChanged(d_->recNo);
}

QString Dataset::sort() const
{
    return d_->sort;
}

void Dataset::setFilter(const QString& expression)
{
    RowFilter parsed = RowFilter::parse(expression);
    // Checked against the current columns before anything is replaced, so a throw keeps the
    // previous filter.
    if (d_->active && !parsed.isEmpty())
        d_->boundFilter(parsed); // report an unknown field now, keeping the previous filter
    d_->filterText = expression;
    d_->filter = parsed;
    // Rows are recomputed only while open and filtering is on; otherwise the filter waits for the
    // next open or setFiltered(true).
    if (d_->active && d_->filtered) {
        d_->computePasses();
        d_->rebuildVisible();
        d_->moveFirst();
        emit reset();
        emit recNoChanged(d_->recNo);
    }
}

QString Dataset::filter() const
{
    return d_->filterText;
}

void Dataset::setFiltered(bool on)
{
    if (d_->filtered == on)
        return;
    d_->filtered = on;
    if (!d_->active)
        return;
    try {
        d_->computePasses();
    } catch (...) {
        // The flag is put back when binding fails.
        d_->filtered = !on;
        throw;
    }
    d_->rebuildVisible();
    d_->moveFirst();
    emit reset();
    emit recNoChanged(d_->recNo);
}

bool Dataset::filtered() const
{
    return d_->filtered;
}

std::size_t Dataset::memoryUsage() const
{
    if (!d_->active)
        return 0;
    // Cached until clearResult resets it to zero.
    if (d_->resultBytes == 0)
        d_->resultBytes = d_->result.footprint();
    std::size_t own = sizeof(Impl);
    // passes holds one byte per element.
    own += d_->order.capacity() * sizeof(int) + d_->visible.capacity() * sizeof(int) + d_->passes.capacity();
    for (const FilterColumn& c : d_->columns)
        own += sizeof(FilterColumn) + std::size_t(c.name.capacity()) * 2 + 32;
    return d_->resultBytes + own;
}

int Dataset::fieldScale(int column) const
{
    if (!d_->active || column < 0 || column >= fieldCount())
        return -1;
    if (d_->columns[std::size_t(column)].type != Field::Type::Decimal)
        return -1;
    // The modifier of numeric(p,s) is ((p << 16) | s) + 4: numeric(10,2) gives 655366, minus 4 is
    // 655362, and the low 16 bits give scale 2.
    const int modifier = d_->result.columnTypeModifier(column);
    if (modifier < 4) // numeric without a declared precision and scale
        return -1;
    return (modifier - 4) & 0xffff;
}

QString filterLiteral(const QString& text)
{
    QString escaped = text;
    // Doubles single quotes for use inside a quoted filter literal: O'Neil becomes O''Neil; the
    // caller adds the surrounding quotes.
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return escaped;
}

} // namespace platform::db

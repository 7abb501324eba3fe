/*
 * Formats the server's decimal text for people without ever making it a binary number, and serves
 * a Dataset's rows to Qt views. The model keeps its column definitions with a resolved field index
 * and scale for each column. These are worked out again when the dataset resets, when a column is
 * added and when a column is set. Cells are read from the dataset on each data call. Colour comes
 * from hooks in a chain (cell mark, then cell background, then row background), and text on a
 * painted cell defaults to black or white, whichever reads better.
 */
#include "platform/ui/DatasetModel.h"

#include "platform/ui/Contrast.h"

#include <QBrush>
#include <QFont>
#include <QLocale>

#include <algorithm>

namespace platform::ui {

using db::Field;

namespace {

// A plain decimal in the server's notation, split into its parts: "-1234.50" -> -, "1234", "50".
struct PlainNumber {
    bool negative = false;
    QString whole;
    QString fraction;
};

// Empty text counts as all digits; splitPlain checks for emptiness itself.
bool allDigits(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// Example: "+12.50" gives negative false, whole "12" and fraction "50". Texts such as "1e5", ".5",
// "5.", "NaN" or "1.2.3" give nullopt, because a part is empty or holds a non-digit.
std::optional<PlainNumber> splitPlain(QStringView text)
{
    PlainNumber number;
    if (text.startsWith(u'-') || text.startsWith(u'+')) {
        number.negative = text.front() == u'-';
        text = text.mid(1);
    }
    const qsizetype point = text.indexOf(u'.');
    const QStringView whole = point < 0 ? text : text.left(point);
    const QStringView fraction = point < 0 ? QStringView() : text.mid(point + 1);
    if (whole.isEmpty() || !allDigits(whole) || (point >= 0 && (fraction.isEmpty() || !allDigits(fraction))))
        return std::nullopt;
    number.whole = whole.toString();
    number.fraction = fraction.toString();
    return number;
}

// Drops trailing zeros of the fraction, keeping at least minDigits (padding with zeros up to them).
void trimFraction(PlainNumber& number, int minDigits)
{
    // Examples: "500000" with minDigits 0 becomes "5"; "5" with minDigits 2 becomes "50"; "1234"
    // with minDigits 2 stays "1234".
    qsizetype end = number.fraction.size();
    while (end > minDigits && number.fraction.at(end - 1) == u'0')
        --end;
    number.fraction.truncate(end);
    while (number.fraction.size() < minDigits)
        number.fraction.append(u'0');
}

QString compose(const PlainNumber& number, bool grouped, const QLocale& locale)
{
    QString whole = number.whole;
    if (grouped)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, locale.groupSeparator());
    const auto isZero = [](const QString& digits) { return digits.count(u'0') == digits.size(); };
    // No sign when every digit is zero, so "-0.00" does not read as a negative zero.
    QString text = number.negative && !(isZero(number.whole) && isZero(number.fraction)) ? locale.negativeSign()
                                                                                          : QString();
    text += whole;
    if (!number.fraction.isEmpty())
        text += locale.decimalPoint() + number.fraction;
    return text;
}

QString withLocaleMark(QString text, const QLocale& locale)
{
    // Every '.' is replaced, for text that splitPlain rejected, such as an exponent form.
    text.replace(u'.', locale.decimalPoint());
    return text;
}

bool isNumber(Field::Type type)
{
    // Double counts as a number here, so it is formatted and right-aligned like Integer and
    // Decimal.
    return type == Field::Type::Integer || type == Field::Type::Decimal || type == Field::Type::Double;
}

// A number field with a fixed count of fractional digits (rounded), grouped unless the format is Integer.
QString fixedDigits(const Field& field, int decimals, NumberFormat format)
{
    const QLocale locale;
    const QString text = field.asDecimal(decimals);
    const auto number = splitPlain(text);
    // With fixed decimals the fraction is not trimmed; the format only decides grouping, and
    // Integer turns it off.
    return number ? compose(*number, format != NumberFormat::Integer, locale) : withLocaleMark(text, locale);
}

} // namespace

bool isMoneyField(const QString& fieldName)
{
    // The match ignores case; "price" may appear anywhere in the name, while "summa" and "cena"
    // must be the whole name, so "Gds_Price" matches and "summa_nds" does not.
    const QString name = fieldName.toLower();
    return name.contains(QLatin1String("price")) || name == QLatin1String("summa") || name == QLatin1String("cena");
}

NumberFormat resolveNumberFormat(NumberFormat format, Field::Type type, int declaredScale, const QString& fieldName)
{
    if (format != NumberFormat::Auto)
        return format;
    if (type == Field::Type::Integer)
        return NumberFormat::Integer;
    // Decimal and Double fields alike: a declared scale of 4 or a money name gives Money, anything
    // else gives Quantity.
    return declaredScale == 4 || isMoneyField(fieldName) ? NumberFormat::Money : NumberFormat::Quantity;
}

QString formatNumber(const QString& serverText, NumberFormat format, const QLocale& locale)
{
    const QString text = serverText.trimmed();
    if (text.isEmpty())
        return {};
    auto number = splitPlain(text);
    if (!number)
        return withLocaleMark(text, locale);
    // Money keeps at least two fractional digits; Quantity, Integer and Auto drop all trailing
    // zeros. "1500.5" as Money becomes "1 500,50" with a Russian-style locale. Only Integer skips
    // grouping.
    trimFraction(*number, format == NumberFormat::Money ? 2 : 0);
    return compose(*number, format != NumberFormat::Integer, locale);
}

QString displayText(const Field& field, const GridColumn& format, int declaredScale)
{
    // A null value gives an empty text before its type is looked at, so a null number or flag
    // shows as blank.
    if (field.isNull())
        return {};
    const Field::Type type = field.type();
    if (type == Field::Type::Boolean)
        return field.asBool() ? format.trueText : format.falseText;
    if (!isNumber(type))
        return field.asString();
    const NumberFormat numbers = resolveNumberFormat(format.numberFormat, type, declaredScale, field.name());
    // A column with fixed decimals skips the trimming in formatNumber.
    if (format.decimals >= 0)
        return fixedDigits(field, format.decimals, numbers);
    return formatNumber(field.asString(), numbers);
}

QString editText(const Field& field)
{
    if (!field.isNull() && isNumber(field.type()))
        return formatNumber(field.asString(), NumberFormat::Integer);
    // Everything else, null included, reads as displayText shows it with a default column.
    return displayText(field);
}

DatasetModel::DatasetModel(db::Dataset* dataset, QObject* parent) : QAbstractTableModel(parent)
{
    setDataset(dataset);
}

void DatasetModel::setDataset(db::Dataset* dataset)
{
    // The reset bracket makes views drop everything they cached, since the row count and field
    // indexes may all change.
    beginResetModel();
    QObject::disconnect(resetConnection_);
    dataset_ = dataset;
    if (dataset)
        resetConnection_ = connect(dataset, &db::Dataset::reset, this, &DatasetModel::datasetReset);
    // The row count is cached and changes only on a reset, a new dataset or an emptied column
    // list.
    rows_ = dataset ? dataset->recordCount() : 0;
    resolveFields();
    endResetModel();
}

void DatasetModel::datasetReset()
{
    // The dataset has replaced its visible rows: tell the views, reading nothing row by row.
    beginResetModel();
    rows_ = dataset_ ? dataset_->recordCount() : 0;
    resolveFields();
    endResetModel();
}

void DatasetModel::resolveFields()
{
    // assign sizes both vectors to match the columns, clearing every entry to -1 before each is
    // resolved again.
    fieldIndex_.assign(columns_.size(), -1);
    fieldScale_.assign(columns_.size(), -1);
    for (std::size_t i = 0; i < columns_.size(); ++i)
        resolveField(i);
}

void DatasetModel::resolveField(std::size_t column)
{
    int field = -1;
    // A column without a field, or an inactive dataset, keeps -1.
    if (dataset_ && dataset_->active() && !columns_[column].field.isEmpty())
        field = dataset_->fieldIndex(columns_[column].field);
    fieldIndex_[column] = field;
    fieldScale_[column] = field >= 0 ? dataset_->fieldScale(field) : -1;
}

int DatasetModel::addColumn(const GridColumn& column)
{
    // The new column's index is the old column count; the insert bracket lets attached views add
    // it without a reset.
    const int index = int(columns_.size());
    beginInsertColumns({}, index, index);
    columns_.push_back(column);
    fieldIndex_.push_back(-1);
    fieldScale_.push_back(-1);
    resolveField(std::size_t(index));
    endInsertColumns();
    return index;
}

void DatasetModel::clearColumns()
{
    beginResetModel();
    columns_.clear();
    fieldIndex_.clear();
    fieldScale_.clear();
    endResetModel();
}

void DatasetModel::setColumn(int index, const GridColumn& column)
{
    // at throws for an index out of range, before any signal is sent.
    columns_.at(std::size_t(index)) = column;
    resolveField(std::size_t(index));
    emit headerDataChanged(Qt::Horizontal, index, index);
    // Every cell of the changed column is marked changed, since its field, format or alignment may
    // differ.
    if (rows_ > 0)
        emit dataChanged(this->index(0, index), this->index(rows_ - 1, index));
}

int DatasetModel::columnOfField(const QString& field) const
{
    for (std::size_t i = 0; i < columns_.size(); ++i)
        if (columns_[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

int DatasetModel::fieldIndexOf(int column) const
{
    if (column < 0 || std::size_t(column) >= fieldIndex_.size())
        return -1;
    return fieldIndex_[std::size_t(column)];
}

void DatasetModel::setRowBackground(RowColourHook hook)
{
    background_ = std::move(hook);
    // Only the background role of the whole table is refreshed.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::BackgroundRole});
}

void DatasetModel::setRowForeground(RowColourHook hook)
{
    foreground_ = std::move(hook);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void DatasetModel::setCellBackground(CellColourHook hook)
{
    cellBackground_ = std::move(hook);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1), {Qt::BackgroundRole, Qt::ForegroundRole});
}

void DatasetModel::setCellMark(CellColourHook hook)
{
    cellMark_ = std::move(hook);
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, columnCount() - 1),
                         {Qt::BackgroundRole, Qt::ForegroundRole, kCellMarkRole});
}

int DatasetModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: no item has children.
    return parent.isValid() ? 0 : rows_;
}

int DatasetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DatasetModel::data(const QModelIndex& index, int role) const
{
    // Painting must never throw: a failing row hook or field read leaves the cell plain.
    try {
        return cellData(index, role);
    } catch (...) {
        return {};
    }
}

QVariant DatasetModel::cellData(const QModelIndex& index, int role) const
{
    // A row past either the cached count or the dataset's current count gives an empty cell
    // instead of a read out of range.
    if (!index.isValid() || !dataset_ || index.row() >= rows_ || index.row() >= dataset_->recordCount())
        return {};
    const int row = index.row();
    const GridColumn& column = columns_[std::size_t(index.column())];
    const int field = fieldIndex_[std::size_t(index.column())];

    switch (role) {
    case Qt::DisplayRole:
        // A column whose field did not resolve shows nothing.
        return field < 0 ? QVariant()
                         : QVariant(displayText(dataset_->fieldAt(row, field), column,
                                                fieldScale_[std::size_t(index.column())]));
    case Qt::TextAlignmentRole: {
        if (column.alignment)
            return QVariant::fromValue(*column.alignment | Qt::AlignVCenter);
        // Default alignment goes by the type of this row's value: numbers right, the rest left,
        // always centred vertically.
        const bool number = field >= 0 && isNumber(dataset_->fieldAt(row, field).type());
        return QVariant::fromValue((number ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
    case Qt::BackgroundRole:
        if (const auto colour = backgroundOf(row, index.column()))
            return QBrush(*colour);
        return {};
    case Qt::ForegroundRole:
        // The row's foreground hook wins; without it, a painted background gets black or white
        // text.
        if (foreground_)
            if (const auto colour = foreground_(row))
                return QBrush(*colour);
        // A painted row without a text colour of its own: the style's text (light in the dark
        // styles) would vanish on the pale background, so it gets the text that reads on it.
        if (const auto colour = backgroundOf(row, index.column()))
            return QBrush(readableTextOn(*colour));
        return {};
    case kCellMarkRole:
        // The mark colour is returned as a bare QColor for the delegate to read.
        if (cellMark_)
            if (const auto colour = cellMark_(row, index.column()))
                return *colour;
        return {};
    case Qt::FontRole:
        if (column.bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

std::optional<QColor> DatasetModel::backgroundOf(int row, int column) const
{
    // Precedence: a cell mark over a cell background over the row background; a hook that returns
    // nullopt passes to the next.
    if (cellMark_)
        if (const auto colour = cellMark_(row, column))
            return colour;
    if (cellBackground_)
        if (const auto colour = cellBackground_(row, column))
            return colour;
    return background_ ? background_(row) : std::nullopt;
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and sections out of range go to the base class.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount())
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (role) {
    case Qt::DisplayRole:
        return columns_[std::size_t(section)].title;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    case Qt::FontRole: {
        QFont font;
        font.setBold(true);
        return font;
    }
    default:
        return {};
    }
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Cells are enabled and selectable but never editable.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace platform::ui

// A table model over a Dataset: reads the dataset's visible rows on demand (never copies them),
// columns declared with field, title, width, alignment, number format; per-row colour hooks
// (a row painted by its hook gets text that reads on its colour).
#pragma once

#include "platform/db/Dataset.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QLocale>
#include <QPointer>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

// The two light backgrounds the lists colour rows with.
inline const QColor kPaleGreen{238, 255, 238};
inline const QColor kPaleRed{255, 238, 238};

// How a column shows numbers (decimal mark and group separator from the locale).
enum class NumberFormat {
    Auto,     // by the column: Money for numeric(15,4) (the money domain) and for the fields that
              // hold money whatever their type (prices, costs, sums: see isMoneyField), Quantity
              // for other decimals, Integer for whole-number columns
    Money,    // at least two decimals, grouped: "1500.5" -> "1 500,50", "0.1234" -> "0,1234"
    Quantity, // trailing zeros dropped, grouped: "12.500000" -> "12,5", "1234.000000" -> "1 234"
    Integer,  // never grouped: ids and counts ("1500")
};

struct GridColumn {
    QString field;                          // dataset field; empty for a column without a field
    QString title;
    int width = 0;                          // pixels; 0 = the grid's default
    std::optional<Qt::Alignment> alignment; // default: numbers right, everything else left
    bool visible = true;
    NumberFormat numberFormat = NumberFormat::Auto;
    int decimals = -1;                      // numbers: fixed fractional digits; -1 = by the number format
    bool ellipsis = false;                  // draws a "..." cell button
    bool bold = false;
    QString trueText = QStringLiteral("1"); // how a boolean field reads
    QString falseText = QStringLiteral("0");
};

// A field that holds money by its name: a price or cost ("price", "cost_price", "gds_price",
// "full_price" ...), a sum ("summa") or a rate ("cena").
bool isMoneyField(const QString& fieldName);

// The format Auto stands for, given the field's type, the column's declared scale (-1 when
// unknown) and the field's name; any other format is kept.
NumberFormat resolveNumberFormat(NumberFormat format, db::Field::Type type, int declaredScale,
                                 const QString& fieldName = {});

// A number in the server's notation ("-1234.5000") as a person reads it: the locale's decimal mark,
// negative sign and, at 1000 and more, group separator (never for Integer). Auto reads as Quantity.
// The text is never turned into a binary number. A text that is not a plain decimal (an exponent
// form, NaN) only gets the decimal mark; "" stays "".
QString formatNumber(const QString& serverText, NumberFormat format, const QLocale& locale = QLocale());

// A field value as a person reads it in a grid or a data text: numbers by the column's number format
// (see formatNumber; declaredScale serves Auto), dates dd.MM.yyyy, booleans as the column's texts,
// "" for null.
QString displayText(const db::Field& field, const GridColumn& format = {}, int declaredScale = -1);

// A field value put into an edit box to be changed: numbers with the locale's decimal mark, without
// trailing zeros and without group separators (the text goes back through toDbDecimal); anything
// else as displayText shows it.
QString editText(const db::Field& field);

// Colour for a visible row (0-based), or nullopt for the normal colour.
using RowColourHook = std::function<std::optional<QColor>(int visibleRow)>;
// Colour for one cell (visible row, column), or nullopt for the row's colour.
using CellColourHook = std::function<std::optional<QColor>(int visibleRow, int column)>;
// The colour of a marked cell (see setCellMark), for the grid's painting.
inline constexpr int kCellMarkRole = Qt::UserRole + 1;

class DatasetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(db::Dataset* dataset = nullptr, QObject* parent = nullptr);

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return dataset_; }

    int addColumn(const GridColumn& column); // returns its index
    void clearColumns();
    const GridColumn& column(int index) const { return columns_.at(std::size_t(index)); }
    void setColumn(int index, const GridColumn& column);
    int columnOfField(const QString& field) const; // -1 when no column shows it
    const std::vector<GridColumn>& columns() const { return columns_; }

    void setRowBackground(RowColourHook hook);
    void setRowForeground(RowColourHook hook);
    void setCellBackground(CellColourHook hook);
    // Marks cells (a value that needs a look): a marked cell keeps its colour even in the
    // selected row; it goes over the cell and row colours.
    void setCellMark(CellColourHook hook);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // The dataset's field index shown by a column (-1 when none or the dataset lacks it).
    int fieldIndexOf(int column) const;

private:
    QVariant cellData(const QModelIndex& index, int role) const;
    std::optional<QColor> backgroundOf(int row, int column) const;
    void datasetReset();
    void resolveFields();
    void resolveField(std::size_t column);

    QPointer<db::Dataset> dataset_;
    std::vector<GridColumn> columns_;
    std::vector<int> fieldIndex_; // per column, resolved when the dataset's fields change
    std::vector<int> fieldScale_; // per column: the declared scale of its field (-1 when unknown)
    int rows_ = 0;
    RowColourHook background_;
    RowColourHook foreground_;
    CellColourHook cellBackground_;
    CellColourHook cellMark_;
    QMetaObject::Connection resetConnection_;
};

} // namespace platform::ui

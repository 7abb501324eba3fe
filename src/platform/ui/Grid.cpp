#include "platform/ui/Grid.h"

#include "platform/ui/Contrast.h"
#include "platform/ui/GridExport.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>

namespace platform::ui {

namespace {

constexpr int kButtonWidth = 18;

// The "..." button inside a cell: at the right of a column that shows a field, filling a
// column without a field.
QRect buttonRectIn(const QRect& cell, const GridColumn& column)
{
    if (column.field.isEmpty())
        return cell.adjusted(1, 1, -1, -1);
    const int width = std::min(cell.width() - 2, kButtonWidth);
    return QRect(cell.right() - width, cell.top() + 1, width, cell.height() - 2);
}

// Whether one line of text surely fits a width, judged by the sum of its characters' advances with
// room to spare for kerning: eliding lays the text out to measure it, which costs as much as
// drawing it, and most cells fit their column. The advances of Latin, Greek and Cyrillic letters
// are looked up once and kept for the last font and screen resolution asked about (grids paint on
// the GUI thread only); text with other characters is measured as before.
bool surelyFits(const QFont& font, const QWidget* widget, const QString& text, int width)
{
    static QFont keptFont;
    static int keptDpi = -1;
    static std::array<float, 0x500> advances{};
    const int dpi = widget ? widget->logicalDpiY() : 0;
    if (dpi != keptDpi || font != keptFont) {
        keptFont = font;
        keptDpi = dpi;
        advances.fill(-1);
    }
    const QFontMetricsF metrics(font, widget);
    const qreal room = width * 0.95 - 2;
    qreal sum = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= advances.size() || (u >= 0x300 && u < 0x370) || (u >= 0x483 && u < 0x48a))
            return false; // combining marks and other scripts lay out in ways the sum does not tell
        if (advances[u] < 0)
            advances[u] = float(metrics.horizontalAdvance(c));
        sum += advances[u];
        if (sum > room)
            return false;
    }
    return true;
}

// Paints selected rows in the active colours even when the grid has no focus, keeps their text
// readable, and draws the ellipsis buttons.
class GridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state |= QStyle::State_Active;
        if ((option->state & QStyle::State_Selected) && index.data(kCellMarkRole).isValid())
            option->state &= ~QStyle::State_Selected; // a marked cell shows its mark in the selected row
        if (option->state & QStyle::State_Selected) {
            // A selected row shows the style's highlight and highlighted text; where the style's
            // pair reads poorly (a platform palette), black or white text is taken instead.
            const QColor highlight = option->palette.color(QPalette::Active, QPalette::Highlight);
            if (contrastRatio(option->palette.color(QPalette::Active, QPalette::HighlightedText), highlight)
                < kReadableContrast)
                option->palette.setColor(QPalette::HighlightedText, readableTextOn(highlight));
        }
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const auto* model = qobject_cast<const DatasetModel*>(index.model());
        if (!model || !model->column(index.column()).ellipsis) {
            QStyleOptionViewItem cell(option);
            initStyleOption(&cell, index);
            if (!paintPlainText(painter, cell))
                QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const GridColumn& column = model->column(index.column());
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();

        QStyleOptionViewItem cell(option);
        initStyleOption(&cell, index);
        const QRect button = buttonRectIn(option.rect, column);
        // Background over the whole cell (selection, row colour), then the text beside the button.
        QStyleOptionViewItem background(cell);
        background.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
        if (!column.field.isEmpty()) {
            QStyleOptionViewItem text(cell);
            text.rect.setRight(button.left() - 1);
            style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
        }
        QStyleOptionButton push;
        push.rect = button;
        push.text = QStringLiteral("...");
        push.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Active;
        push.palette = option.palette;
        push.fontMetrics = option.fontMetrics;
        style->drawControl(QStyle::CE_PushButton, &push, painter, widget);
    }

private:
    // A cell of one line of text, the common case, painted as the style paints it but without
    // laying its text out four times (the style measures it for the check box, the decoration
    // and the text before drawing it): a list of a few thousand rows then opens at the cost of
    // reading them. Anything else (several lines, a check box, an icon) goes to the style.
    static bool paintPlainText(QPainter* painter, const QStyleOptionViewItem& cell)
    {
        if (cell.features & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration
                             | QStyleOptionViewItem::WrapText)
            || cell.text.contains(QLatin1Char('\n')) || (cell.state & QStyle::State_Editing))
            return false;
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        painter->save();
        painter->setClipRect(cell.rect);
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &cell, painter, widget);
        if (!cell.text.isEmpty()) {
            QPalette::ColorGroup group = (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
            if (group == QPalette::Normal && !(cell.state & QStyle::State_Active))
                group = QPalette::Inactive;
            painter->setPen(cell.palette.color(group, (cell.state & QStyle::State_Selected) ? QPalette::HighlightedText
                                                                                            : QPalette::Text));
            painter->setFont(cell.font);
            const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, widget) + 1;
            const QRect text = cell.rect.adjusted(margin, 0, -margin, 0);
            painter->drawText(text, int(cell.displayAlignment) | Qt::TextSingleLine,
                              surelyFits(cell.font, widget, cell.text, text.width())
                                  ? cell.text
                                  : cell.fontMetrics.elidedText(cell.text, cell.textElideMode, text.width()));
        }
        if (cell.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(cell);
            focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &cell, widget);
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = cell.palette.color(
                (cell.state & QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled,
                (cell.state & QStyle::State_Selected) ? QPalette::Highlight : QPalette::Window);
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
        painter->restore();
        return true;
    }
};

// The title row. Its height is that of one line of bold title text, worked out once (and again
// when the font or style changes) instead of measuring every title each time a column is
// added: a screen may make several grids of ten and more columns.
class GridHeader : public QHeaderView {
public:
    explicit GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override
    {
        if (!height_) {
            QStyleOptionHeader option;
            initStyleOption(&option);
            QFont bold = font();
            bold.setBold(true);
            option.fontMetrics = QFontMetrics(bold);
            option.text = QStringLiteral("Ag");
            option.section = 0;
            height_ = style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this).height();
        }
        return {length(), height_};
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            height_ = 0;
        QHeaderView::changeEvent(event);
    }

private:
    mutable int height_ = 0;
};

} // namespace

Grid::Grid(QWidget* parent) : Grid(nullptr, parent) {}

Grid::Grid(db::Dataset* dataset, QWidget* parent) : QTableView(parent), model_(new DatasetModel(dataset, this))
{
    setUp();
    setDataset(dataset);
}

Grid::Grid(db::Dataset* dataset, std::initializer_list<GridColumn> columns, QWidget* parent) : Grid(dataset, parent)
{
    for (const GridColumn& column : columns)
        addColumn(column);
}

void Grid::setUp()
{
    setHorizontalHeader(new GridHeader(this));
    setItemDelegate(new GridDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    chooseGridLinePainter();
    setWordWrap(false);
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);

    // Uniform row heights: nothing is measured per row, so 100,000 rows cost nothing on reset.
    QHeaderView* rows = verticalHeader();
    rows->hide();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);

    QHeaderView* titles = horizontalHeader();
    titles->setDefaultAlignment(Qt::AlignCenter);
    titles->setSectionsClickable(true);
    titles->setHighlightSections(false);
    titles->setSectionResizeMode(QHeaderView::Interactive);
    titles->setStretchLastSection(false);

    installExportMenu(*this);
    connect(titles, &QHeaderView::sectionClicked, this, &Grid::clickTitle);
    connect(model_, &QAbstractItemModel::modelReset, this, &Grid::afterModelReset);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit rowDoubleClicked(index.row());
    });
}

void Grid::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    if (ownGridLines_)
        paintGridLines(event->region());
}

void Grid::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange)
        chooseGridLinePainter();
    QTableView::changeEvent(event);
}

void Grid::chooseGridLinePainter()
{
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    ownGridLines_ = !style()->styleHint(QStyle::SH_Table_AlwaysDrawLeftTopGridLines, &option, this);
    setGridStyle(ownGridLines_ ? Qt::NoPen : Qt::SolidLine);
}

// The grid lines where the table view draws them (below each row and right of each column, within
// the rows and columns there are), as one-pixel fills: the view strokes each as a line, a sixth of
// the work of painting a screen of cells.
void Grid::paintGridLines(const QRegion& region)
{
    const QHeaderView* rows = verticalHeader();
    const QHeaderView* columns = horizontalHeader();
    if (!showGrid() || rows->count() == 0 || columns->count() == 0)
        return;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const QColor color =
        QColor::fromRgba(static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
    const bool rightToLeft = isRightToLeft();
    const int contentRight = columns->length() - columns->offset() - (rightToLeft ? 0 : 1);
    const int contentBottom = rows->length() - rows->offset() - 1;
    QPainter painter(viewport());
    for (QRect dirty : region) {
        dirty.setBottom(std::min(dirty.bottom(), contentBottom));
        if (rightToLeft)
            dirty.setLeft(std::max(dirty.left(), viewport()->width() - contentRight));
        else
            dirty.setRight(std::min(dirty.right(), contentRight));
        if (!dirty.isValid())
            continue;
        int left = columns->visualIndexAt(dirty.left());
        int right = columns->visualIndexAt(dirty.right());
        if (rightToLeft)
            std::swap(left, right);
        if (left == -1)
            left = 0;
        if (right == -1)
            right = columns->count() - 1;
        const int top = rows->visualIndexAt(dirty.top());
        int bottom = rows->visualIndexAt(dirty.bottom());
        if (bottom == -1)
            bottom = rows->count() - 1;
        if (top == -1 || top > bottom)
            continue;
        for (int visual = top; visual <= bottom; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (!rows->isSectionHidden(row))
                painter.fillRect(QRect(dirty.left(), rowViewportPosition(row) + rowHeight(row) - 1, dirty.width(), 1),
                                 color);
        }
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column))
                continue;
            const int x = columnViewportPosition(column) + (rightToLeft ? 0 : columnWidth(column) - 1);
            painter.fillRect(QRect(x, dirty.top(), 1, dirty.height()), color);
        }
    }
}

void Grid::attachModel() const
{
    if (attached_)
        return;
    attached_ = true;
    auto* self = const_cast<Grid*>(this);
    self->QTableView::setModel(model_);
    self->afterModelReset();
}

DatasetModel* Grid::model() const
{
    attachModel();
    return model_;
}

QItemSelectionModel* Grid::selectionModel() const
{
    attachModel();
    return QTableView::selectionModel();
}

void Grid::showEvent(QShowEvent* event)
{
    attachModel();
    QTableView::showEvent(event);
}

void Grid::setDataset(db::Dataset* dataset)
{
    QObject::disconnect(recNoConnection_);
    if (model_->dataset() != dataset)
        model_->setDataset(dataset);
    if (dataset)
        recNoConnection_ = connect(dataset, &db::Dataset::recNoChanged, this, &Grid::followRecNo);
    afterModelReset();
}

int Grid::addColumn(const GridColumn& column)
{
    const int index = model_->addColumn(column);
    if (!attached_)
        return index; // laid out when the view takes the model
    applyColumnLayout(index);
    if (!currentIndex().isValid()) {
        // The first column gives the current record a cell to stand on.
        db::Dataset* ds = dataset();
        followRecNo(ds && ds->active() ? ds->recNo() : 0);
    }
    return index;
}

int Grid::addColumn(const QString& field, const QString& title, int width)
{
    GridColumn column;
    column.field = field;
    column.title = title;
    column.width = width;
    return addColumn(column);
}

int Grid::addEllipsisColumn(int width)
{
    GridColumn column;
    column.width = width;
    column.ellipsis = true;
    return addColumn(column);
}

void Grid::setGridColumn(int column, const GridColumn& definition)
{
    model_->setColumn(column, definition);
    if (attached_)
        applyColumnLayout(column);
}

void Grid::setColumnVisible(int column, bool visible)
{
    GridColumn definition = model_->column(column);
    definition.visible = visible;
    model_->setColumn(column, definition);
    if (attached_)
        setColumnHidden(column, !visible);
}

void Grid::applyColumnLayout(int column)
{
    const GridColumn& definition = model_->column(column);
    if (definition.width > 0)
        setColumnWidth(column, definition.width);
    setColumnHidden(column, !definition.visible);
}

void Grid::afterModelReset()
{
    if (!attached_)
        return;
    for (int c = 0; c < model_->columnCount(); ++c)
        applyColumnLayout(c);
    db::Dataset* ds = dataset();
    followRecNo(ds && ds->active() ? ds->recNo() : 0);
}

void Grid::followRecNo(int recNo)
{
    if (syncing_ || !attached_)
        return;
    const int row = recNo - 1;
    syncing_ = true;
    if (row < 0 || row >= model_->rowCount()) {
        if (!multiSelect_)
            selectionModel()->clearSelection();
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    } else {
        const int column = std::max(0, currentIndex().column());
        const QModelIndex index = model_->index(row, column);
        selectionModel()->setCurrentIndex(index, multiSelect_ ? QItemSelectionModel::NoUpdate
                                                              : QItemSelectionModel::ClearAndSelect
                                                                    | QItemSelectionModel::Rows);
        scrollTo(index);
    }
    syncing_ = false;
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    db::Dataset* ds = dataset();
    if (syncing_ || !current.isValid() || !ds || !ds->active() || current.row() == previous.row())
        return;
    syncing_ = true;
    ds->setRecNo(current.row() + 1);
    syncing_ = false;
}

void Grid::makeCurrent(int row)
{
    attachModel();
    if (row < 0 || row >= model_->rowCount())
        return;
    const QModelIndex index = model_->index(row, std::max(0, currentIndex().column()));
    selectionModel()->setCurrentIndex(index, multiSelect_ ? QItemSelectionModel::NoUpdate
                                                          : QItemSelectionModel::ClearAndSelect
                                                                | QItemSelectionModel::Rows);
    // The dataset follows through currentChanged; make sure even when the row was current already.
    db::Dataset* ds = dataset();
    if (ds && ds->active() && ds->recNo() != row + 1) {
        syncing_ = true;
        ds->setRecNo(row + 1);
        syncing_ = false;
    }
}

void Grid::setMultiSelect(bool on)
{
    multiSelect_ = on;
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

QList<int> Grid::markedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Grid::setRowMarked(int row, bool marked)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    selectionModel()->select(model_->index(row, 0), (marked ? QItemSelectionModel::Select
                                                             : QItemSelectionModel::Deselect)
                                                          | QItemSelectionModel::Rows);
}

void Grid::clearMarks()
{
    selectionModel()->clearSelection();
}

int Grid::currentRow() const
{
    attachModel();
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

QRect Grid::ellipsisRect(int row, int column) const
{
    attachModel();
    if (column < 0 || column >= model_->columnCount() || !model_->column(column).ellipsis)
        return {};
    const QRect cell = visualRect(model_->index(row, column));
    return cell.isEmpty() ? QRect() : buttonRectIn(cell, model_->column(column));
}

bool Grid::hitsEllipsis(const QModelIndex& index, const QPoint& pos) const
{
    return index.isValid() && ellipsisRect(index.row(), index.column()).contains(pos);
}

void Grid::clickEllipsis(int row, int column)
{
    if (row < 0 || row >= model_->rowCount() || !model_->column(column).ellipsis)
        return;
    makeCurrent(row);
    emit ellipsisClicked(row, column);
}

void Grid::clickTitle(int column)
{
    if (column < 0 || column >= model_->columnCount())
        return;
    emit titleClicked(column, model_->column(column).field);
}

void Grid::doubleClickRow(int row)
{
    if (row < 0 || row >= model_->rowCount())
        return;
    makeCurrent(row);
    emit rowDoubleClicked(row);
}

void Grid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hitsEllipsis(index, event->position().toPoint())) {
        // The button acts on release, like a push button; the row becomes current at once.
        makeCurrent(index.row());
        pressedButton_ = index;
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void Grid::mouseReleaseEvent(QMouseEvent* event)
{
    if (pressedButton_.isValid()) {
        const QModelIndex pressed = pressedButton_;
        pressedButton_ = QPersistentModelIndex();
        event->accept();
        const QModelIndex index = indexAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && index == pressed && hitsEllipsis(index, event->position().toPoint()))
            emit ellipsisClicked(index.row(), index.column());
        return;
    }
    QTableView::mouseReleaseEvent(event);
}

int Grid::keyboardEllipsisColumn() const
{
    const int current = currentIndex().column();
    if (current >= 0 && model_->column(current).ellipsis)
        return current;
    int found = -1;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (!model_->column(c).ellipsis || isColumnHidden(c))
            continue;
        if (found >= 0)
            return -1; // several: the user moves to the one meant with Left and Right
        found = c;
    }
    return found;
}

void Grid::keyPressEvent(QKeyEvent* event)
{
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const int row = currentRow();
    if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Whatever a double click does; never the dialog's default button.
        event->accept();
        if (row >= 0)
            doubleClickRow(row);
        return;
    }
    if (plain && (event->key() == Qt::Key_F2 || event->key() == Qt::Key_Space) && row >= 0) {
        const int column = keyboardEllipsisColumn();
        if (column >= 0) {
            event->accept();
            clickEllipsis(row, column);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && hitsEllipsis(index, event->position().toPoint())) {
        // A quick second click on a button is another press of the button, not a double click.
        mousePressEvent(event);
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

} // namespace platform::ui

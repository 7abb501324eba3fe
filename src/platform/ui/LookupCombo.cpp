#include "platform/ui/LookupCombo.h"

#include "platform/ui/DatasetModel.h"
#include "platform/ui/Handler.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QListView>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

namespace platform::ui {

LookupCombo::LookupCombo(QWidget* parent) : QComboBox(parent), model_(new DatasetModel(nullptr, this))
{
    setEditable(false);
    // Long lists: no measuring of every entry for the size hint (sizeHint below) or the drop-down
    // (uniform rows, set when it first opens). Nothing here builds the drop-down itself: a card
    // makes several boxes and most are never opened.
    setMinimumContentsLength(kMinimumContentsLength);
    setModel(model_);
    setCurrentIndex(-1);
    // After QComboBox's own handling of the reset (which picks some row), show the kept key.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { runGuarded([this] { listReset(); }); });
    connect(this, qOverload<int>(&QComboBox::activated), this,
            [this](int row) { runGuarded([this, row] { userActivated(row); }); });
}

void LookupCombo::setList(db::Dataset* dataset, const QString& keyField, const QString& listField)
{
    dataset_ = dataset;
    keyField_ = keyField;
    listField_ = listField;
    model_->clearColumns();
    GridColumn column;
    column.field = listField;
    model_->addColumn(column);
    model_->setDataset(dataset); // resets: the kept key is shown again
}

void LookupCombo::setKeyValue(qint64 key)
{
    key_ = key < 0 ? -1 : key;
    showKey();
}

qint64 LookupCombo::keyValue() const
{
    const int row = currentIndex();
    if (row < 0 || !dataset_ || !dataset_->active() || row >= dataset_->recordCount())
        return -1;
    return dataset_->fieldAt(row, keyField_).asInt64();
}

void LookupCombo::showPopup()
{
    open_ = true;
    if (auto* list = qobject_cast<QListView*>(view()))
        list->setUniformItemSizes(true);
    QComboBox::showPopup();
}

QSize LookupCombo::sizeHint() const
{
    // As QComboBox::AdjustToMinimumContentsLengthWithIcon gives it: the width of so many "X" and
    // an icon, the height of a line of text or an icon, with the style's frame and arrow.
    if (!sizeHint_.isValid()) {
        const QFontMetrics metrics = fontMetrics();
        const QSize icon = iconSize();
        QSize contents(minimumContentsLength() * metrics.horizontalAdvance(QLatin1Char('X')) + icon.width() + 4,
                       qMax(qMax(qCeil(QFontMetricsF(metrics).height()), 14) + 2, icon.height() + 2));
        QStyleOptionComboBox option;
        initStyleOption(&option);
        sizeHint_ = style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, this);
    }
    return sizeHint_;
}

QSize LookupCombo::minimumSizeHint() const
{
    return sizeHint();
}

void LookupCombo::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        sizeHint_ = QSize();
    QComboBox::changeEvent(event);
}

void LookupCombo::hidePopup()
{
    QComboBox::hidePopup();
    if (!open_)
        return;
    open_ = false;
    // Qt hides the list before it applies the row clicked or chosen there (QComboBox reports that
    // row after this returns, in the same event): the notice goes with the choice or, when the
    // list closed without one (Esc, a click elsewhere), once that event is done.
    closing_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (closing_)
                runGuarded([this] { finishClosing(); });
        },
        Qt::QueuedConnection);
}

void LookupCombo::finishClosing()
{
    closing_ = false;
    emit closedUp();
}

void LookupCombo::listReset()
{
    showKey();
}

void LookupCombo::userActivated(int row)
{
    if (row >= 0 && dataset_ && dataset_->active() && row < dataset_->recordCount()) {
        key_ = dataset_->fieldAt(row, keyField_).asInt64();
        dataset_->setRecNo(row + 1);
        emit keyChosen(key_);
    }
    if (!open_) // chosen from the list just closed, or on the closed box
        finishClosing();
}

int LookupCombo::rowOfKey(qint64 key) const
{
    if (key == -1 || !dataset_ || !dataset_->active() || dataset_->fieldIndex(keyField_) < 0)
        return -1;
    const int column = dataset_->fieldIndex(keyField_);
    const int rows = dataset_->recordCount();
    for (int row = 0; row < rows; ++row) {
        const db::Field field = dataset_->fieldAt(row, column);
        if (!field.isNull() && field.asInt64() == key)
            return row;
    }
    return -1;
}

void LookupCombo::showKey()
{
    const int row = rowOfKey(key_);
    setCurrentIndex(row);
    if (row >= 0 && dataset_->recNo() != row + 1)
        dataset_->setRecNo(row + 1);
}

} // namespace platform::ui

/*
 * A label that shows one field of a dataset's current record, read again whenever the dataset
 * resets or moves to another record.
 */
#include "platform/ui/DataText.h"

#include "platform/ui/Handler.h"

namespace platform::ui {

DataText::DataText(QWidget* parent) : QLabel(parent) {}

void DataText::setSource(db::Dataset* dataset, const QString& field)
{
    // The old connections are cut first, so a previously set dataset no longer refreshes this
    // label.
    QObject::disconnect(resetConnection_);
    QObject::disconnect(moveConnection_);
    dataset_ = dataset;
    field_ = field;
    if (dataset) {
        resetConnection_ = connect(dataset, &db::Dataset::reset, this, [this] { runGuarded([this] { refresh(); }); });
        moveConnection_ =
            connect(dataset, &db::Dataset::recNoChanged, this, [this] { runGuarded([this] { refresh(); }); });
    }
    refresh();
}

void DataText::setFormat(const GridColumn& format)
{
    format_ = format;
    refresh();
}

void DataText::refresh()
{
    // The text is empty when there is no dataset, the dataset is inactive, there is no current
    // record (recNo below 1) or the field is not found.
    if (!dataset_ || !dataset_->active() || dataset_->recNo() < 1 || dataset_->fieldIndex(field_) < 0) {
        setText(QString());
        return;
    }
    // The field's declared scale is passed on so that the Auto format can choose Money for a scale
    // of 4.
    setText(displayText(dataset_->field(field_), format_, dataset_->fieldScale(dataset_->fieldIndex(field_))));
}

} // namespace platform::ui

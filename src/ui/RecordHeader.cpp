/*
 * Lays a read-only header out in a grid inside a group box and fills it from a dataset's current
 * row: add() records each box with its field name, and show() refills every recorded box from that
 * row.
 */
#include "ui/RecordHeader.h"

#include "platform/ui/DatasetModel.h"

#include <QLabel>

namespace ui {

RecordHeader::RecordHeader(QGroupBox* group) : grid_(new QGridLayout(group))
{
    grid_->setContentsMargins(6, 4, 6, 4);
    grid_->setVerticalSpacing(3);
}

QLineEdit* RecordHeader::add(int row, int column, const QString& label, const QString& field, int columnSpan)
{
    auto* box = new QLineEdit;
    box->setReadOnly(true);
    box->setEnabled(false);
    auto* caption = new QLabel(label);
    caption->setBuddy(box);
    grid_->addWidget(caption, row, column * 2);
    // Column c uses grid column 2c for its label and 2c+1 for its box, so a span of 2 gives the
    // box 3 grid columns and covers the next column's label place.
    grid_->addWidget(box, row, column * 2 + 1, 1, columnSpan * 2 - 1);
    boxes_.emplace_back(box, field);
    return box;
}

void RecordHeader::setColumnStretch(int column, int stretch)
{
    // Only the box column of the pair stretches, never the label column.
    grid_->setColumnStretch(column * 2 + 1, stretch);
}

void RecordHeader::show(const platform::db::Dataset& dataset) const
{
    const bool row = dataset.active() && !dataset.isEmpty();
    for (const auto& [box, field] : boxes_)
        box->setText(row ? platform::ui::displayText(dataset.field(field)) : QString());
}

} // namespace ui

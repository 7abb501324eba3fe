// The header of a lines screen: fields of the current row of the list that opened it, shown in
// disabled boxes laid out in labelled columns of a group box.
#pragma once

#include "platform/db/Dataset.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QString>
#include <utility>
#include <vector>

namespace ui {

class RecordHeader {
public:
    explicit RecordHeader(QGroupBox* group);

    // A disabled box showing the field, with its label, at (row, column) of the header's grid; a
    // box spanning several columns takes their labels' places too.
    QLineEdit* add(int row, int column, const QString& label, const QString& field, int columnSpan = 1);
    // How much wider a column of boxes grows than the others.
    void setColumnStretch(int column, int stretch);

    // Fills every box from the dataset's current row, as a grid shows the values; empty boxes
    // when the list is closed or has no rows.
    void show(const platform::db::Dataset& dataset) const;

private:
    QGridLayout* grid_;
    std::vector<std::pair<QLineEdit*, QString>> boxes_;
};

} // namespace ui

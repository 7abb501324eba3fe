// A drop-down list over a list dataset: shows the list field, keeps the key field of the chosen
// row. Choosing a row (by the user or by key) makes it the dataset's current record.
#pragma once

#include "platform/db/Dataset.h"

#include <QComboBox>
#include <QPointer>

namespace platform::ui {

class DatasetModel;

class LookupCombo : public QComboBox {
    Q_OBJECT
public:
    explicit LookupCombo(QWidget* parent = nullptr);

    // The list source; may be replaced (a box fed by another data source). The key is kept.
    void setList(db::Dataset* dataset, const QString& keyField, const QString& listField);
    db::Dataset* listDataset() const { return dataset_; }
    QString keyField() const { return keyField_; }
    QString listField() const { return listField_; }

    // Selects the row whose key equals the value; -1 (or no row with that key) selects nothing. The key is kept while
    // the list is closed and shown again when the list reopens with that row.
    void setKeyValue(qint64 key);
    // The key of the row shown, -1 when nothing is shown.
    qint64 keyValue() const;
    bool hasValue() const { return currentIndex() >= 0; }

    void showPopup() override;
    void hidePopup() override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // The user chose a row (mouse, keyboard or wheel).
    void keyChosen(qint64 key);
    // The user is done choosing: the drop-down list closed (whether or not the choice changed),
    // or a row was chosen with the keys or the wheel on the closed box. It comes after the row
    // chosen is shown, is the dataset's current record and keyChosen has been sent. Only a list
    // that was open closes: Qt's own calls to hidePopup (the box hidden, disabled, its window
    // deactivated) do not count.
    void closedUp();

protected:
    void changeEvent(QEvent* event) override;

private:
    static constexpr int kMinimumContentsLength = 12; // characters the box is wide enough for

    void listReset();
    void userActivated(int row);
    void finishClosing();
    int rowOfKey(qint64 key) const;
    void showKey();

    DatasetModel* model_;
    QPointer<db::Dataset> dataset_;
    QString keyField_;
    QString listField_;
    qint64 key_ = -1; // the key asked for or chosen; -1 for none
    bool open_ = false; // the drop-down list is shown
    bool closing_ = false; // the list has closed and closedUp is still to be sent
    mutable QSize sizeHint_;
};

} // namespace platform::ui

// Borrowing a shared dataset: a screen that changes another screen's (or the data module's)
// dataset for a while — its statement, parameters, filter or sort — puts everything back when the
// loan ends, on every exit, an exception included.
#pragma once

#include "platform/db/Dataset.h"

#include <QHash>
#include <QString>

namespace platform::db {

class DatasetLoan {
public:
    explicit DatasetLoan(Dataset& dataset);
    // Restores the statement, the parameter values, the filter and whether it is on; a dataset
    // that was open is opened again with its sort and record number. A failure to reopen leaves
    // it closed (with everything else restored): the next opener fetches it.
    ~DatasetLoan();
    DatasetLoan(const DatasetLoan&) = delete;
    DatasetLoan& operator=(const DatasetLoan&) = delete;

    Dataset& operator*() const { return dataset_; }
    Dataset* operator->() const { return &dataset_; }

private:
    Dataset& dataset_;
    QString sql_;
    QHash<QString, Value> params_;
    QString filter_;
    bool filtered_;
    bool active_;
    QString sort_;
    int recNo_;
};

} // namespace platform::db

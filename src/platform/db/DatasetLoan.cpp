/*
 * Records a dataset's statement, parameters, filter, sort, record number and open state when
 * built, and replays them in the destructor.
 */
#include "platform/db/DatasetLoan.h"

namespace platform::db {

DatasetLoan::DatasetLoan(Dataset& dataset)
    : dataset_(dataset), sql_(dataset.sql()), filter_(dataset.filter()), filtered_(dataset.filtered()),
      active_(dataset.active()), sort_(dataset.sort()), recNo_(dataset.recNo())
{
    for (const QString& name : dataset.paramNames())
        params_.insert(name, dataset.param(name));
}

DatasetLoan::~DatasetLoan()
{
    try {
        dataset_.close();
        dataset_.setFiltered(false);
        // The statement goes back before the parameters, because setParam throws for a name the
        // current text does not use.
        dataset_.setSql(sql_);
        for (auto it = params_.cbegin(); it != params_.cend(); ++it)
            dataset_.setParam(it.key(), it.value());
        dataset_.setFilter(filter_);
        dataset_.setFiltered(filtered_);
        if (active_) {
            dataset_.open();
            // The sort is set after open, because open clears it.
            dataset_.setSort(sort_);
            if (!dataset_.isEmpty())
                dataset_.setRecNo(recNo_);
        }
    } catch (...) {
        dataset_.close();
    }
}

} // namespace platform::db

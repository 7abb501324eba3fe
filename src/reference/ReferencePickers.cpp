/*
 * Makes the worker, operation type and counterparty pickers available in one call, in that order.
 */
#include "reference/ReferencePickers.h"

#include "reference/CounterpartyList.h"
#include "reference/WorkerList.h"
#include "reference/OperationTypeList.h"

namespace reference {

void offerPickers()
{
    offerWorkerPickers();
    offerOperationTypePicker();
    offerCounterpartyPickers();
}

} // namespace reference

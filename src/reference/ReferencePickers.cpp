#include "reference/ReferencePickers.h"

#include "reference/Unit34.h"
#include "reference/Unit5.h"
#include "reference/Unit8.h"

namespace reference {

void offerPickers()
{
    offerWorkerPickers();
    offerOperationTypePicker();
    offerCounterpartyPickers();
}

} // namespace reference

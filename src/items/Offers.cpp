#include "items/Offers.h"

#include "items/Unit3.h"
#include "items/Unit4.h"

namespace items {

void offerPickers()
{
    offerItemListPickers();
    setProcessesOfItem(processListOfItems);
}

} // namespace items

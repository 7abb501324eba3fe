/*
 * At start-up, registers the item list's pickers and the process list that the item list's
 * ellipsis button opens.
 */
#include "items/Offers.h"

#include "items/ItemList.h"
#include "items/ProcessList.h"

namespace items {

void offerPickers()
{
    offerItemListPickers();
    setProcessesOfItem(processListOfItems);
}

} // namespace items

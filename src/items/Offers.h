// What the items area offers the other areas and its own screens at start-up.
#pragma once

namespace items {

// The item list's pickers for the other areas, and the process list the item list's ellipsis
// button opens.
void offerPickers();

} // namespace items

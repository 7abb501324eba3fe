// What the reference lists offer the other areas: the worker, operation type and counterparty pickers.
#pragma once

namespace reference {

// Offers the pickers of the reference lists to the other screens (at start-up; each list is made
// on its first pick).
void offerPickers();

} // namespace reference

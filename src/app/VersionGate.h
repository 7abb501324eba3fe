// The version gate: at the login window's activation, when another workstation writes the stamp,
// and every 30 seconds from start-up, the database's build stamp is raised to this build's, or an
// older client is refused and ends.
#pragma once

#include "platform/db/Result.h"

#include <QTimer>
#include <optional>

namespace app {

// Stamps the database with this build or refuses an older client (a message, and the program ends).
void checkVersion();
// The next run of the gate takes these `ver` rows (read when the connection opened) instead of
// reading them; none: it reads them.
void readVersionAtOpen(std::optional<platform::db::Result> rows);
// The 30-second timer that runs the gate.
QTimer& versionTimer();
// From start-up on, the gate runs at once when another workstation writes the stamp (a newer
// client started there), and every 30 seconds in any case; until the program ends.
void followVersion();
void stopFollowingVersion();

} // namespace app

// The version gate: at the login window's activation and every 30 seconds from start-up, the
// database's build stamp is raised to this build's, or an older client is refused and ends.
#pragma once

#include <QTimer>

namespace app {

// Stamps the database with this build or refuses an older client (a message, and the program ends).
void checkVersion();
// The 30-second timer that runs the gate, started at start-up.
QTimer& versionTimer();

} // namespace app

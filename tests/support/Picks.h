// Scripted picks from the lists other screens use as pickers.
#pragma once

#include "support/ScriptedModalHost.h"

namespace testsupport {

// The next show of the personnel list is a worker pick in `mode` (11, 43, 61): it is shown as a
// picker ("Выбрать" the default button, no "Добавить" and "Удалить") and chooses this person by a
// double click on his row.
void scriptWorkerPick(ScriptedModalHost& host, int mode, int personId);

} // namespace testsupport

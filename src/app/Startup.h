// Program start: the shared data module, the design-time connection and the login window; every
// other screen is made the first time it is needed.
#pragma once

#include <functional>

// Makes the shared data module and starts reading the font configuration and opening the
// design-time connection in the background: called before the application object is made, both
// go on while Qt starts.
void beginStart();

// Makes the data module (unless beginStart did), applies the style file's style and makes and
// shows the login window while the design-time connection opens. Once it has opened the live
// lists follow it and the version gate runs (the login window's own gate waits for it); when it
// cannot be opened, the message is shown and the program ends.
void startProgram();

// Waits (with a busy cursor) until the design-time connection has opened or failed and acts on it
// as start-up does; true when it is open. At once after the first time.
bool waitForDesignTimeConnection();
bool designTimeConnectionFailed();
// Runs `action` now when the design-time connection is open, else once it has opened (never when
// it fails).
void whenDesignTimeConnectionOpen(std::function<void()> action);

// Waits for the start's background work still going (the end of a run): nothing of it reaches
// the screens afterwards.
void endStart();

// Applies the style file's style (creating the file with "Windows" when needed).
void applyStyleFromFile();

// Makes the data module and the login window and waits for the design-time connection, running
// `meanwhile` while the connection opens, before the login window is made; false when the
// connection failed.
bool createScreens();
bool createScreens(const std::function<void()>& meanwhile);

// Destroys every screen made and the data module (the end of a run; tests start afresh after it).
void destroyScreens();

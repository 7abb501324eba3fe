// Program start: the shared data module, the design-time connection and the login window; every
// other screen is made the first time it is needed.
#pragma once

#include <functional>

// Makes the shared data module and starts opening the design-time connection in the background:
// called before the application object is made, the connection opens while Qt starts.
void beginStart();

// Makes the data module (unless beginStart did), opens the design-time connection while it applies the style file's
// style and makes the login window, then shows the login window. Returns false when the program
// has to end (the design-time connection could not be opened: the message has been shown and the
// program terminated).
bool startProgram();

// Applies the style file's style (creating the file with "Windows" when needed).
void applyStyleFromFile();

// Makes the data module and the login window and opens the design-time connection, running
// `meanwhile` while the connection opens, before the login window is made; false when the
// connection failed.
bool createScreens();
bool createScreens(const std::function<void()>& meanwhile);

// Destroys every screen made and the data module (the end of a run; tests start afresh after it).
void destroyScreens();

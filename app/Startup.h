#pragma once
// What the executable reports about where it runs.

namespace app {

// Logs the screen the game sees and the device it plays on, once the screen is known: at once
// for a headless run, after the window opens for a window run.
void LogScreen();

}  // namespace app

#pragma once
// What the executable reports about where it runs, and how it hears the system ask it to stop.

#include <string>

namespace app {

#if FLOORFALL_HAS_WINDOW && !defined(__EMSCRIPTEN__)
// Whether the font texts are drawn with is there and sound; `why` names it when not.
bool FontUsable(std::string& why);
#endif

// Logs the screen the game sees and the device it plays on, once the screen is known: at once
// for a headless run, after the window opens for a window run.
void LogScreen();

// SIGTERM, SIGINT and SIGHUP become the quit a phone gives: the frame loop ends after the frame
// it is in, the game hears that it quits and saves. Installed before the window, so that the
// window's own library leaves them to us.
void InstallQuitSignals();
// The signal that asked the run to stop, 0 while none did.
int QuitSignal();
// The exit status of a run stopped by `signal`: 128 plus its number, as a shell reports it.
int QuitSignalStatus(int signal);

}  // namespace app

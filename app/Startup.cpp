/*
 * Serves the executable around a run: it checks the default font file, logs the screen and device,
 * and remembers a quit signal. The handler only stores the signal's number in a flag; the frame
 * loops poll that flag through QuitSignal and stop between frames.
 */
#include "app/Startup.h"

#include <signal.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#if FLOORFALL_HAS_WINDOW && !defined(__EMSCRIPTEN__)
#include "engine/render/FontAtlas.h"
#endif

namespace app {
namespace {

// A handler may write this type while ordinary code reads it. A later signal replaces the number
// of an earlier one.
volatile sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
    quitSignal = signal;
}

}  // namespace

#if FLOORFALL_HAS_WINDOW && !defined(__EMSCRIPTEN__)
bool FontUsable(std::string& why) {
    std::ifstream in(engine::FontAtlas::kDefaultFont, std::ios::binary);
    if (!in) {
        why = std::string("the font ") + engine::FontAtlas::kDefaultFont;
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    std::string reason;
    if (engine::FontAtlas::CheckFontFile(bytes, reason) >= 0) return true;
    why = std::string("a usable font at ") + engine::FontAtlas::kDefaultFont + " (" + reason + ")";
    return false;
}

#endif

void LogScreen() {
    engine::Log::Info("screen " + std::to_string(engine::Screen::width()) + "x" +
                      std::to_string(engine::Screen::height()) + ", device " +
                      engine::SystemInfo::deviceModel());
}

void InstallQuitSignals() {
    // Zeroed flags keep the handler installed after a signal and leave SA_RESTART off.
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

int QuitSignal() {
    return quitSignal;
}

int QuitSignalStatus(int signal) {
    return 128 + signal;
}

}  // namespace app

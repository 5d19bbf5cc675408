#include "app/Startup.h"

#include <signal.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"

namespace app {
namespace {

volatile sig_atomic_t quitSignal = 0;

extern "C" void OnQuitSignal(int signal) {
    quitSignal = signal;
}

}  // namespace

void LogScreen() {
    engine::Log::Info("screen " + std::to_string(engine::Screen::width()) + "x" +
                      std::to_string(engine::Screen::height()) + ", device " +
                      engine::SystemInfo::deviceModel());
}

void InstallQuitSignals() {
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

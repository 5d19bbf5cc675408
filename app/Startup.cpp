#include "app/Startup.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"

namespace app {

void LogScreen() {
    engine::Log::Info("screen " + std::to_string(engine::Screen::width()) + "x" +
                      std::to_string(engine::Screen::height()) + ", device " +
                      engine::SystemInfo::deviceModel());
}

}  // namespace app

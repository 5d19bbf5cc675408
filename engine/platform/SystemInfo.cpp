/*
 * Keeps one process-wide model string and hands it out by reference, so a later set or reset shows
 * through a reference already taken.
 */
#include "engine/platform/SystemInfo.h"

#include "engine/core/Reset.h"

namespace engine {
namespace {

std::string& Model() {
    static std::string model = "Desktop";
    static ResetHook hook([] { model = "Desktop"; });
    return model;
}

}  // namespace

const std::string& SystemInfo::deviceModel() {
    return Model();
}

void SystemInfo::SetDeviceModel(std::string model) {
    Model() = std::move(model);
}

}  // namespace engine

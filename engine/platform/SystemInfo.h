#pragma once
// Facts about the device: its model name ("iPad8,1", "SM-G991B"), set by the platform layer,
// the command line or a test. A restart of the runtime goes back to the default, "Desktop".
#include <string>

namespace engine {

class SystemInfo {
public:
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string model);
};

}  // namespace engine

#pragma once
// Keeps every saved key bound during a run, so that no key is bound twice.
#include <string_view>

namespace game {

class LocalValueHelper {
public:
    // Takes the key, or throws KeyUsedException if it was taken before in this run.
    static void CheckKey(std::string_view key);
};

}  // namespace game

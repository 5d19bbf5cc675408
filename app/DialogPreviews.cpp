#include "app/DialogPreviews.h"

#include <map>

#include "game/ui/WindowMgr.h"

namespace app {
namespace {

// Windows opened with an argument, each in one state a player meets; add a row per such window.
const std::map<std::string, void (*)()>& Previews() {
    static const std::map<std::string, void (*)()> previews = {};
    return previews;
}

}  // namespace

void OpenForLook(const std::string& name) {
    auto it = Previews().find(name);
    if (it != Previews().end()) {
        it->second();
        return;
    }
    game::WindowMgr::Instance()->OpenWindow(name);
}

}  // namespace app

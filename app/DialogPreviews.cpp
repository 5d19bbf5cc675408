#include "app/DialogPreviews.h"

#include <map>

#include "game/refdata/RefInformation.h"
#include "game/refdata/RewardType.h"
#include "game/screens/BoostWindow.h"
#include "game/screens/InformationWindow.h"
#include "game/screens/NewZombieWindow.h"
#include "game/screens/OfflineWindow.h"
#include "game/ui/WindowMgr.h"

namespace app {
namespace {

// Windows opened with an argument, each in one state a player meets; add a row per such window.
const std::map<std::string, void (*)()>& Previews() {
    static const std::map<std::string, void (*)()> previews = {
        // The first special type of the unlock chain.
        {"NewZombieWindow", [] { game::NewZombieWindow::Open(game::EnumCorpseType::Speed); }},
        // The flying reward's double income (it opens only with a video loaded).
        {"BoostWindow", [] { game::BoostWindow::Instance()->Open(game::RewardType::DoubleGet); }},
        // Two hours away at 50 coins a second.
        {"OfflineWindow", [] { game::OfflineWindow::Instance()->Offer(18000); }},
        // The tip with coins, which shows every button the dialog has.
        {"InformationWindow",
         [] { game::InformationWindow::Instance()->Open(game::RefInformation::GetRef(7)); }},
    };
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

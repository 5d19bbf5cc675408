#include "game/ads/KVSDKBundleBehaviour.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/ads/AdManager.h"
#include "game/ads/AnalyticsMgr.h"
#include "game/ads/SDKBundle.h"

namespace game {

void KVSDKBundleBehaviour::Awake() {
    engine::World::Instance().DontDestroyOnLoad(gameObject());
    const SDKBundleSettings& settings = SDKBundle::SDKSettings();
    engine::Log::Info(std::string("SDKBundle ") + SDKBundle::Version + ", ads " +
                      (settings.adsEnabled ? "enabled" : "disabled"));
    // The launch is counted first, so its first-launch event waits in the queue for the service.
    SDKBundle::CountAppLaunch();
    AnalyticsMgr::Instance()->Init();
    if (settings.adsEnabled) AdManager::Instance()->Init();
}

}  // namespace game

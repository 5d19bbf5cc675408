/*
 * Connects the game to the bundle's settings, the saved counters and the analytics. Settings are
 * loaded once into Slot and read from there, with the device model choosing between the iOS and
 * Android values. Progress calls update the preferences first and then report through
 * AnalyticsMgr, which queues events until its service is ready.
 */
#include "game/ads/SDKBundle.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/platform/Guid.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SystemInfo.h"
#include "game/ads/AnalyticsMgr.h"
#include "game/core/UtilityText.h"

namespace game {
namespace {

using engine::PlayerPrefs;

// The hook empties the slot on a reset, after which SDKSettings loads afresh. References taken
// from the settings earlier are then dangling, so they should not be kept.
std::unique_ptr<SDKBundleSettings>& Slot() {
    static std::unique_ptr<SDKBundleSettings> settings;
    static engine::ResetHook hook([] { settings.reset(); });
    return settings;
}

bool IsIOS() {
    const std::string& model = engine::SystemInfo::deviceModel();
    // rfind with position 0 matches at the start only: "iPhone14,2" counts, "My iPhone" does not.
    return model.rfind("iPhone", 0) == 0 || model.rfind("iPad", 0) == 0 ||
           model.rfind("iPod", 0) == 0;
}

// The result may refer to scratch, so the caller's string has to live as long as the name is used.
const std::string& LevelName(const std::string& level, std::string& scratch) {
    if (!level.empty()) return level;
    scratch = "game";
    return scratch;
}

void Increment(const char* key) {
    PlayerPrefs::SetInt(key, PlayerPrefs::GetInt(key, 0) + 1);
}

}  // namespace

const SDKBundleSettings& SDKBundle::SDKSettings() {
    std::unique_ptr<SDKBundleSettings>& s = Slot();
    // Load returns defaults when the asset is missing or unreadable, so the slot is filled either
    // way and the load is not retried on each call.
    if (!s) s = std::make_unique<SDKBundleSettings>(SDKBundleSettings::Load());
    return *s;
}

bool SDKBundle::IsAdsEnabled() {
    return SDKSettings().adsEnabled;
}

float SDKBundle::GetInterIntervalTime() {
    return SDKSettings().interstitialIntervalTime;
}

const std::string& SDKBundle::GetRewardUnitID() {
    return IsIOS() ? SDKSettings().rewardUnitIdIOS : SDKSettings().rewardUnitIdAndroid;
}

const std::string& SDKBundle::GetInterUnitID() {
    return IsIOS() ? SDKSettings().interUnitIdIOS : SDKSettings().interUnitIdAndroid;
}

const std::string& SDKBundle::GetBannerUnitID() {
    return IsIOS() ? SDKSettings().bannerUnitIdIOS : SDKSettings().bannerUnitIdAndroid;
}

const std::string& SDKBundle::GetGameKey() {
    return IsIOS() ? SDKSettings().gameKeyIOS : SDKSettings().gameKeyAndroid;
}

const std::string& SDKBundle::GetSecretKey() {
    return IsIOS() ? SDKSettings().secretKeyIOS : SDKSettings().secretKeyAndroid;
}

void SDKBundle::OnGameStarted(const std::string& level) {
    OnGameStarted(level, nlohmann::json::object());
}

void SDKBundle::OnGameStarted(const std::string& level, const nlohmann::json& fields) {
    Increment(KEY_GAME_COUNT);
    std::string scratch;
    AnalyticsMgr::Instance()->NewProgressionEvent("start", LevelName(level, scratch), nullptr,
                                                  &fields);
}

void SDKBundle::GameSuccess(const std::string& level) {
    OnGameFinished(true, 0, level, nullptr);
}

void SDKBundle::GameFailed(const std::string& level) {
    OnGameFinished(false, 0, level, nullptr);
}

void SDKBundle::GameFinished(bool levelComplete, float score, const std::string& level) {
    OnGameFinished(levelComplete, score, level, nullptr);
}

void SDKBundle::OnGameFinished(bool levelComplete, float score, const std::string& level,
                               const nlohmann::json* fields) {
    // With no level name the key is removed, so the name of an earlier level does not remain as
    // the last one played.
    if (level.empty())
        PlayerPrefs::DeleteKey(KEY_LEVEL);
    else
        PlayerPrefs::SetString(KEY_LEVEL, level);
    if (levelComplete) Increment(KEY_SUCCESSFUL_GAME_COUNT);
    // A score that is not a number never becomes the high score.
    if (std::isfinite(score) &&
        (!PlayerPrefs::HasKey(KEY_HIGH_SCORE) || score > PlayerPrefs::GetFloat(KEY_HIGH_SCORE)))
        PlayerPrefs::SetFloat(KEY_HIGH_SCORE, score);
    std::string scratch;
    long long whole = 0;
    const long long* scorePtr = nullptr;
    // Converting NaN or infinity to an integer is undefined, so such a score is left out of the
    // report. The fraction is cut off for the analytics only: 12.9 is reported as 12, while the
    // high score keeps 12.9.
    if (std::isfinite(score)) {
        whole = static_cast<long long>(score);
        scorePtr = &whole;
    }
    AnalyticsMgr::Instance()->NewProgressionEvent(levelComplete ? "complete" : "fail",
                                                  LevelName(level, scratch), scorePtr, fields);
}

void SDKBundle::TrackCustomEvent(const std::string& eventName) {
    AnalyticsMgr::Instance()->NewDesignEvent(eventName);
}

bool SDKBundle::TrackCustomEvent(std::initializer_list<std::string> parts) {
    // Five parts pass and six are refused, with nothing sent. The parts "shop", "buy" and "gold"
    // become "shop:buy:gold".
    if (parts.size() > MaxEventParts) {
        engine::Log::Error("[Event Error] " +
                           Utility::Text::Format("More than  {0} events count, please use other "
                                                 "methods!",
                                                 static_cast<int>(MaxEventParts)));
        return false;
    }
    std::string name;
    for (const std::string& p : parts) {
        if (!name.empty()) name += ':';
        name += p;
    }
    AnalyticsMgr::Instance()->NewDesignEvent(name);
    return true;
}

std::string SDKBundle::UserIdentifier() {
    std::string id = PlayerPrefs::GetString(KEY_USER_IDENTIFIER, "");
    if (id.empty()) {
        id = engine::NewGuid();
        // Saved before it is returned, so later calls and sessions give the same user.
        PlayerPrefs::SetString(KEY_USER_IDENTIFIER, id);
    }
    return id;
}

void SDKBundle::CountAppLaunch() {
    const int launches = PlayerPrefs::GetInt(KEY_APP_LAUNCH_COUNT, 0) + 1;
    PlayerPrefs::SetInt(KEY_APP_LAUNCH_COUNT, launches);
    // Only the launch that brings the saved count to 1 is reported; its event also creates the
    // user's GUID if there is none.
    if (launches == 1) AnalyticsMgr::Instance()->NewFirstLaunchEvent(UserIdentifier());
}

}  // namespace game

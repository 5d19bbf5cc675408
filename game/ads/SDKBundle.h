#pragma once
// The SDK bundle seen from the game: its settings, and the game's progress reported to the
// analytics service (a level started, won or lost). Saved counters go straight to the
// preference store.
#include <cstddef>
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "game/ads/SDKBundleSettings.h"

namespace game {

class SDKBundle {
public:
    static constexpr const char* Version = "1.0.3";
    // The most parts a custom event's name is made of.
    static constexpr std::size_t MaxEventParts = 5;

    static constexpr const char* KEY_GAME_COUNT = "KVBundle_GameCount";
    static constexpr const char* KEY_LEVEL = "KVBundle_Level";
    static constexpr const char* KEY_SUCCESSFUL_GAME_COUNT = "KVBundle_SuccessfulGameCount";
    static constexpr const char* KEY_HIGH_SCORE = "KVBundle_HighScore";
    static constexpr const char* KEY_APP_LAUNCH_COUNT = "KVBundle_AppLaunchCount";
    static constexpr const char* KEY_FS_SHOWN_COUNT = "KVBundle_FSShownCount";
    static constexpr const char* KEY_RV_SHOWN_COUNT = "KVBundle_RVShownCount";
    static constexpr const char* KEY_USER_IDENTIFIER = "KV_ANALYTICS_USER_IDENTIFIER";

    // The settings asset, loaded on first use.
    static const SDKBundleSettings& SDKSettings();
    static bool IsAdsEnabled();
    static float GetInterIntervalTime();
    // The unit identifiers of this platform (iOS on an iPhone, iPad or iPod, else Android).
    static const std::string& GetRewardUnitID();
    static const std::string& GetInterUnitID();
    static const std::string& GetBannerUnitID();
    static const std::string& GetGameKey();
    static const std::string& GetSecretKey();

    // A level started: the game count goes up and a progression start is reported.
    static void OnGameStarted(const std::string& level);
    static void OnGameStarted(const std::string& level, const nlohmann::json& fields);
    static void GameSuccess(const std::string& level);
    static void GameFailed(const std::string& level);
    static void GameFinished(bool levelComplete, float score, const std::string& level);
    // A level ended: the saved level, wins and high score, and a progression complete or fail
    // with the score when it is finite. `fields` may be nullptr.
    static void OnGameFinished(bool levelComplete, float score, const std::string& level,
                               const nlohmann::json* fields);

    // A design event of its own name, or of up to MaxEventParts parts joined by ':'.
    static void TrackCustomEvent(const std::string& eventName);
    static bool TrackCustomEvent(std::initializer_list<std::string> parts);

    // The analytics user, a GUID made and saved on first use.
    static std::string UserIdentifier();
    // Once per application launch: the launch count, and the first-launch event on the first.
    static void CountAppLaunch();
};

}  // namespace game

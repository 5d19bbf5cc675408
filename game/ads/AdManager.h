#pragma once
// The game's one door to advertisements. Screens ask it for a rewarded video with a placement
// name and the action that pays the reward:
//
//     if (AdManager::Instance()->IsRewardADReady())
//         AdManager::Instance()->ShowRewardAD("Box", [] { /* pay the box */ });
//
// and natural breaks ask for an interstitial, which it shows only once per interval (and never
// while a video is on screen): AdManager::Instance()->ShowInterstitialAD(). It counts the
// videos watched, remembers whether interstitials were bought off, and reports every step to the
// analytics as design events.
#include <functional>
#include <string>

#include "engine/core/Routine.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class AdManager : public SingletonMonoBehavior<AdManager> {
public:
    static constexpr const char* PLAYER_AD_COUNT = "PLAYER_AD_COUNT";
    static constexpr const char* REMOVE_AD_KEY = "REMOVE_NO_KEY";
    // Between the reward report and the action that pays it.
    static constexpr float delayRewardTime = 0.1f;

    void Init();

    bool IsRewardADReady() const;
    // `done` runs once, 0.1 s after the video was watched to the end, and only then; `failed`
    // runs if the video cannot be shown. With no video loaded neither runs.
    void ShowRewardAD(const std::string& adName, std::function<void()> done,
                      std::function<void()> failed = {});
    bool IsInterstitialADReady() const;
    void ShowInterstitialAD();
    void ResetInterTime();
    bool IsBannerADReady() const;
    void ShowBannerAD();
    void HideBannerAD();
    // Interstitials off for good.
    void RemoveAds();

    int PlayerAdCount() const { return m_playerAdCount; }
    void SetPlayerAdCount(int count);
    bool IsRemoveAD() const { return m_isRemoveAD; }
    void SetIsRemoveAD(bool removed);

    float curInterTime = 0;
    bool isReadyInterTime = false;
    // The placement of the video on screen; empty when none.
    std::string AdName;

    void Update() override;

private:
    void OnInterClose();
    void OnRVRewardUser();
    void OnRVFailedToShow();

    std::function<void()> rewardDoneCallBack;
    std::function<void()> rewardFailedCallBack;
    int m_playerAdCount = 0;
    bool m_isRemoveAD = false;
    bool isInit = false;
};

}  // namespace game

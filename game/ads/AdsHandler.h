#pragma once
// The SDK bundle's ad handler: it owns the network's rewarded ad, interstitial and banner,
// loads each of them, loads again after every use, and retries a failed load after a wait that
// grows with each failure in a row (WaitRequest). What the network reports is raised as plain
// events and counted in the analytics as ad events.
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/ads/WaitRequest.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class AdsHandler : public SingletonMonoBehavior<AdsHandler> {
public:
    void Init();
    bool IsInitSuccess() const { return isInitSuccess; }

    bool IsRewardADReady() const;
    // Shows the loaded video; with none loaded, starts a load instead.
    void ShowRewardAD();
    bool IsInterstitialADReady() const;
    void ShowInterstitialAD();
    // Shows the banner once it is loaded, loading it first if need be.
    void ShowBanner();
    void HideBanner();
    bool IsBannerLoad() const { return isBannerLoad; }
    // Whether a rewarded video is on screen now.
    bool IsRewardShowing() const;

    // The events; subscribing is Add on the event, unsubscribing Remove.
    engine::Event<> OnADInitEvent;
    engine::Event<> OnInterLoadFailEvent, OnInterLoadSucceedEvent, OnInterShownEvent,
        OnInterSucceedShownEvent, OnInterFailedToShowEvent, OnInterCloseEvent;
    engine::Event<> OnRVLoadSucceedEvent, OnRVLoadFailedEvent, OnRVShownEvent, OnRVCloseEvent,
        OnRVRewardUserEvent, OnRVFailedToShowEvent;
    engine::Event<> OnBannerLoadSucceedEvent, OnBannerLoadFailEvent, OnBannerClickEvent,
        OnBannerShownEvent, OnBannerCloseEvent;

    // Loading, one loader per kind.
    void LoadInterAD();
    void LoadRewardAD();
    void LoadBenner();
    bool IsLoading(RequestType type) const;
    bool IsReadyRequest(RequestType type) const;
    void AddRequestDelayTime(RequestType type);
    void AddRequestFailTime(RequestType type);
    void RemoveRequestFailTime(RequestType type);
    const WaitRequest& GetWaitRequest(RequestType type) const {
        return waitRequestList[static_cast<int>(type)];
    }

    const std::string& RewardId() const { return rewardId; }
    const std::string& InterId() const { return interId; }
    const std::string& BannerId() const { return bannerId; }

    void Update() override;

    // The loader's last step: the request itself.
    void RequestLoad(RequestType type);

private:
    void StartLoader(RequestType type);
    engine::RoutineHandle& Loader(RequestType type);
    void ReportAd(const char* action, const char* adType, const std::string& placement);
    void CountShown(const char* key);
    void OnLoadFailed(RequestType type, const std::string& message);

    std::string rewardId, interId, bannerId;
    bool isInitSuccess = false;
    bool isBannerLoad = false;
    bool isWaitShowBanner = false;
    engine::RoutineHandle CoLoadReward, CoLoadInter, CoLoadBanner;
    WaitRequest waitRequestList[3] = {WaitRequest(RequestType::Inter),
                                      WaitRequest(RequestType::Reward),
                                      WaitRequest(RequestType::Banner)};
};

}  // namespace game

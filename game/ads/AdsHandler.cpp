/*
 * Takes interstitials, rewarded videos and banners through loading and showing, driven by the ad
 * network's callbacks and the per-frame Update. Init registers a listener for each kind; the
 * callbacks raise events, report to the analytics and, after a failed load or a finished
 * interstitial or video, start the next load. StartLoader runs a LoadRoutine that waits until the
 * kind's waitTime has run down and then calls RequestLoad. A request and a failure add to that
 * wait, Update lowers it and a successful load clears it. Init has to come first: until
 * isInitSuccess is set, showing and loading do nothing.
 */
#include "game/ads/AdsHandler.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AnalyticsMgr.h"
#include "game/ads/SDKBundle.h"

namespace game {
namespace {

using engine::AdFormat;
using engine::AdNetwork;
using engine::Log;

// The network's reports go to whichever handler is alive when they arrive, so a report after
// the handler is gone lands nowhere instead of on a dead object.
template <class F>
std::function<void()> ToHandler(F f) {
    // f is copied into the returned function, so it can still be called after Init has returned.
    // The lambdas passed in capture nothing and get the handler as an argument, so no pointer to
    // it is stored with the network.
    return [f] {
        if (AdsHandler::HasInstance()) f(*AdsHandler::Instance());
    };
}

template <class F>
std::function<void(const std::string&)> ToHandlerWithMessage(F f) {
    return [f](const std::string& message) {
        if (AdsHandler::HasInstance()) f(*AdsHandler::Instance(), message);
    };
}

// One pending request: it checks the wait every frame, makes the request once and ends. It does
// not follow the load's outcome; after a failure OnLoadFailed starts a new routine.
class LoadRoutine : public engine::Routine {
public:
    LoadRoutine(AdsHandler* handler, RequestType type)
        : Routine(type == RequestType::Inter    ? "CoLoadInter"
                  : type == RequestType::Reward ? "CoLoadReward"
                                                : "CoLoadBanner"),
          handler_(handler),
          type_(type) {}

    engine::Yield Step() override {
        if (!handler_->IsReadyRequest(type_)) return engine::Yield::NextFrame();
        handler_->RequestLoad(type_);
        return engine::Yield::Done();
    }

private:
    AdsHandler* handler_;  // the routine runs on the handler, so it never outlives it
    RequestType type_;
};

}  // namespace

void AdsHandler::Init() {
    // A repeated call would register the three listeners a second time and reset the waits, so it
    // ends here once Init has completed.
    if (isInitSuccess) return;
    engine::World::Instance().DontDestroyOnLoad(gameObject());
    AdNetwork& network = AdNetwork::Current();
    network.Initialize(ToHandler([](AdsHandler& h) {
        Log::Info("【Ads Initialization Complete】");
        h.LoadInterAD();
        h.LoadRewardAD();
    }));
    rewardId = SDKBundle::GetRewardUnitID();
    interId = SDKBundle::GetInterUnitID();
    bannerId = SDKBundle::GetBannerUnitID();

    engine::AdListener inter;
    inter.loaded = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleOnAdLoaded event received】");
        h.RemoveRequestFailTime(RequestType::Inter);
        h.OnInterLoadSucceedEvent.Invoke();
        h.ReportAd("loaded", "interstitial", "ad_Total_Interstitial_Loaded");
    });
    inter.failedToLoad = ToHandlerWithMessage([](AdsHandler& h, const std::string& message) {
        Log::Info("【HandleOnAdFailedToLoad event received with message: " + message);
        h.OnInterLoadFailEvent.Invoke();
        h.OnLoadFailed(RequestType::Inter, message);
    });
    inter.opened = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleOnAdOpened event received】");
        h.CountShown(SDKBundle::KEY_FS_SHOWN_COUNT);
        h.OnInterShownEvent.Invoke();
        // Both events are raised for the same opening, in this order, so a listener added to both
        // runs twice for each interstitial.
        h.OnInterSucceedShownEvent.Invoke();
        h.ReportAd("show", "interstitial", "ad_Total_Interstitial_Showed");
    });
    inter.failedToShow = ToHandlerWithMessage([](AdsHandler& h, const std::string& message) {
        Log::Info("【HandleOnAdFailedToShow event received with message: " + message);
        h.OnInterFailedToShowEvent.Invoke();
        h.ReportAd("failedShow", "interstitial", message);
        // Showing used the ad up: without a new load no interstitial would ever come again.
        h.LoadInterAD();
    });
    inter.closed = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleOnAdClosed event received】");
        h.OnInterCloseEvent.Invoke();
        h.ReportAd("closed", "interstitial", "ad_Total_Interstitial_Closed");
        h.LoadInterAD();
    });
    network.CreateAd(AdFormat::Interstitial, interId, std::move(inter));

    engine::AdListener reward;
    reward.loaded = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleRewardedAdLoaded event received】");
        h.RemoveRequestFailTime(RequestType::Reward);
        h.OnRVLoadSucceedEvent.Invoke();
        h.ReportAd("loaded", "rewarded", "ad_Total_Reward_Loaded");
    });
    reward.failedToLoad = ToHandlerWithMessage([](AdsHandler& h, const std::string& message) {
        Log::Info("【HandleRewardedAdFailedToLoad event received with message: " + message);
        h.OnRVLoadFailedEvent.Invoke();
        h.OnLoadFailed(RequestType::Reward, message);
    });
    reward.opened = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleRewardedAdOpening event received】");
        h.CountShown(SDKBundle::KEY_RV_SHOWN_COUNT);
        h.OnRVShownEvent.Invoke();
        h.ReportAd("show", "rewarded", "ad_Total_Reward_Showed");
    });
    reward.failedToShow = ToHandlerWithMessage([](AdsHandler& h, const std::string& message) {
        Log::Info("【HandleRewardedAdFailedToShow event received with message: " + message);
        h.OnRVFailedToShowEvent.Invoke();
        h.ReportAd("failedShow", "rewarded", message);
        h.LoadRewardAD();
    });
    // Code that pays the player belongs on this event: closing the video raises OnRVCloseEvent,
    // which does not tell whether the reward was earned.
    reward.earnedReward = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleUserEarnedReward event received】");
        h.OnRVRewardUserEvent.Invoke();
        h.ReportAd("rewardReceived", "rewarded", "ad_Total_Reward_Displayed");
    });
    reward.closed = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleRewardedAdClosed event received】");
        h.OnRVCloseEvent.Invoke();
        h.ReportAd("closed", "rewarded", "ad_Total_Reward_Closed");
        h.LoadRewardAD();
    });
    network.CreateAd(AdFormat::Rewarded, rewardId, std::move(reward));

    engine::AdListener banner;
    banner.loaded = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleAdLoaded event received】");
        // ShowBanner goes by this flag, so it must be set before the postponed ShowBanner below.
        // Otherwise that call would find no banner, set isWaitShowBanner again and start another
        // load.
        h.isBannerLoad = true;
        h.RemoveRequestFailTime(RequestType::Banner);
        h.OnBannerLoadSucceedEvent.Invoke();
        h.ReportAd("loaded", "banner", "ad_Total_Banner_Loaded");
        // Carries out a ShowBanner that came before the banner was loaded. HideBanner clears the
        // flag, so a banner hidden while still loading does not appear when the load succeeds.
        if (h.isWaitShowBanner) {
            h.isWaitShowBanner = false;
            h.ShowBanner();
        }
    });
    banner.failedToLoad = ToHandlerWithMessage([](AdsHandler& h, const std::string& message) {
        Log::Info("【HandleFailedToReceiveAd event received with message: " + message);
        h.OnBannerLoadFailEvent.Invoke();
        h.OnLoadFailed(RequestType::Banner, message);
    });
    banner.clicked = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleAdClicked event received】");
        h.OnBannerClickEvent.Invoke();
        h.ReportAd("clicked", "banner", "ad_Total_Banner_User_Clicked");
    });
    banner.closed = ToHandler([](AdsHandler& h) {
        Log::Info("【HandleAdClosed event received】");
        h.OnBannerCloseEvent.Invoke();
        h.ReportAd("closed", "banner", "ad_Total_Banner_Closed");
    });
    network.CreateAd(AdFormat::Banner, bannerId, std::move(banner));

    // The index is the enum's value (Inter 0, Reward 1, Banner 2), and the lookups by type rely on
    // it. A fourth kind would need a larger array and a higher bound here.
    for (int i = 0; i < 3; ++i)
        waitRequestList[i] = WaitRequest(static_cast<RequestType>(i));
    OnADInitEvent.Invoke();
    Log::Info("【Ads Initialized】");
    isInitSuccess = true;
}

bool AdsHandler::IsRewardADReady() const {
    return isInitSuccess && AdNetwork::Current().IsLoaded(AdFormat::Rewarded);
}

void AdsHandler::ShowRewardAD() {
    if (!isInitSuccess) return;
    if (AdNetwork::Current().IsLoaded(AdFormat::Rewarded))
        AdNetwork::Current().Show(AdFormat::Rewarded);
    else
        LoadRewardAD();
}

bool AdsHandler::IsInterstitialADReady() const {
    return isInitSuccess && AdNetwork::Current().IsLoaded(AdFormat::Interstitial);
}

void AdsHandler::ShowInterstitialAD() {
    if (!isInitSuccess) return;
    if (AdNetwork::Current().IsLoaded(AdFormat::Interstitial))
        AdNetwork::Current().Show(AdFormat::Interstitial);
    else
        LoadInterAD();
}

bool AdsHandler::IsRewardShowing() const {
    return isInitSuccess && AdNetwork::Current().IsShowing(AdFormat::Rewarded);
}

void AdsHandler::ShowBanner() {
    if (!isInitSuccess) return;
    if (isBannerLoad) {
        AdNetwork::Current().Show(AdFormat::Banner);
        Log::Info("【bannerAD show");
        OnBannerShownEvent.Invoke();
    } else {
        // Noted before the load starts, so the loaded callback finds it set however soon it comes.
        isWaitShowBanner = true;
        LoadBenner();
    }
}

void AdsHandler::HideBanner() {
    isWaitShowBanner = false;
    if (isInitSuccess) AdNetwork::Current().Hide(AdFormat::Banner);
}

// Gives a reference, because StartLoader and RequestLoad write the handle through it.
engine::RoutineHandle& AdsHandler::Loader(RequestType type) {
    switch (type) {
        case RequestType::Inter:
            return CoLoadInter;
        case RequestType::Reward:
            return CoLoadReward;
        case RequestType::Banner:
            break;
    }
    return CoLoadBanner;
}

bool AdsHandler::IsLoading(RequestType type) const {
    // The const_cast only makes Loader usable here; the handle is copied and nothing is written.
    // An empty handle means no loader, and asking the routines as well covers one that stopped
    // without emptying its handle.
    const engine::RoutineHandle h = const_cast<AdsHandler*>(this)->Loader(type);
    return h && engine::World::Instance().routines().IsRunning(h);
}

void AdsHandler::StartLoader(RequestType type) {
    // Keeps one waiting loader per kind, so repeated calls during a wait lead to a single request.
    // Once that request is out its loader is over, and a further call starts a new one, which
    // waits out the time RequestLoad added.
    if (!isInitSuccess || IsLoading(type)) return;
    Loader(type) = {};
    // With waitTime at 0 the first step makes the request and RequestLoad empties the handle. With
    // waitTime at 0.5 the step yields instead, and the handle stored below makes IsLoading true
    // until the wait is over.
    const engine::RoutineHandle h = StartCoroutine(std::make_unique<LoadRoutine>(this, type));
    // A loader whose first step already asked has ended; its handle must not read as running.
    Loader(type) = engine::World::Instance().routines().IsRunning(h) ? h : engine::RoutineHandle{};
}

void AdsHandler::LoadInterAD() {
    StartLoader(RequestType::Inter);
}

void AdsHandler::LoadRewardAD() {
    StartLoader(RequestType::Reward);
}

void AdsHandler::LoadBenner() {
    StartLoader(RequestType::Banner);
}

// The wait is not checked here, so a direct call skips the spacing between requests that
// LoadRoutine keeps.
void AdsHandler::RequestLoad(RequestType type) {
    AdNetwork& network = AdNetwork::Current();
    switch (type) {
        case RequestType::Inter:
            network.Load(AdFormat::Interstitial);
            ReportAd("request", "interstitial", "ad_Total_Interstitial_Request");
            // Holds back the next request of this kind while the answer is still due. A successful
            // load sets the wait to 0 again, dropping this delay together with those of earlier
            // failures.
            AddRequestDelayTime(type);
            Log::Info("【RequestInterAD");
            break;
        case RequestType::Reward:
            network.Load(AdFormat::Rewarded);
            ReportAd("request", "rewarded", "ad_Total_Reward_Request");
            AddRequestDelayTime(type);
            Log::Info("【RequestRewardAD】");
            break;
        case RequestType::Banner:
            network.Load(AdFormat::Banner);
            ReportAd("request", "banner", "ad_Total_Banner_Request");
            AddRequestDelayTime(type);
            Log::Info("【RequestBannerAD");
            break;
    }
    // The routine has done its work and ends with this step, so its handle is given up.
    Loader(type) = {};
}

void AdsHandler::OnLoadFailed(RequestType type, const std::string& /*message*/) {
    // The wait grows before the loader looks at it, so even a load that took longer than the
    // request's own second waits out its failure.
    AddRequestFailTime(type);
    StartLoader(type);
}

bool AdsHandler::IsReadyRequest(RequestType type) const {
    // Update takes off whole frames, so a wait usually ends a little below zero: 0.01 less a frame
    // of 0.016 leaves -0.006. A test for exactly 0 would miss that.
    return GetWaitRequest(type).waitTime <= 0;
}

void AdsHandler::AddRequestDelayTime(RequestType type) {
    waitRequestList[static_cast<int>(type)].waitTime += WaitRequest::DELAY_TIME;
}

void AdsHandler::AddRequestFailTime(RequestType type) {
    WaitRequest& w = waitRequestList[static_cast<int>(type)];
    // The delay is taken before the count goes up, so the first failure in a row is charged with a
    // count of 0. It is added to what is left of the wait: 0.4 seconds left and a delay of 2 make
    // 2.4.
    w.waitTime += w.NextFailDelay();
    // The count only feeds the doubling, which is capped long before an int could overflow.
    if (w.RequestCount() < 1000) w.SetRequestCount(w.RequestCount() + 1);
}

void AdsHandler::RemoveRequestFailTime(RequestType type) {
    WaitRequest& w = waitRequestList[static_cast<int>(type)];
    w.waitTime = 0;
    w.SetRequestCount(0);
}

void AdsHandler::Update() {
    if (!isInitSuccess) return;
    // Unscaled: a dialog that stops the game must not stop its video button from getting an ad.
    const float dt = engine::Time::unscaledDeltaTime();
    for (WaitRequest& w : waitRequestList)
        if (w.waitTime > 0) w.waitTime -= dt;
}

// The placement becomes the event's name; for a failed showing that is the network's message. No
// check for a running service is needed, as AnalyticsMgr queues what comes too early.
void AdsHandler::ReportAd(const char* action, const char* adType, const std::string& placement) {
    AnalyticsMgr::Instance()->NewAdEvent(action, adType, placement, AdNetwork::Current().Name());
}

// A key not saved yet reads as 0, so the first showing stores 1. The total lives in the
// preferences and so carries on from one session to the next.
void AdsHandler::CountShown(const char* key) {
    engine::PlayerPrefs::SetInt(key, engine::PlayerPrefs::GetInt(key, 0) + 1);
}

}  // namespace game

/*
 * Stands between the game and AdsHandler: requests go down to the handler, and its close, reward
 * and failure events come back to the methods subscribed in Init. Init must therefore run before
 * ads are asked for. A rewarded video's two callbacks wait in members until the handler reports,
 * and a reward is then paid through a short routine. Interstitials are held back by a clock that
 * Update advances and that showing or closing an ad restarts.
 */
#include "game/ads/AdManager.h"

#include <memory>

#include "engine/core/Handler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/ads/AdsHandler.h"
#include "game/ads/AnalyticsMgr.h"
#include "game/ads/SDKBundle.h"
#include "game/core/UtilityText.h"

namespace game {
namespace {

void Design(const std::string& name) {
    AnalyticsMgr::Instance()->NewDesignEvent(name);
}

// Pays a watched video a moment after the report, so that the network's screen is gone first.
class DelayRewardRoutine : public engine::Routine {
public:
    DelayRewardRoutine(AdManager* manager, std::function<void()> done)
        : Routine("delayRewardTime"), manager_(manager), done_(std::move(done)) {}

    engine::Yield Step() override {
        // The first step only asks for the wait, in real time so that game time scaling does not
        // stretch it; the second step pays.
        if (step_++ == 0) return engine::Yield::RealtimeSeconds(AdManager::delayRewardTime);
        // The action is moved out before it is called, so the routine no longer holds it while it
        // runs.
        std::function<void()> done = std::move(done_);
        done_ = nullptr;
        if (done) done();
        // The interval starts over after a reward, so an interstitial does not follow directly on
        // a video.
        manager_->ResetInterTime();
        return engine::Yield::Done();
    }

private:
    AdManager* manager_;  // the routine runs on the manager
    std::function<void()> done_;
    int step_ = 0;
};

}  // namespace

void AdManager::Init() {
    // A second call would subscribe the handlers again and count each reward twice.
    if (isInit) return;
    isInit = true;
    engine::World::Instance().DontDestroyOnLoad(gameObject());
    m_playerAdCount = engine::PlayerPrefs::GetInt(PLAYER_AD_COUNT, 0);
    // Starting at the full interval lets the next Update pass the threshold and set the ready
    // flag, unless ads are removed.
    curInterTime = SDKBundle::GetInterIntervalTime();  // the first interstitial may come at once
    // Only a stored 1 means removed; the default -1 covers a player with no saved value.
    m_isRemoveAD = engine::PlayerPrefs::GetInt(REMOVE_AD_KEY, -1) == 1;
    AdsHandler* handler = AdsHandler::Instance();
    handler->OnInterCloseEvent.Add(engine::MakeHandler(this, &AdManager::OnInterClose));
    handler->OnRVRewardUserEvent.Add(engine::MakeHandler(this, &AdManager::OnRVRewardUser));
    handler->OnRVFailedToShowEvent.Add(engine::MakeHandler(this, &AdManager::OnRVFailedToShow));
    // Runs after the subscriptions, so events raised during the handler's start are not missed.
    handler->Init();
}

void AdManager::Update() {
    // Once an interstitial is ready the clock stands still until an ad resets it, and with ads
    // removed it does not run.
    if (m_isRemoveAD || isReadyInterTime) return;
    curInterTime += engine::Time::deltaTime();
    if (curInterTime >= SDKBundle::GetInterIntervalTime()) {
        curInterTime = 0;
        isReadyInterTime = true;
    }
}

bool AdManager::IsRewardADReady() const {
    return AdsHandler::Instance()->IsRewardADReady();
}

void AdManager::ShowRewardAD(const std::string& adName, std::function<void()> done,
                             std::function<void()> failed) {
    // The click is reported before the readiness check, so requests that find no video are counted
    // too.
    Design("ad_" + adName + "_Reward_Click");
    Design("ad_Reward_Click");
    if (IsRewardADReady()) {
        // The name and callbacks are stored before the show call, so they are in place even if the
        // handler reports during it.
        AdName = adName;
        rewardDoneCallBack = std::move(done);
        rewardFailedCallBack = std::move(failed);
        Design("ad_" + adName + "_Reward_Showed");
        AdsHandler::Instance()->ShowRewardAD();
    } else {
        Design("ad_Reward_Not_Load");
        Design("ad_" + adName + "_Reward_Not_Load");
    }
}

bool AdManager::IsInterstitialADReady() const {
    return AdsHandler::Instance()->IsInterstitialADReady();
}

void AdManager::ShowInterstitialAD() {
    if (IsRemoveAD() || !isReadyInterTime) {
        engine::Log::Info(Utility::Text::Format("【Skip Inter! IsRemoveAD_{0}:InterTime_{1}",
                                                IsRemoveAD(), isReadyInterTime));
        return;
    }
    // One full-screen ad at a time: a break that comes while a video plays lets it play.
    if (AdsHandler::Instance()->IsRewardShowing()) {
        engine::Log::Info("【Skip Inter! A reward video is on screen");
        return;
    }
    if (!IsInterstitialADReady()) {
        Design("ad_Interstitial_Not_Load");
        return;
    }
    AdsHandler::Instance()->ShowInterstitialAD();
    // Restarting here blocks a second request right away; OnInterClose restarts again, so the
    // interval is measured from the close.
    curInterTime = 0;
    isReadyInterTime = false;
}

void AdManager::ResetInterTime() {
    curInterTime = 0;
    isReadyInterTime = false;
}

bool AdManager::IsBannerADReady() const {
    return AdsHandler::Instance()->IsBannerLoad();
}

void AdManager::ShowBannerAD() {
    AdsHandler::Instance()->ShowBanner();
}

void AdManager::HideBannerAD() {
    AdsHandler::Instance()->HideBanner();
}

void AdManager::RemoveAds() {
    SetIsRemoveAD(true);
    engine::Log::Info("【Remove Inter AD Success!");
}

void AdManager::SetPlayerAdCount(int count) {
    m_playerAdCount = count;
    engine::PlayerPrefs::SetInt(PLAYER_AD_COUNT, count);
}

// Saves the choice as 1 or -1, the form Init reads back.
void AdManager::SetIsRemoveAD(bool removed) {
    m_isRemoveAD = removed;
    engine::PlayerPrefs::SetInt(REMOVE_AD_KEY, removed ? 1 : -1);
}

void AdManager::OnInterClose() {
    curInterTime = 0;
    isReadyInterTime = false;
}

void AdManager::OnRVRewardUser() {
    const int count = PlayerAdCount() + 1;
    SetPlayerAdCount(count);
    // Only these milestones get their own event: a stored count of 4 becomes 5 and sends
    // "ad_Reward_Count_5", while 6 sends none.
    if (count == 1 || count == 5 || count == 10)
        Design(Utility::Text::Format("ad_Reward_Count_{0}", count));
    Design("ad_" + AdName + "_Reward_Done");
    // Cleared only after the event above has used the name.
    AdName.clear();
    // The action is taken now, so it belongs to this video whatever is asked for next, and a
    // second report of the same video finds nothing left to pay.
    std::function<void()> done = std::move(rewardDoneCallBack);
    rewardDoneCallBack = nullptr;
    rewardFailedCallBack = nullptr;
    StartCoroutine(std::make_unique<DelayRewardRoutine>(this, std::move(done)));
}

void AdManager::OnRVFailedToShow() {
    Design("ad_" + AdName + "_Reward_Showed_Failed");
    // Moved out, and both members cleared, before the call, so `failed` may ask for another video
    // without its new callbacks being wiped.
    std::function<void()> failed = std::move(rewardFailedCallBack);
    rewardFailedCallBack = nullptr;
    rewardDoneCallBack = nullptr;
    if (failed) failed();
}

}  // namespace game

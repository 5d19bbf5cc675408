// The ad facade over the local network: interstitial pacing, rewarded videos that pay exactly
// once and only when watched, the design events on the way, load retries with their growing
// wait, and the saved counters across a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "game/ads/WaitRequest.h"
#include "tests/game/ads/AdsTestSupport.h"

namespace {

using engine::AdFormat;
using engine::LogCapture;
using game::RequestType;
using Strings = std::vector<std::string>;

// RecordingAnalytics keeps one list for all events: design events under their bare name, the
// others as "kind name". "ad ad_Total_Reward_Showed" therefore has a space after "ad" and is left
// out by Designs(), while "ad_Box_Reward_Click" is kept.
class AdManagerTest : public ads_test::AdsTest {
protected:
    // The design events (the ones named "ad_..."), in order.
    Strings Designs() const {
        Strings out;
        // Searching backwards from position 0 can match only at the start of the string, so this
        // is a prefix test.
        for (const std::string& e : analytics.events)
            if (e.rfind("ad_", 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(AdManagerTest, TheFirstInterstitialComesAtOnceAndTheNextOnlyAfterTheInterval) {
    BootWithAds();
    Ads()->ShowInterstitialAD();
    Seconds(0.1f);
    EXPECT_EQ(Net().FullScreenShowing(), AdFormat::Interstitial);
    // Tune sets interstitialCloseDelay to 1 s. With the 0.1 s already run, the press comes after
    // that delay.
    Seconds(1.0f);
    Net().PressClose();
    Seconds(0.1f);
    EXPECT_FALSE(Net().FullScreenShowing());

    // Counted from the close: 60 s in the shipped settings.
    LogCapture log;
    // 30.1 s have passed since the close, half of the 60 s interval, so the request must be
    // skipped and the log must name the interval as the reason.
    Seconds(30);
    Ads()->ShowInterstitialAD();
    EXPECT_TRUE(log.Contains("【Skip Inter! IsRemoveAD_False:InterTime_False"));
    EXPECT_FALSE(Net().FullScreenShowing());
    // The total is now 30.1 + 30.2 = 60.3 s, just past the interval. A wait counted from the
    // skipped request instead of from the close would still refuse here.
    Seconds(30.2f);
    Ads()->ShowInterstitialAD();
    Seconds(0.1f);
    EXPECT_EQ(Net().FullScreenShowing(), AdFormat::Interstitial);
    // Nothing cleared the recorder, so the two events are the two pages shown; the skipped request
    // in between adds none.
    EXPECT_EQ(analytics.Count("ad ad_Total_Interstitial_Showed"), 2);
}

TEST_F(AdManagerTest, AWatchedVideoReportsItsStepsPaysAndRestartsTheInterstitialInterval) {
    BootWithAds();
    // The events of the boot are dropped so that the exact list compared below starts with the
    // request.
    analytics.events.clear();
    int paid = 0;
    Ads()->ShowRewardAD("Box", [&paid] { ++paid; });
    EXPECT_EQ(Ads()->AdName, "Box");
    // The video lasts 2 s and does not close itself under Tune, so at 2.1 s it has been watched
    // but stays up. The payment waits for the close, not for the end of the video.
    Seconds(2.1f);
    EXPECT_EQ(paid, 0) << "the video is still on screen";
    Net().PressClose();
    Seconds(0.3f);
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(Ads()->AdName, "");
    // The comparison is of the whole list, so order, duplicates and extra design events all
    // matter. The count event ends in 1 because this is the first video of a fresh save.
    EXPECT_EQ(Designs(), (Strings{"ad_Box_Reward_Click", "ad_Reward_Click", "ad_Box_Reward_Showed",
                                  "ad_Reward_Count_1", "ad_Box_Reward_Done"}));
    for (const char* e : {"ad ad_Total_Reward_Showed", "ad ad_Total_Reward_Displayed",
                          "ad ad_Total_Reward_Closed", "ad ad_Total_Reward_Request"})
        EXPECT_EQ(analytics.Count(e), 1) << e;

    // No interstitial has been shown in this test, and the first one would normally come at once.
    // The skip can therefore only come from the interval that the video restarted.
    LogCapture log;
    Ads()->ShowInterstitialAD();
    EXPECT_TRUE(log.Contains("【Skip Inter! IsRemoveAD_False:InterTime_False"));
    EXPECT_FALSE(Net().FullScreenShowing());
}

TEST_F(AdManagerTest, TheVideoCountIsReportedAtOneFiveAndTenOnly) {
    BootWithAds();
    struct Case {
        int before;
        bool reported;
    };
    // The number checked is the one after the video: 0, 4 and 9 become 1, 5 and 10 and are
    // reported, while 1 and 10 become 2 and 11 and are not.
    for (const Case& c :
         {Case{0, true}, Case{1, false}, Case{4, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.before);
        Ads()->SetPlayerAdCount(c.before);
        analytics.events.clear();
        int paid = 0;
        WatchVideo("FreeUpgrade", &paid);
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(Ads()->PlayerAdCount(), c.before + 1);
        // Counting by prefix first catches an event with a wrong number; the exact name is checked
        // after it.
        int counts = 0;
        for (const std::string& e : analytics.events)
            counts += e.rfind("ad_Reward_Count_", 0) == 0;
        EXPECT_EQ(counts, c.reported ? 1 : 0);
        if (c.reported) {
            EXPECT_EQ(analytics.Count("ad_Reward_Count_" + std::to_string(c.before + 1)), 1);
        }
        // WatchVideo asserts that a video is ready, so without this wait the next round could fail
        // before it shows anything.
        Seconds(1.0f);  // the next video loads
    }
}

TEST_F(AdManagerTest, AVideoPaysExactlyOnceWhenWatchedAndNeverOtherwise) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing: the helpers they
        // call are static members of the fixtures.
        void (*run)(ads_test::AdsTest&);
        int paid;
        int failed;
    };
    const Case cases[] = {
        {"the reward and the close in one frame",
         [](ads_test::AdsTest&) {
             // No press is sent in this case; the video ends and closes by itself after 1 s,
             // within the 1.5 s run. BootWithAds sets closesItself back to false for the next
             // case.
             Net().settings().closesItself = true;
             Net().settings().headlessVideoSeconds = 1;
             Seconds(1.5f);
         },
         1, 0},
        {"the game frozen from the start to the end",
         [](ads_test::AdsTest&) {
             // It stays frozen: the payment must not wait for the game to run again.
             engine::Time::SetTimeScale(0);
             // The scale stays 0 through the 3 s run after the case as well, so the payment is
             // checked with game time still stopped. The loop sets it back to 1 before the next
             // case.
             Seconds(2.1f);
             Net().PressClose();
         },
         1, 0},
        {"the application paused and back between the reward and the close",
         [](ads_test::AdsTest&) {
             // At 2.05 s the 2 s video has just been watched but not closed, so the pause falls in
             // the gap where the reward is earned and not yet paid.
             Seconds(2.05f);
             engine::App::Pause(true);
             Seconds(0.5f);
             engine::App::Pause(false);
             Net().PressClose();
         },
         1, 0},
        {"closed early",
         [](ads_test::AdsTest&) {
             // Half of the 2 s video is watched. Closing early is not a failure to show, so
             // neither the done action nor the failed action runs.
             Seconds(1.0f);
             Net().PressClose();
         },
         0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(1);
        Restart();
        // The assignment replaces the contents in place. The service installed in SetUp is the
        // address of this member, so it stays valid and simply starts empty.
        analytics = ads_test::RecordingAnalytics{};
        BootWithAds();
        const int countBefore = Ads()->PlayerAdCount();  // saved: it grows over the restarts
        int paid = 0, failed = 0;
        Ads()->ShowRewardAD(
            "Offline", [&paid] { ++paid; }, [&failed] { ++failed; });
        c.run(*this);
        // The extra time would expose a second payment that arrives late, after the one expected.
        Seconds(3.0f);
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(analytics.Count("ad_Offline_Reward_Done"), c.paid);
        EXPECT_EQ(Ads()->PlayerAdCount(), countBefore + c.paid);
    }

    // A video the network cannot show runs the failed action alone.
    Net().settings().mode = engine::AdFillMode::Flaky;
    // A fill rate of 1 lets the load succeed, so the ready check passes, while a show failure rate
    // of 1 makes the show itself fail. That separates this path from having no video loaded.
    Net().settings().flakyFillRate = 1;
    Net().settings().flakyShowFailureRate = 1;
    Seconds(1.0f);
    ASSERT_TRUE(Ads()->IsRewardADReady());
    int paid = 0, failed = 0;
    Ads()->ShowRewardAD(
        "Offline", [&paid] { ++paid; }, [&failed] { ++failed; });
    Seconds(3.0f);
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(analytics.Count("ad_Offline_Reward_Showed_Failed"), 1);
}

TEST_F(AdManagerTest, WithNothingLoadedAVideoRequestOnlyReportsAndDoneNeverRuns) {
    BootWithAds(engine::AdFillMode::Never);
    EXPECT_FALSE(Ads()->IsRewardADReady());
    // With Never, BootWithAds skips its ready checks. Clearing here leaves just the events caused
    // by the request below.
    analytics.events.clear();
    int paid = 0;
    Ads()->ShowRewardAD("UnlockSpecial", [&paid] { ++paid; });
    Seconds(5);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(Net().FullScreenShowing());
    // The click events are sent before the load is checked, and no Showed event follows them.
    EXPECT_EQ(Designs(), (Strings{"ad_UnlockSpecial_Reward_Click", "ad_Reward_Click",
                                  "ad_Reward_Not_Load", "ad_UnlockSpecial_Reward_Not_Load"}));

    Ads()->ShowInterstitialAD();  // allowed at once, but nothing to show
    EXPECT_EQ(analytics.Count("ad_Interstitial_Not_Load"), 1);
}

TEST_F(AdManagerTest, OnAPhoneScreenTheVideoTakesEveryTapAndItsCloseButtonPays) {
    engine::UiScreen::SetSize({540, 960});
    BootWithAds();
    // A dialog's button on the game's topmost canvas, under the whole screen.
    engine::GameObject* dialog = engine::World::Instance().CreateGameObject("Dialog");
    dialog->AddComponent<engine::Canvas>()->sortingOrder = 30;
    engine::GameObject* under =
        engine::World::Instance().CreateGameObject("btnVideo", dialog->transform());
    engine::RectTransform* rt = engine::RectTransform::Ensure(under);
    // Anchors at opposite corners stretch the button with its canvas, so the tap at (270, 480),
    // the middle of the 540 x 960 screen, lands on it.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    under->AddComponent<engine::Image>();
    int gameTaps = 0;
    auto* gameButton = under->AddComponent<engine::Button>();
    gameButton->onClick.Add(
        engine::Handler<>(engine::HandlerId::Tagged(this, 1), [&gameTaps] { ++gameTaps; }));
    engine::EventSystem& events = engine::EventSystem::current();
    events.ClickAt({270, 480});
    Frames(1);
    // This proves that the button receives the tap without an ad. Otherwise an unchanged count
    // later would say nothing about the overlay.
    ASSERT_EQ(gameTaps, 1);

    int paid = 0;
    Ads()->ShowRewardAD("Box", [&paid] { ++paid; });
    Frames(1);
    engine::Vector2 close;
    // The cast to a reference throws if the network's overlay is of another type, so the test
    // stops there instead of reading a null pointer.
    ASSERT_TRUE(engine::RectTransform::Ensure(
                    dynamic_cast<engine::AdOverlay&>(*Net().overlay()).closeButton()->gameObject())
                    ->GetScreenCenter(close));
    EXPECT_GT(close.x, 400);  // the top right corner of a 540 x 960 screen
    EXPECT_GT(close.y, 850);
    events.ClickAt({270, 480});
    Seconds(2.1f);
    EXPECT_EQ(gameTaps, 1) << "the page over the game takes the tap";
    // The close goes through the event system at a screen position, the way a player's tap does,
    // rather than through PressClose. By now the 2 s video is over.
    events.ClickAt(close);
    Seconds(0.3f);
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(Net().FullScreenShowing());
}

TEST_F(AdManagerTest, TheBannerLoadsWhenFirstAskedForAndShowsOnceLoaded) {
    BootWithAds();
    EXPECT_FALSE(Ads()->IsBannerADReady()) << "nothing loads the banner before it is wanted";
    EXPECT_EQ(analytics.Count("ad ad_Total_Banner_Request"), 0);
    LogCapture log;
    // The call starts the load and the wish to show is kept: the banner is not up yet on return,
    // but appears within 0.1 s without a second call.
    Ads()->ShowBannerAD();
    EXPECT_FALSE(Net().IsShowing(AdFormat::Banner));
    Seconds(0.1f);
    EXPECT_TRUE(Ads()->IsBannerADReady());
    EXPECT_TRUE(Net().IsShowing(AdFormat::Banner));
    EXPECT_TRUE(log.Contains("【RequestBannerAD"));
    EXPECT_TRUE(log.Contains("【bannerAD show"));
    EXPECT_EQ(analytics.Count("ad ad_Total_Banner_Loaded"), 1);
    // Hiding takes the banner off the screen but keeps it loaded, so it is still ready afterwards.
    Ads()->HideBannerAD();
    EXPECT_FALSE(Net().IsShowing(AdFormat::Banner));
    EXPECT_TRUE(Ads()->IsBannerADReady());
}

TEST_F(AdManagerTest, NoInterstitialWhileAVideoIsOnScreen) {
    BootWithAds();
    // The interval must be ready beforehand, or the skip below could be blamed on it instead of on
    // the video.
    ASSERT_TRUE(Ads()->isReadyInterTime);
    int paid = 0;
    Ads()->ShowRewardAD("DoubleGet", [&paid] { ++paid; });
    Seconds(0.5f);
    LogCapture log;
    Ads()->ShowInterstitialAD();
    Seconds(0.1f);
    EXPECT_TRUE(log.Contains("【Skip Inter! A reward video is on screen"));
    EXPECT_EQ(Net().FullScreenShowing(), AdFormat::Rewarded);
    EXPECT_TRUE(Ads()->IsInterstitialADReady()) << "the interstitial is kept for later";
}

TEST_F(AdManagerTest, FailedLoadsWaitZeroOneTwoFourEightSecondsPlusOnePerRequest) {
    Boot();
    Tune(engine::AdFillMode::Never);
    LogCapture log;
    std::vector<float> requests;
    // At most 40 s of frames at 60 per second. The six gaps add up to 1 + 2 + 3 + 5 + 9 + 17 = 37
    // s, so seven requests fit and a stuck retry still ends the loop.
    for (int frame = 0; frame < 40 * 60 && requests.size() < 7; ++frame) {
        Frames(1);
        if (log.Count("【RequestRewardAD】") > static_cast<int>(requests.size()))
            requests.push_back(engine::Time::unscaledTime());
    }
    ASSERT_EQ(requests.size(), 7u);
    // Each gap is the failure wait of 0, 1, 2, 4, 8 or 16 s plus one second for the request
    // itself. The tolerance is two and a half frames, since times are sampled once a frame.
    const float expected[] = {1, 2, 3, 5, 9, 17};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(requests[i + 1] - requests[i], expected[i], 2.5f / 60) << "gap " << i;
    EXPECT_TRUE(
        log.Contains("【HandleRewardedAdFailedToLoad event received with message: No fill"));
    EXPECT_TRUE(log.Contains("【HandleOnAdFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(Ads()->IsRewardADReady());

    // A load that succeeds clears the wait and the count.
    Net().settings().mode = engine::AdFillMode::Always;
    // The next wait would be 32 + 1 = 33 s after the seventh request, so 40 s is enough for the
    // pending retry to run and succeed.
    Seconds(40);
    EXPECT_TRUE(Ads()->IsRewardADReady());
    EXPECT_EQ(Handler()->GetWaitRequest(RequestType::Reward).RequestCount(), 0);
}

TEST(WaitRequest, TheFailureWaitDoublesFromTheSecondFailureUpToItsCap) {
    struct Case {
        int count;
        float delay;
    };
    // From 1 on the wait is 2 to the power count - 1: 5 gives 16 and 7 gives 64. Count 8 would
    // give 128 and is held at 64, and 1000 shows that a large count does not overflow.
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 8}, Case{5, 16},
                          Case{7, 64}, Case{8, 64}, Case{1000, 64}}) {
        game::WaitRequest w(RequestType::Banner);
        w.SetRequestCount(c.count);
        EXPECT_EQ(w.NextFailDelay(), c.delay) << c.count;
    }
}

TEST_F(AdManagerTest, CountersAndSwitchesAreSavedAcrossARestart) {
    BootWithAds();
    int paid = 0;
    WatchVideo("Box", &paid);
    Ads()->ShowInterstitialAD();  // skipped: the video restarted the interval
    Ads()->RemoveAds();
    const std::string user = engine::PlayerPrefs::GetString("KV_ANALYTICS_USER_IDENTIFIER");
    EXPECT_EQ(user.size(), 36u);
    EXPECT_EQ(analytics.Count("first_launch first_launch"), 1);

    // Emptied before the second boot, so that the zero first_launch events below speak of that
    // boot alone.
    analytics = ads_test::RecordingAnalytics{};
    QuitAndBoot();
    // These values are read from the save, with their type in front. Two boots give a launch count
    // of 2, and one watched video gives 1 for both video counters.
    EXPECT_EQ(FileValue("PLAYER_AD_COUNT"), "int:1");
    EXPECT_EQ(FileValue("REMOVE_NO_KEY"), "int:1");
    EXPECT_EQ(FileValue("KVBundle_AppLaunchCount"), "int:2");
    EXPECT_EQ(FileValue("KVBundle_RVShownCount"), "int:1");
    EXPECT_EQ(FileValue("KV_ANALYTICS_USER_IDENTIFIER"), "string:" + user);
    EXPECT_EQ(Ads()->PlayerAdCount(), 1);
    EXPECT_TRUE(Ads()->IsRemoveAD());
    EXPECT_EQ(analytics.Count("first_launch first_launch"), 0);

    // The second boot did not go through BootWithAds, so the network is tuned here and given time
    // to load before the interstitial is asked for.
    Tune(engine::AdFillMode::Always);
    Seconds(0.5f);
    LogCapture log;
    Ads()->ShowInterstitialAD();
    EXPECT_TRUE(log.Contains("【Skip Inter! IsRemoveAD_True:InterTime_False"));
    EXPECT_FALSE(Net().FullScreenShowing());
}

}  // namespace

// The local ad network as a game sees it: loads answered from the frame loop after their delay,
// fill and show failures by mode, videos that pay only when watched to the end, interstitials
// that cannot be closed at once, all in unscaled time, and the screens it draws for them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ads/AdOverlay.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/RuntimeFixture.h"

namespace {

using engine::AdFormat;
using engine::AdListener;
using engine::LocalAdNetwork;
using Strings = std::vector<std::string>;

// Drives the local ad network by stepping frames and compares what its callbacks push into one
// list of strings. A test that shows ads calls Start first, which initializes the network,
// shortens its timings and creates the three ads, and only then changes settings of its own. After
// that it loads, shows and closes ads, stepping a frame before it reads the list, because reports
// come from the frame loop and not from inside the call. Frame counts in the tests stand for time
// at 60 frames a second.
class LocalAdNetworkTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Kept so that TearDown can put it back; later tests would otherwise look for resources in
        // this test's temp folder.
        previousRoot = engine::Resources::Root();
        engine::Resources::SetRoot(tempDir);  // no settings file: the defaults
    }
    void TearDown() override {
        // One test freezes the game with a scale of 0, so the normal scale is restored here, even
        // if that test stopped early.
        engine::Time::SetTimeScale(1);
        RuntimeFixture::TearDown();
        engine::Resources::SetRoot(previousRoot);
    }

    LocalAdNetwork& Net() { return LocalAdNetwork::Instance(); }

    // Creates all three ads, reporting into `reports` as "format:report".
    void CreateAll() {
        for (AdFormat f : {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner}) {
            const std::string n = engine::AdFormatName(f);
            AdListener l;
            // The name is captured by value because n ends with this pass of the loop, while the
            // callbacks run frames later. They reach the list through the fixture, which has to
            // outlive them.
            l.loaded = [this, n] { reports.push_back(n + ":loaded"); };
            l.failedToLoad = [this, n](const std::string& m) {
                reports.push_back(n + ":failedToLoad " + m);
            };
            l.opened = [this, n] { reports.push_back(n + ":opened"); };
            l.failedToShow = [this, n](const std::string& m) {
                reports.push_back(n + ":failedToShow " + m);
            };
            l.earnedReward = [this, n] { reports.push_back(n + ":earnedReward"); };
            l.clicked = [this, n] { reports.push_back(n + ":clicked"); };
            l.closed = [this, n] { reports.push_back(n + ":closed"); };
            Net().CreateAd(f, "unit-" + n, l);
        }
    }

    // Started, with instant loads, a 3 s video and a 2 s interstitial wait.
    void Start(engine::AdFillMode mode = engine::AdFillMode::Always) {
        bool complete = false;
        // The callback refers to a local flag, so it has to run before Start returns. The 30
        // frames below give it half a second, and the check before them shows that it does not run
        // inside the call.
        Net().Initialize([&complete] { complete = true; });
        Net().settings().mode = mode;
        Net().settings().loadDelay = 0;
        Net().settings().videoSeconds = 3;
        Net().settings().interstitialCloseDelay = 2;
        EXPECT_FALSE(complete);
        Frames(30);
        EXPECT_TRUE(complete);
        CreateAll();
    }

    // Relies on the zero load delay from Start: one frame answers the load, the next reports the
    // show. The list is then cleared, so a test sees only what follows, and a load or show that
    // failed in here goes unseen too.
    void LoadAndShow(AdFormat f) {
        Net().Load(f);
        Frames(1);
        Net().Show(f);
        Frames(1);
        reports.clear();
    }

    Strings reports;
    std::filesystem::path previousRoot;
};

TEST_F(LocalAdNetworkTest, LoadsAnswerFromTheFrameLoopAfterTheirDelayAndFillByMode) {
    struct Case {
        engine::AdFillMode mode;
        const char* report;
        bool loaded;
    };
    for (const Case& c :
         {Case{engine::AdFillMode::Always, "rewarded:loaded", true},
          Case{engine::AdFillMode::Never, "rewarded:failedToLoad No fill", false}}) {
        SCOPED_TRACE(engine::AdFillModeName(c.mode));
        // Each mode starts from a reset runtime and an empty list, since Start initializes the
        // network and creates the ads again.
        engine::ResetRuntime();
        reports.clear();
        Start(c.mode);
        Net().settings().loadDelay = 0.5f;
        Net().Load(AdFormat::Rewarded);
        Net().Load(AdFormat::Rewarded);  // a load under way is not started twice
        EXPECT_TRUE(reports.empty()) << "never from inside the call";
        // The delay of 0.5 s is 30 frames. After 29 nothing may have come; two more pass the mark
        // with a frame to spare for rounding.
        Frames(29);
        EXPECT_TRUE(reports.empty());
        Frames(2);
        // Two calls to Load, yet a single report.
        EXPECT_EQ(reports, (Strings{c.report}));
        EXPECT_EQ(Net().IsLoaded(AdFormat::Rewarded), c.loaded);
    }
}

TEST_F(LocalAdNetworkTest, AVideoPaysOnlyWhenWatchedToTheEndAndCanBeClosedAnyTime) {
    Start();
    // Closed early: only the close, and the ad is used up either way.
    LoadAndShow(AdFormat::Rewarded);
    EXPECT_FALSE(Net().IsLoaded(AdFormat::Rewarded));
    EXPECT_TRUE(Net().CanClose());
    // One second of a 3 s video, so closing now must not bring the reward.
    Frames(60);
    Net().PressClose();
    Frames(1);
    EXPECT_EQ(reports, (Strings{"rewarded:closed"}));

    // Watched to the end while the game is frozen: unscaled time runs the video.
    reports.clear();
    engine::Time::SetTimeScale(0);
    LoadAndShow(AdFormat::Rewarded);
    // The 180 frames are the whole 3 s video. With the time scale at 0, scaled time would stand
    // still and the reward would never come. The ad stays up after paying, so the close is
    // reported only once the button is pressed.
    Frames(3 * 60);
    EXPECT_EQ(reports, (Strings{"rewarded:earnedReward"}));
    EXPECT_EQ(Net().SecondsLeft(), 0);
    Net().PressClose();
    Frames(1);
    EXPECT_EQ(reports, (Strings{"rewarded:earnedReward", "rewarded:closed"}));
    EXPECT_FALSE(Net().FullScreenShowing());

    // Nothing loaded, or something already on screen: a failure to show.
    reports.clear();
    Net().Show(AdFormat::Rewarded);
    Frames(1);
    EXPECT_EQ(reports, (Strings{"rewarded:failedToShow Ad not loaded"}));
}

TEST_F(LocalAdNetworkTest, AnInterstitialClosesOnlyAfterItsWaitAndNeverOverAVideo) {
    Start();
    // Loaded before the video goes up, so that the show below can fail only because of the video
    // and not for want of an ad.
    Net().Load(AdFormat::Interstitial);
    LoadAndShow(AdFormat::Rewarded);
    Net().Show(AdFormat::Interstitial);
    Frames(1);
    EXPECT_EQ(reports, (Strings{"interstitial:failedToShow Another ad is on screen"}));
    Net().PressClose();
    Frames(1);

    reports.clear();
    LoadAndShow(AdFormat::Interstitial);
    // About 1 s of the 2 s wait, so the first press is too early. The 60 frames after it bring the
    // wait to its end.
    Frames(60);
    Net().PressClose();  // too soon: ignored
    Frames(1);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(Net().FullScreenShowing(), AdFormat::Interstitial);
    Frames(60);
    Net().PressClose();
    Frames(1);
    EXPECT_EQ(reports, (Strings{"interstitial:closed"}));
}

TEST_F(LocalAdNetworkTest, FlakyShowsFailAsOftenAsTheSettingsSay) {
    Start(engine::AdFillMode::Flaky);
    // Rates of 1 take the chance out of the flaky mode: each load is filled and each show fails.
    Net().settings().flakyFillRate = 1;
    Net().settings().flakyShowFailureRate = 1;
    // The show in here fails as well, but its report is cleared with the rest, so the failure is
    // brought about again below where it can be read.
    LoadAndShow(AdFormat::Rewarded);
    Net().Load(AdFormat::Rewarded);
    Frames(3);  // flaky loads take half to twice the delay: 0 here
    reports.clear();
    Net().Show(AdFormat::Rewarded);
    Frames(1);
    EXPECT_EQ(reports, (Strings{"rewarded:failedToShow Ad failed to show"}));
    // A failed show uses up the loaded ad just as a successful one does.
    EXPECT_FALSE(Net().IsLoaded(AdFormat::Rewarded));
}

TEST_F(LocalAdNetworkTest, HeadlessAdsCloseThemselvesOnceTheyMay) {
    Start();
    Net().settings().closesItself = true;
    // This length takes the place of the 3 s set by Start, so 60 frames are enough for the reward,
    // and the close follows without a press.
    Net().settings().headlessVideoSeconds = 1;
    LoadAndShow(AdFormat::Rewarded);
    Frames(60);
    // The reward and the close come in the same frame.
    EXPECT_EQ(reports, (Strings{"rewarded:earnedReward", "rewarded:closed"}));
}

// The platform layer draws nothing itself: without a maker for its screens (engine/compose gives
// it the UI overlay) an ad still runs, pays and closes, and no objects are made for it.
TEST_F(LocalAdNetworkTest, WithoutScreensAdsStillRunAndReport) {
    LocalAdNetwork::SetScreensMaker(nullptr);
    Start();
    Net().settings().closesItself = true;
    Net().settings().headlessVideoSeconds = 1;
    const int objects = engine::World::Instance().objectCount();
    LoadAndShow(AdFormat::Rewarded);
    Frames(60);
    EXPECT_EQ(reports, (Strings{"rewarded:earnedReward", "rewarded:closed"}));
    ASSERT_NE(Net().overlay(), nullptr);
    EXPECT_EQ(dynamic_cast<engine::AdOverlay*>(Net().overlay()), nullptr);
    EXPECT_EQ(engine::World::Instance().objectCount(), objects);
    LocalAdNetwork::SetScreensMaker(&engine::AdOverlay::Make);
}

TEST_F(LocalAdNetworkTest, TheOverlayIsAboveEveryCanvasAndItsButtonsWork) {
    Start();
    // A game canvas as high as the game's own go, with a picture on it.
    engine::GameObject* game = engine::World::Instance().CreateGameObject("SystemCanvas");
    game->AddComponent<engine::Canvas>()->sortingOrder = 30;
    engine::GameObject* picture =
        engine::World::Instance().CreateGameObject("Picture", game->transform());
    engine::RectTransform::Ensure(picture);
    picture->AddComponent<engine::Image>();
    LoadAndShow(AdFormat::Rewarded);
    auto* o = dynamic_cast<engine::AdOverlay*>(Net().overlay());
    ASSERT_NE(o, nullptr);
    std::vector<engine::Graphic*> order;
    engine::Canvas::CollectDrawOrder(order);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front()->gameObject(), picture) << "the game is drawn first, the ad over it";
    EXPECT_TRUE(o->fullScreen()->activeInHierarchy());
    EXPECT_EQ(o->countdown()->text(), "Reward in 3 s");
    EXPECT_EQ(o->closeLabel()->text(), "Skip");
    Frames(70);
    EXPECT_EQ(o->countdown()->text(), "Reward in 2 s");
    Frames(120);
    EXPECT_EQ(o->countdown()->text(), "Reward earned!");
    EXPECT_EQ(o->closeLabel()->text(), "Close");
    o->closeButton()->onClick.Invoke();
    Frames(1);
    EXPECT_FALSE(o->fullScreen()->activeInHierarchy());
    EXPECT_EQ(reports, (Strings{"rewarded:earnedReward", "rewarded:closed"}));

    // The interstitial's close button appears only when it may be pressed.
    LoadAndShow(AdFormat::Interstitial);
    EXPECT_FALSE(o->closeButton()->gameObject()->activeInHierarchy());
    EXPECT_EQ(o->countdown()->text(), "You can close it in 2 s");
    Frames(121);
    EXPECT_TRUE(o->closeButton()->gameObject()->activeInHierarchy());

    // The banner strip, and its click.
    Net().Load(AdFormat::Banner);
    Frames(1);
    Net().Show(AdFormat::Banner);
    EXPECT_TRUE(o->banner()->activeInHierarchy());
    reports.clear();
    o->bannerButton()->onClick.Invoke();
    Frames(1);
    EXPECT_EQ(reports, (Strings{"banner:opened", "banner:clicked"}));
    Net().Hide(AdFormat::Banner);
    EXPECT_FALSE(o->banner()->activeInHierarchy());
}

TEST_F(LocalAdNetworkTest, SettingsComeFromTheFileWithBadEntriesLoggedAndTheFlagOnTop) {
    // Two good entries stand among three bad ones: a number out of range, a text where a number
    // belongs, and an unknown name. The good ones must be taken all the same.
    WriteFile("Platform/LocalAdNetwork.txt",
              R"({"mode": "flaky", "loadDelay": 3, "flakyFillRate": 2, "videoSeconds": "x",
                  "colour": 1})");
    engine::LogCapture log;
    Net().LoadSettings();
    EXPECT_EQ(Net().settings().mode, engine::AdFillMode::Flaky);
    EXPECT_EQ(Net().settings().loadDelay, 3);
    // The rate of 2 is refused and the default of 0.5 stands; it is not clamped to 1.
    EXPECT_EQ(Net().settings().flakyFillRate, 0.5f);
    EXPECT_EQ(Net().settings().videoSeconds, 5);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Platform/LocalAdNetwork: 'flakyFillRate' must be a number from 0 to "
                             "1; keeping the default"));
    EXPECT_TRUE(
        log.Contains("Platform/LocalAdNetwork: 'videoSeconds' must be a number of seconds "
                     "from 0 to 3600; keeping the default"));
    EXPECT_TRUE(
        log.Contains("Platform/LocalAdNetwork: 'colour' is not a setting of the local ad "
                     "network; keeping the default"));

    // The file still says flaky, so Never can come only from the override. The override is static
    // and would reach later tests, so it is cleared as soon as the load has used it.
    LocalAdNetwork::SetModeOverride(engine::AdFillMode::Never);
    Net().LoadSettings();
    LocalAdNetwork::SetModeOverride(std::nullopt);
    EXPECT_EQ(Net().settings().mode, engine::AdFillMode::Never);

    engine::AdFillMode m;
    // Mode names are matched without regard to case, and an unknown name returns false.
    EXPECT_TRUE(engine::ParseAdFillMode("FLAKY", m));
    EXPECT_EQ(m, engine::AdFillMode::Flaky);
    EXPECT_FALSE(engine::ParseAdFillMode("sometimes", m));
}

}  // namespace

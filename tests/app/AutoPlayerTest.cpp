// The autoplayer on the real game, in process: it plays only through the screen (the create
// button pressed and released where it is), each kind at its own rhythm, and its report says
// what happened in a form a script can read.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "app/autoplay/AutoPlayer.h"
#include "app/autoplay/PlayReport.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UiScreen.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/screens/MainWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

class AutoPlayerTest : public testing_support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        SetScreen(1080, 1920);
        Boot();
        Seconds(0.5f);
        ASSERT_NE(game::MainWindow::Instance(), nullptr);
    }
    // `everyFrame` runs before each of the player's steps.
    static void Play(app::AutoPlayer& player, float seconds,
                     const std::function<void()>& everyFrame = {}) {
        const int frames = static_cast<int>(seconds * 60.0f);
        for (int i = 0; i < frames; ++i) {
            if (everyFrame) everyFrame();
            player.Step(1.0f / 60.0f);
            Frames(1);
        }
    }
    static int Sent() { return game::MainWindow::Instance()->createCorpseCount->Value(); }
    static app::AutoPlayer::Config Kind(app::AutoPlayer::Kind kind) {
        app::AutoPlayer::Config c;
        c.kind = kind;
        c.seed = 7;
        return c;
    }
};

TEST_F(AutoPlayerTest, TheSteadyPlayerSendsThroughTheButtonAtTheRhythmOfAFullStock) {
    app::AutoPlayer player(Kind(app::AutoPlayer::Kind::Steady));
    const int before = Sent();
    // No coins to spend, so no visits to the shops: only the button's rhythm.
    Play(player, 60, [] { Game()->Coin->SetValue(0); });
    // From a full stock of 8, a hold sends 3 a second and the refill takes 1 s plus 0.25 s a
    // unit: about 1.4 zombies a second for a player who reacts within a second.
    const int sent = Sent() - before;
    EXPECT_GE(sent, 55);
    EXPECT_LE(sent, 90);
    EXPECT_EQ(player.report().zombiesSent, sent);
}

TEST_F(AutoPlayerTest, TheIdlePlayerSendsItsStockOnlyWhenItComesBack) {
    app::AutoPlayer player(Kind(app::AutoPlayer::Kind::Idle));
    const int before = Sent();
    Play(player, 30);
    const int firstVisit = Sent() - before;
    Play(player, 85);  // to 115 s: the phone lies on the table
    EXPECT_EQ(Sent() - before, firstVisit);
    Play(player, 30);  // the second visit, at 120 s
    EXPECT_GE(firstVisit, 7);
    EXPECT_LE(firstVisit, 9);
    EXPECT_GE(Sent() - before, firstVisit + 7);
}

TEST_F(AutoPlayerTest, TheSteadyPlayerBuysThroughTheDialogsAndSaysWhatEachCostAndWaited) {
    app::AutoPlayer player(Kind(app::AutoPlayer::Kind::Steady));
    Game()->Coin->SetValue(2000);
    Play(player, 40);
    const app::PlayReport& r = player.report();
    ASSERT_GE(r.purchases.size(), 5u);
    // It bought in the upgrade dialog, which it opened with the shop button: the window exists.
    const auto& windows = game::WindowMgr::Instance()->allList();
    ASSERT_EQ(windows.count("UpgradeWindow"), 1u);
    EXPECT_NE(windows.at("UpgradeWindow"), nullptr);
    double spent = 0;
    for (const app::Purchase& p : r.purchases) {
        SCOPED_TRACE(p.what);
        EXPECT_GT(p.price, 0);
        EXPECT_GT(p.gain, 0);
        EXPECT_GE(p.waitedSinceBest, 0);
        EXPECT_LE(p.waitedSinceBest, 40);
        if (!p.diamonds) spent += p.price;  // the first research mission pays diamonds
    }
    // What the report says it paid is what the purse lost (plus what the battle paid in).
    EXPECT_GE(2000 - spent, -1e-6);
    EXPECT_GT(spent, 500);
    // The first buy was the cheapest best choice: at most a few seconds after the purse
    // allowed it (the walk to the shop and the dialog's taps).
    EXPECT_LE(r.purchases.front().waitedSinceAffordable, 5);
    // Bought levels are on the upgrades.
    int levels = 0;
    for (const auto& u : game::UpgradeMgr::Instance()->UpgradeList)
        levels += u->Level();
    EXPECT_GE(levels, static_cast<int>(r.purchases.size()) -
                          static_cast<int>(std::count_if(r.purchases.begin(), r.purchases.end(),
                                                         [](const app::Purchase& p) {
                                                             return p.what.rfind("upgrade", 0) != 0;
                                                         })));
}

TEST_F(AutoPlayerTest, OnlyTheIdlePlayerLetsTheFlyingRewardsVideoGo) {
    engine::LocalAdNetwork::SetModeOverride(engine::AdFillMode::Always);
    struct Restore {
        ~Restore() { engine::LocalAdNetwork::SetModeOverride(std::nullopt); }
    } restore;
    int videos[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        if (i == 1) QuitAndBoot(), Seconds(0.5f);
        app::AutoPlayer player(
            Kind(i == 0 ? app::AutoPlayer::Kind::Steady : app::AutoPlayer::Kind::Idle));
        // The flying reward comes every 45 s; three of them.
        Play(player, 150);
        videos[i] = player.report().videos;
    }
    EXPECT_GE(videos[0], 1);
    EXPECT_EQ(videos[1], 0);
}

TEST_F(AutoPlayerTest, TheReportReadsBackAsJsonWithOrderedFrameFigures) {
    app::AutoPlayer player(Kind(app::AutoPlayer::Kind::Eager));
    for (int i = 0; i < 600; ++i) {
        player.Step(1.0f / 60.0f);
        Frames(1);
        player.FrameTime(0.5 + (i % 10) * 0.1);
    }
    player.Finish();
    const nlohmann::json j = nlohmann::json::parse(player.report().ToJson());
    EXPECT_EQ(j["player"], "eager");
    EXPECT_GT(j["zombiesSent"].get<int>(), 0);
    const auto& f = j["frameMs"];
    EXPECT_EQ(f["frames"].get<long>(), 600);
    EXPECT_LE(f["p50"].get<double>(), f["p90"].get<double>());
    EXPECT_LE(f["p90"].get<double>(), f["p99"].get<double>());
    EXPECT_LE(f["p99"].get<double>(), f["max"].get<double>());
    EXPECT_NEAR(f["max"].get<double>(), 1.4, 1e-9);
    EXPECT_FALSE(j["samples"].empty());
    EXPECT_EQ(j["end"]["level"].get<int>(), 1);
}

// A day-long run must not grow its report: the room is set aside at the start, and a run longer
// than the room keeps every other sample instead of growing.
TEST(PlayReport, SamplesKeepTheirRoomAndThinOutWhenItIsFull) {
    struct Case {
        double minutes;
        std::size_t atLeast, atMost;
    };
    for (Case c : {Case{0, 242, 242}, Case{24 * 60, 2882, 2882},
                   Case{100000, app::PlayReport::kMaxSamples, app::PlayReport::kMaxSamples}}) {
        app::PlayReport r;
        r.Prepare(c.minutes, 30.0);
        EXPECT_GE(r.samples.capacity(), c.atLeast) << c.minutes;
        EXPECT_LE(r.samples.capacity(), c.atMost) << c.minutes;
        EXPECT_TRUE(r.samples.empty());
        EXPECT_GE(r.purchases.capacity(), 2048u);
    }
    app::PlayReport r;
    r.Prepare(0, 30.0);
    const std::size_t room = r.samples.capacity();
    const app::Sample* data = r.samples.data();
    EXPECT_FALSE(r.ThinSamplesIfFull());  // empty
    for (std::size_t i = 0; i < room; ++i) {
        EXPECT_FALSE(r.ThinSamplesIfFull()) << i;
        app::Sample x;
        x.time = static_cast<double>(i) * 30.0;
        r.samples.push_back(x);
    }
    ASSERT_TRUE(r.ThinSamplesIfFull());
    ASSERT_EQ(r.samples.size(), (room + 1) / 2);
    for (std::size_t i = 0; i < r.samples.size(); ++i)
        EXPECT_DOUBLE_EQ(r.samples[i].time, static_cast<double>(i) * 60.0) << i;
    EXPECT_EQ(r.samples.capacity(), room);
    EXPECT_EQ(r.samples.data(), data) << "the samples moved: their vector grew";
}

TEST(FrameTimes, PercentilesFallWithinFivePercentOfTheTrueOnes) {
    app::FrameTimes t;
    for (int i = 1; i <= 1000; ++i)
        t.Add(i * 0.01);  // 0.01 .. 10 ms
    struct Case {
        double p, truth;
    };
    for (Case c : {Case{50, 5.0}, Case{90, 9.0}, Case{99, 9.9}, Case{100, 10.0}}) {
        SCOPED_TRACE(c.p);
        EXPECT_GE(t.Percentile(c.p), c.truth * 0.999);
        EXPECT_LE(t.Percentile(c.p), c.truth * 1.05);
    }
    t.Clear();
    EXPECT_EQ(t.Percentile(50), 0);
}

}  // namespace

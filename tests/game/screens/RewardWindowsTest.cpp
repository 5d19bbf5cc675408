// The reward dialogs from their shipped templates over the real battle, with the local ad
// network: the offline income after an absence (focus lost and regained with the clock moved),
// the flying reward's boost offer, and the tip buttons with their information dialog, all
// driven by taps through the event system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/ads/AdManager.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/RefInformation.h"
#include "game/screens/BoostWindow.h"
#include "game/screens/InformationItem.h"
#include "game/screens/InformationWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/OfflineWindow.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/screens/DialogFixture.h"

using engine::Clock;
using engine::TimeSpan;
using game::BoostWindow;
using game::InformationWindow;
using game::MainWindow;
using game::OfflineWindow;
using game::RewardType;

namespace {

// Two hours is the usual absence in these tests. It is longer than the one hour that is paid, so
// the limit comes into play.
constexpr double kHour = 3600;

// Touching edges don't count as an overlap, because every comparison is strict.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// The fixture drives the clock by hand, so hours away pass in an instant. Away makes an absence,
// the taps go through the event system, and the tests compare a balance or a reward's record
// before and after.
class RewardScreens : public dialog_test::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        // The clock starts from the present time, and from here the tests move it themselves.
        Clock::Set(Clock::UtcNow());
    }
    void TearDown() override {
        DialogFixture::TearDown();
        // The clock is shared by the whole process, so a time left set here would carry over into
        // the tests that run next.
        Clock::UseSystemClock();
    }
    static engine::EventSystem& Events() { return engine::EventSystem::current(); }

    // The game goes to the background, the clock moves on by `seconds` (back when negative),
    // and the game comes back earning `zombies` × 0.1 coins a second.
    static void Away(double seconds, int zombies) {
        // The order matters. The clock moves while the game is in the background, so the jump
        // counts as time away, and the zombies are in place before the focus returns, because the
        // offer is worked out from the income at that moment. With 500 zombies that is 50 coins a
        // second. Emptying the building afterwards keeps earned coins out of the balances the
        // tests compare.
        engine::App::Focus(false);
        Clock::Set(Clock::UtcNow() + TimeSpan::FromSeconds(seconds));
        StandUpScene(zombies);
        engine::App::Focus(true);
        StandUpScene(0);  // the offer is made; from here the income stands still
    }
    static bool OfflineShown() { return OfflineWindow::Instance()->hasOpen; }
    static double Coins() { return Game()->Coin->Value(); }

    // Two taps in the same frame, as fast as fingers go.
    static bool DoubleTap(const engine::Component* c) {
        // No frame runs between the clicks, so the second arrives before the window has had a
        // frame to react to the first. The result is true only when both reached the button, and
        // the second is not sent if the first missed.
        const bool reached = Events().Click(c) && Events().Click(c);
        Frames(1);
        return reached;
    }
    static bool Shown(const engine::Component* c) {
        // A null component counts as not shown, and so does one whose parent is hidden, even if it
        // is active itself.
        return c && c->gameObject()->activeInHierarchy();
    }
};

TEST_F(RewardScreens, TheOfflineOfferFollowsTheTimeAwayAndTheIncome) {
    Start();
    Seconds(2);
    EXPECT_FALSE(OfflineShown()) << "a first start has no time away";
    struct Case {
        double away;  // seconds; negative: the clock was set back
        int zombies;  // income: a tenth of a coin a second each
        double offered;
    };
    // The offer is a tenth of the income over the time away, counted up to one hour and made only
    // from two minutes and 20 coins upward. Two hours at 50 a second give 3600 * 50 * 0.1 = 18000.
    // Ten minutes with 3 zombies give 600 * 0.3 * 0.1 = 18, which is too little, and 130 seconds
    // at 50 a second give 650.
    const Case cases[] = {
        {119, 500, 0},                       // under two minutes
        {2 * kHour, 500, 18000},             // an hour's tenth of 50 a second
        {600, 3, 0},                         // 18 coins, under 20
        {-kHour, 500, 0},                    // the clock went back
        {5 * 365 * 24 * kHour, 500, 18000},  // the clock leapt years: still one hour
        {130, 500, 130 * 50 * 0.1},          // just over two minutes
    };
    for (const Case& c : cases) {
        Away(c.away, c.zombies);
        // The checks at 0.9 s and 1.2 s lie on either side of the one-second delay. The first also
        // shows that the window of the case before has closed.
        Seconds(0.9f);
        EXPECT_FALSE(OfflineShown()) << c.away;  // the window comes a second later
        Seconds(0.3f);
        ASSERT_EQ(OfflineShown(), c.offered > 0) << c.away;
        if (c.offered == 0) continue;
        OfflineWindow* w = OfflineWindow::Instance();
        EXPECT_NEAR(w->reward, c.offered, 0.01) << c.away;
        EXPECT_EQ(w->txtGet->text(), game::ToolMgr::GetCoinString(w->reward));
        Seconds(0.3f);
        ASSERT_TRUE(Tap(w->btnClose));
        Seconds(2);
    }
}

TEST_F(RewardScreens, AGameStartedAgainAfterAnHourAwayOffersWhatItsBuildingEarns) {
    Start();
    // The zombies go in one at a time through the battle, so the income after the restart has to
    // come from what the game saved and not from a count set by the test.
    for (int i = 0; i < 60; ++i)
        EnterOne();
    Seconds(1);
    const double perSec = Game()->GetEarnPerSec();
    ASSERT_GT(perSec, 0);
    // The game quits before the clock moves, so the two hours lie between the two runs. Moved
    // earlier, they would not be time away.
    engine::App::Quit();
    Clock::Set(Clock::UtcNow() + TimeSpan::FromSeconds(2 * kHour));
    Restart();
    Boot();
    Seconds(1.5f);
    OfflineWindow* w = OfflineWindow::Instance();
    ASSERT_TRUE(w->hasOpen);
    // The absence was two hours, but one is paid, at a tenth of the income measured before
    // quitting.
    EXPECT_NEAR(w->reward, kHour * perSec * 0.1, 0.01);
}

TEST_F(RewardScreens, OneAbsencePaysOnceHoweverTheButtonsAreTappedOrTheGameLeftAgain) {
    Start();
    enum class Way { Close, Video, LevelsDialogsClosed };
    struct Case {
        const char* name;
        Way way;
        bool leaveAgain;  // sent to the background and back while the window shows
        double paid;
    };
    // Closing pays the offer of 18000 and a video pays it twice. The rows with a second absence
    // expect the same sums, so leaving again while the window shows must neither add to the offer
    // nor replace it with a larger one. The last row shows that a window closed from outside still
    // pays.
    for (Case c :
         {Case{"close", Way::Close, false, 18000}, Case{"video", Way::Video, false, 36000},
          Case{"close after a second absence", Way::Close, true, 18000},
          Case{"video after a second absence", Way::Video, true, 36000},
          Case{"closed with the level's dialogs", Way::LevelsDialogsClosed, false, 18000}}) {
        Away(2 * kHour, 500);
        Seconds(1.5f);
        OfflineWindow* w = OfflineWindow::Instance();
        ASSERT_TRUE(w->hasOpen) << c.name;
        if (c.leaveAgain) {
            Away(2 * kHour, 500);
            Seconds(1.5f);
        }
        // The building is empty by now, so the difference from this balance is the payment alone.
        const double before = Coins();
        switch (c.way) {
            case Way::Video:
                EXPECT_FALSE(w->goNoneAd->activeSelf());
                ASSERT_TRUE(DoubleTap(w->btnCollect)) << c.name;
                WatchToTheEnd();
                break;
            case Way::Close:
                ASSERT_TRUE(DoubleTap(w->btnClose)) << c.name;
                // The result is ignored, because the button may be out of reach by this time. What
                // counts is that the tap pays nothing more.
                Tap(w->btnClose);  // and one more while it shrinks
                break;
            case Way::LevelsDialogsClosed:  // as when the building falls
                game::WindowMgr::Instance()->CloseGroupWindow(0);
                break;
        }
        EXPECT_FALSE(w->hasOpen) << c.name;
        // Three seconds cover the coins' flight before they are paid and the one-second delay
        // after which another window would open.
        Seconds(3);
        EXPECT_NEAR(Coins() - before, c.paid, 0.01) << c.name;
        EXPECT_FALSE(w->hasOpen) << c.name << ": no second window for the same absence";
    }
}

TEST_F(RewardScreens, TheFlyingRewardOffersItsBoostForAVideoAndPaysItOnce) {
    Start();
    MainWindow* main = MainWindow::Instance();
    struct Case {
        RewardType type;
        const char* text;
        double count;
    };
    // The coin offer reads +0 because the building is empty: its 240 is a span of income, and at 0
    // coins a second that is worth nothing. The record still receives the 240.
    for (Case c : {Case{RewardType::DoubleSpeed, "僵尸能量 x2 for 120s", 120},
                   Case{RewardType::DoubleGet, "收益 x2 for 180s", 180},
                   Case{RewardType::AddCoin, "+0", 240}}) {
        // The type is set before the offer is shown, so the case decides what flies in.
        main->flyRewardType = c.type;
        main->ShowFly();
        Seconds(1);
        ASSERT_TRUE(Tap(main->btnFly));
        BoostWindow* w = BoostWindow::Instance();
        ASSERT_TRUE(w->hasOpen);
        EXPECT_FALSE(Shown(main->btnFly));
        EXPECT_EQ(w->txtAdd->text(), c.text);
        EXPECT_EQ(w->rewardCount, c.count);
        EXPECT_TRUE(w->goDoubleGet->activeSelf() == (c.type == RewardType::DoubleGet) &&
                    w->goSpeed->activeSelf() == (c.type == RewardType::DoubleSpeed) &&
                    w->goCoin->activeSelf() == (c.type == RewardType::AddCoin));
        // The close button appears about 1.5 s after the window opens, between this check at 1.4 s
        // and the next at 1.6 s.
        Seconds(1.4f);
        EXPECT_FALSE(Shown(w->btnClose)) << "the offer is seen before it can be waved away";
        Seconds(0.2f);
        EXPECT_TRUE(Shown(w->btnClose));
        game::RewardData* data = game::RewardMgr::Instance()->GetRewardData(c.type);
        const double before = data->RewardValue();
        // Both taps come before the video is watched. If each of them paid, the record would grow
        // by twice the count, far outside the tolerance of 3.
        ASSERT_TRUE(DoubleTap(w->btnCollect));
        WatchToTheEnd();
        EXPECT_FALSE(w->hasOpen);
        // A boost may have ticked down a second or two meanwhile.
        EXPECT_NEAR(data->RewardValue() - before, c.count, 3.0);
    }
    // Closed without the video, it pays nothing.
    main->ShowFly();
    Seconds(1);
    ASSERT_TRUE(Tap(main->btnFly));
    Seconds(1.6f);
    const double speed =
        game::RewardMgr::Instance()->GetRewardData(RewardType::DoubleSpeed)->RewardValue();
    ASSERT_TRUE(Tap(BoostWindow::Instance()->btnClose));
    Seconds(0.5f);
    EXPECT_FALSE(BoostWindow::Instance()->hasOpen);
    EXPECT_LE(game::RewardMgr::Instance()->GetRewardData(RewardType::DoubleSpeed)->RewardValue(),
              speed);
}

TEST_F(RewardScreens, WithoutALoadedVideoTheFlyingRewardOpensNothing) {
    // Passing false starts the game with no video loaded, which the assertion below confirms
    // before the offer is tapped.
    Start(false);
    MainWindow* main = MainWindow::Instance();
    ASSERT_FALSE(game::AdManager::Instance()->IsRewardADReady());
    main->flyRewardType = RewardType::DoubleSpeed;
    main->ShowFly();
    Seconds(1);
    ASSERT_TRUE(Tap(main->btnFly));
    Seconds(0.5f);
    EXPECT_FALSE(BoostWindow::Instance()->hasOpen);
    EXPECT_FALSE(Shown(main->btnFly));  // the offer is gone
}

TEST_F(RewardScreens, ATipButtonOpensItsEntryAndTheEntryPaysItsReward) {
    Start();
    MainWindow* main = MainWindow::Instance();
    StandUpScene(500);  // 50 coins a second
    struct Case {
        int index;  // of the information table
        bool video;
        RewardType paidAs;
        double paid;  // into the reward's record
        bool interstitial;
    };
    // The last two rows use the same entry with different buttons: collecting pays 60 seconds of
    // income and the video pays five times that, 300. The amounts are what goes into the reward's
    // record, not coins.
    const Case cases[] = {
        {0, false, RewardType::None, 0, false},         // a plain tip: OK only closes
        {8, false, RewardType::Diamond, 3, true},       // diamonds with OK, then a break
        {10, false, RewardType::DoubleGet, 90, false},  // boost time with OK
        {7, false, RewardType::AddCoin, 60, false},     // coins with the collect button
        {7, true, RewardType::AddCoin, 300, false},     // five times for a video
    };
    for (const Case& c : cases) {
        const game::RefInformation* entry = game::RefInformation::GetRef(c.index);
        ASSERT_NE(entry, nullptr);
        main->ShowTipBtn();
        ASSERT_FALSE(main->showInformationItemList.empty());
        // The newest button is last in the list. Its entry is replaced with the one under test, so
        // the case doesn't depend on which entry ShowTipBtn picked.
        game::InformationItem* item = main->showInformationItemList.back();
        item->SetData(entry);
        Seconds(0.5f);
        ASSERT_TRUE(DoubleTap(item->btn)) << c.index;
        InformationWindow* w = InformationWindow::Instance();
        ASSERT_TRUE(w->hasOpen) << c.index;
        Seconds(0.4f);
        EXPECT_EQ(main->showInformationItemList.size(), 0u) << "the tapped button slid out";
        EXPECT_FALSE(item->gameObject()->activeSelf());
        EXPECT_EQ(w->txtTittle->text(), entry->Tittle);
        EXPECT_EQ(w->txtContent->text(), entry->Content);
        // Coin entries offer a choice between collecting and the video, and the others have the OK
        // button alone. The button to pay with is chosen below by the same rule.
        const bool coins = entry->RewardType == RewardType::AddCoin;
        EXPECT_EQ(Shown(w->btnOk), !coins) << c.index;
        EXPECT_EQ(Shown(w->btnCollect), coins) << c.index;
        EXPECT_EQ(Shown(w->btnAd), coins) << c.index;
        EXPECT_EQ(w->goIconTip->activeSelf(), entry->RewardType == RewardType::None);
        EXPECT_EQ(w->goIconDiamond->activeSelf(), entry->RewardType == RewardType::Diamond);
        if (coins) {
            // The label gives the video's worth in coins: 50 a second for 60 seconds, times five,
            // is 15000.
            EXPECT_EQ(w->txtAdCount->text(),
                      game::ToolMgr::GetCoinString(Game()->GetEarnPerSec() * 60 * 5));
        }
        game::RewardData* data = game::RewardMgr::Instance()->GetRewardData(c.paidAs);
        const double before = data->RewardValue();
        const engine::Button* pay = coins ? (c.video ? w->btnAd : w->btnCollect) : w->btnOk;
        ASSERT_TRUE(DoubleTap(pay)) << c.index;
        if (c.video) WatchToTheEnd();
        EXPECT_FALSE(w->hasOpen) << c.index;
        // The break comes about a second after the dialog closes, so at 0.9 s nothing may cover
        // the screen and at 1.3 s the interstitial must. When nothing is showing, the empty
        // optional compares unequal to any format.
        Seconds(0.9f);
        EXPECT_NEAR(data->RewardValue() - before, c.paid, 2.0) << c.index;
        EXPECT_FALSE(Net().FullScreenShowing().has_value()) << c.index;
        Seconds(0.4f);
        EXPECT_EQ(Net().FullScreenShowing() == engine::AdFormat::Interstitial, c.interstitial)
            << c.index;
        if (c.interstitial) {
            Seconds(1.1f);
            // The interstitial has to be closed here, or it would still cover the screen when the
            // next case taps its button.
            Net().PressClose();
        }
        Seconds(1);
    }
}

TEST_F(RewardScreens, TipButtonsComeEveryNinetySecondsFourAtMostAndLeaveAfterTwoHundred) {
    // A small phone: the UI is drawn at half its reference size.
    SetScreen(540, 960);
    Start();
    MainWindow* main = MainWindow::Instance();
    // The first button is due at 90 s. The half second lets it finish sliding in before its place
    // is measured.
    Seconds(90.5f);
    ASSERT_EQ(main->showInformationItemList.size(), 1u);
    game::InformationItem* first = main->showInformationItemList.front();
    EXPECT_TRUE(first->gameObject()->activeInHierarchy());
    // Slid in at the left edge, a thumb's size, clear of the create button.
    engine::Rect r;
    ASSERT_TRUE(first->btn->GetComponent<engine::RectTransform>()->GetScreenRect(r));
    EXPECT_GE(r.xMin(), 0);
    EXPECT_LT(r.xMax(), 200);
    // At half scale, 65 pixels on this screen are about 130 units of the layout.
    EXPECT_NEAR(r.width, 65, 5);
    EXPECT_GT(r.yMin(), 300);
    Seconds(10);
    // One button is already up, so five more calls would make six. The list stops at four and the
    // calls beyond that add nothing.
    for (int i = 0; i < 5; ++i)
        main->ShowTipBtn();
    EXPECT_EQ(main->showInformationItemList.size(), static_cast<std::size_t>(MainWindow::MaxTips));
    // The first button came at 90 s, and this brings the time to 289.5 s, so it has been up 199.5
    // s. The buttons due at 180 s and 270 s found the list full. The three added at about 100 s
    // still have ten seconds left when the first one leaves.
    Seconds(189);
    EXPECT_TRUE(first->gameObject()->activeSelf());
    Seconds(1);  // the first has been up 200.5 s: it slid out and made room
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(main->showInformationItemList.size(), 3u);
    main->ShowTipBtn();
    EXPECT_EQ(main->showInformationItemList.size(), 4u);
    // A new level takes every tip button of the old one off the screen.
    Game()->Level->SetValue(2);
    Seconds(1);
    EXPECT_TRUE(main->showInformationItemList.empty());
    // Five buttons have been shown in all, yet four are parked: the last one took up the object
    // that had slid out.
    EXPECT_EQ(game::ObjectPool::Instance()->ParkedCount("InformationItem(Clone)"), 4);
}

TEST_F(RewardScreens, EachDialogFitsTheScreenWithItsPartsApartOnEveryShape) {
    struct Dialog {
        const char* name;
        void (*open)();
        std::vector<const char*> parts;  // inside the panel, apart from each other
        const char* corner;              // the close button on the panel's corner, or none
    };
    // The boost's close button sits across the panel's corner, so it is held only against the
    // screen's edges. The offline window's lies inside the panel and is listed with the parts.
    // Entry 7 pays coins, so the information window shows both of its collect buttons at once.
    const Dialog dialogs[] = {
        {"BoostWindow",
         [] { BoostWindow::Instance()->Open(RewardType::DoubleGet); },
         {"Root/BG/txtContent", "Root/BG/BG2", "Root/BG/btnAutoCollect"},
         "Root/BG/btnClose"},
        {"OfflineWindow",
         [] { OfflineWindow::Instance()->Offer(18000); },
         {"Root/BG/txtContent", "Root/BG/missionsBg", "Root/BG/btnCollect", "Root/BG/btnClose"},
         nullptr},
        {"InformationWindow",
         [] { InformationWindow::Instance()->Open(game::RefInformation::GetRef(7)); },
         {"Root/BG/title", "Root/BG/Icons", "Root/BG/txtContent", "Root/BG/coin",
          "Root/BG/btnCollect", "Root/BG/btnADCollect"},
         nullptr},
    };
    for (ScreenShape shape : kScreenShapes) {
        Restart();
        SetScreen(shape.w, shape.h);
        Start();
        for (const Dialog& d : dialogs) {
            d.open();
            // Two seconds outlast the opening and the 1.5 s before the boost's close button
            // appears.
            Seconds(2);
            game::BaseWindow* w = game::WindowMgr::Instance()->GetWindow(d.name);
            ASSERT_TRUE(w && w->hasOpen) << d.name;
            auto screenRect = [w](const char* path) {
                engine::Rect r;
                engine::Transform* t = w->transform()->Find(path);
                // The lambda returns a value, so it can't use a fatal assertion. A missing part is
                // reported by its path and the checks go on with a default rectangle.
                EXPECT_TRUE(
                    t && t->gameObject()->GetComponent<engine::RectTransform>()->GetScreenRect(r))
                    << path;
                return r;
            };
            const std::string where = std::string(d.name) + " at " + std::to_string(shape.w) + "x" +
                                      std::to_string(shape.h);
            const engine::Rect panel = screenRect("Root/BG");
            EXPECT_GE(panel.xMin(), 0) << where;
            EXPECT_GE(panel.yMin(), 0) << where;
            EXPECT_LE(panel.xMax(), shape.w) << where;
            EXPECT_LE(panel.yMax(), shape.h) << where;
            std::vector<engine::Rect> rects;
            for (const char* path : d.parts) {
                const engine::Rect r = screenRect(path);
                // A part may touch the panel's edge but not cross it, so these comparisons include
                // equality.
                EXPECT_TRUE(r.xMin() >= panel.xMin() && r.xMax() <= panel.xMax() &&
                            r.yMin() >= panel.yMin() && r.yMax() <= panel.yMax())
                    << path << " leaves the panel of " << where;
                for (std::size_t i = 0; i < rects.size(); ++i)
                    EXPECT_FALSE(Overlap(rects[i], r))
                        << path << " overlaps " << d.parts[i] << " in " << where;
                rects.push_back(r);
            }
            if (d.corner) {
                const engine::Rect r = screenRect(d.corner);
                EXPECT_TRUE(r.xMin() >= 0 && r.xMax() <= shape.w && r.yMin() >= 0 &&
                            r.yMax() <= shape.h)
                    << d.corner << " leaves the screen in " << where;
            }
            // Each dialog is closed and given a second to go, so the next one is opened and
            // measured on its own.
            w->CloseWindow();
            Seconds(1);
        }
    }
}

}  // namespace

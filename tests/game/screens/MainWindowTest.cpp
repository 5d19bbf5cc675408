// The main screen from its shipped template over the real battle, driven the way a player
// drives it: presses and releases on the create button through the event system.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/screens/LoadingWindow.h"
#include "game/screens/MainWindow.h"
#include "game/ui/BezierObj.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowMgr.h"
#include "tests/game/battle/BattleFixture.h"

using game::MainWindow;

namespace {

// The fixture runs the battle on a 1080x1920 portrait screen. A test calls Start first, because
// the static helpers reach the window through its instance and have nothing to look at before the
// game has booted.
class MainScreen : public testing_support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        SetScreen(1080, 1920);
    }
    // Start-up, the check that opens the main screen, and the stock's reset a tenth later.
    MainWindow* Start() {
        // A fatal assertion can't be used in a function that returns a value, so these are
        // EXPECTs, and the second one guards against a null window itself.
        Boot();
        Seconds(0.5f);
        MainWindow* w = MainWindow::Instance();
        EXPECT_NE(w, nullptr);
        EXPECT_TRUE(w && w->hasOpen);
        return w;
    }
    static engine::GameObject* CreateButton() {
        return MainWindow::Instance()->transform()->Find("Root/BG/BtnCollect")->gameObject();
    }
    static int Stock() { return MainWindow::Instance()->canCreateCount->Value(); }
    static int Sent() { return MainWindow::Instance()->createCorpseCount->Value(); }
    // The result tells whether the press reached the button, not whether a zombie was sent: with
    // an empty stock a tap still returns true. The release is delivered either way, and the frame
    // after each half lets the window act on it.
    static bool Tap() {
        auto& es = engine::EventSystem::current();
        const bool pressed = es.Press(CreateButton());
        Frames(1);
        es.Release(CreateButton());
        Frames(1);
        return pressed;
    }
};

TEST_F(MainScreen, OpensOverTheBattleOnceTheSaveIsCheckedWithTheStockFull) {
    MainWindow* w = Start();
    EXPECT_FALSE(game::LoadingWindow::Instance()->hasOpen);
    EXPECT_EQ(w->transform()->parent(), game::UIRootTwoD::Instance()->normalCanvas->transform());
    EXPECT_EQ(Stock(), MainWindow::MaxContinuousCreate);
    // The guide's first step shows on a fresh game.
    EXPECT_EQ(w->guideIndex->Value(), 1);
    EXPECT_TRUE(w->goGuide->activeSelf());
    EXPECT_TRUE(w->goTip1->activeSelf());
    EXPECT_EQ(w->txtFloor->text(), "Floor 1");
    EXPECT_EQ(w->txtCoin->text(), "0");
}

TEST_F(MainScreen, ATapWithOneInStockSendsOneAndTheNextSendsNothingUntilItRefills) {
    Start();
    MainWindow::Instance()->canCreateCount->SetValue(1);
    const int road = Scene()->CorpseCountOnRoad();
    ASSERT_TRUE(Tap());
    EXPECT_EQ(Scene()->CorpseCountOnRoad(), road + 1);
    EXPECT_EQ(Stock(), 0);
    // Only a frame separates this press from the last release, far less than the second in which
    // nothing refills, so the stock is still 0.
    ASSERT_TRUE(Tap());
    EXPECT_EQ(Scene()->CorpseCountOnRoad(), road + 1);
    EXPECT_EQ(Sent(), 1);
}

TEST_F(MainScreen, HoldingSendsThreeASecondAndOneAtReleaseThenRefillsAfterTheCoolDown) {
    Start();
    auto& es = engine::EventSystem::current();
    ASSERT_TRUE(es.Press(CreateButton()));
    // At three a second the third zombie leaves at about 1.0 s and the fourth would leave at about
    // 1.33 s, so 1.1 s sits clear of both. The stock goes from 8 to 5.
    Seconds(1.1f);
    EXPECT_EQ(Sent(), 3);
    EXPECT_EQ(Stock(), 5);  // nothing refills while held
    es.Release(CreateButton());
    Frames(1);
    EXPECT_EQ(Sent(), 4);
    EXPECT_EQ(Stock(), 4);
    Seconds(0.95f);
    EXPECT_EQ(Stock(), 4);  // nor during the second after the release
    Seconds(0.1f);
    EXPECT_EQ(Stock(), 5);  // the refill timer ran on meanwhile: the first unit comes at once
    // One more unit arrives in this span, not two. The two seconds after it are more than the last
    // two units need, so they show that the refill stops at the limit.
    Seconds(0.27f);
    EXPECT_EQ(Stock(), 6);
    Seconds(2);
    EXPECT_EQ(Stock(), MainWindow::MaxContinuousCreate);  // and no further
}

TEST_F(MainScreen, TheGuideStepsComeOnceAndTheFourHundredthZombieAsksForARating) {
    MainWindow* w = Start();
    game::RateMgr* rate = game::RateMgr::Instance();
    const int asked = rate->RateCount();
    struct Step {
        int before;  // zombies sent before the tap
        int guide;   // the guide step after it
        bool panel;  // whether the guide panel is shown after 0.5 s
    };
    // Each tap adds one, so 9 becomes 10 and 29 becomes 30. Reaching 30 opens step 2 and 40 hides
    // its panel. The fourth row goes back to 30 and must show nothing, since the guide already
    // stands at step 2; 60 and 70 do the same for step 3.
    for (Step s : {Step{9, 1, false}, Step{29, 2, true}, Step{39, 2, false}, Step{29, 2, false},
                   Step{59, 3, true}, Step{69, 3, false}}) {
        w->createCorpseCount->SetValue(s.before);
        // The stock is filled before each tap so that a zombie is sure to go out and move the
        // count on.
        w->canCreateCount->SetValue(8);
        ASSERT_TRUE(Tap());
        Seconds(0.5f);
        EXPECT_EQ(w->guideIndex->Value(), s.guide) << s.before;
        EXPECT_EQ(w->animTip->gameObject()->activeSelf(), s.panel) << s.before;
    }
    EXPECT_EQ(rate->RateCount(), asked);
    engine::Clock::Set(engine::Clock::UtcNow() + engine::TimeSpan::FromSeconds(200));
    // The tap's own zombie makes this 400. The count of ratings was unchanged through all the
    // guide steps, so the one added here comes from this tap.
    w->createCorpseCount->SetValue(399);
    ASSERT_TRUE(Tap());
    EXPECT_EQ(rate->RateCount(), asked + 1);
}

TEST_F(MainScreen, TheFlyingRewardNeverOffersDoubleIncomeWhileItRuns) {
    MainWindow* w = Start();
    // 590 seconds is 9:50, so the boost is running for the whole test. Only the first three
    // characters of its label are compared below, because the seconds tick down meanwhile.
    game::RewardMgr::Instance()->GetRewardData(game::RewardType::DoubleGet)->SetRewardValue(590);
    std::vector<game::RewardType> offered;
    for (int i = 0; i < 40; ++i) {
        // Putting the timer at its interval makes the next frame choose a reward at once. Forty
        // choices give both of the other kinds room to turn up, which the counts below require.
        w->flyTimer = MainWindow::ShowFlyInter;
        Frames(1);
        offered.push_back(w->flyRewardType);
        EXPECT_NE(w->flyRewardType, game::RewardType::DoubleGet);
    }
    EXPECT_TRUE(w->btnFly->gameObject()->activeSelf());
    EXPECT_NE(std::count(offered.begin(), offered.end(), game::RewardType::DoubleSpeed), 0);
    EXPECT_NE(std::count(offered.begin(), offered.end(), game::RewardType::AddCoin), 0);
    // The boost's time shows beside its icon.
    EXPECT_TRUE(w->goCoinBoost->activeSelf());
    EXPECT_EQ(w->txtCoinBoost->text().substr(0, 3), "09:");
}

TEST_F(MainScreen, TheStockIsFullAtEveryStartWhateverWasSaved) {
    Start();
    // Half a second after the restart is too short to refill six units from 2, so a full stock
    // there means it was set at the start and not topped up.
    MainWindow::Instance()->canCreateCount->SetValue(2);
    Frames(1);
    QuitAndBoot();
    Seconds(0.5f);
    EXPECT_EQ(Stock(), MainWindow::MaxContinuousCreate);
}

TEST_F(MainScreen, ACoveredCreateButtonCannotBePressed) {
    Start();
    const int road = Scene()->CorpseCountOnRoad();
    // A dimming cover over everything, as a dialog puts up.
    engine::GameObject* cover = engine::World::Instance().CreateGameObject("Cover");
    cover->transform()->SetParent(game::UIRootTwoD::Instance()->modalCanvas->transform(), false);
    auto* rt = cover->AddComponent<engine::RectTransform>();
    // Anchors in opposite corners with zero offsets stretch the cover over the whole canvas, so it
    // lies over the button whatever the screen size.
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetOffsetMin({0, 0});
    rt->SetOffsetMax({0, 0});
    cover->AddComponent<engine::Image>();
    Frames(1);
    EXPECT_FALSE(Tap());
    EXPECT_EQ(Scene()->CorpseCountOnRoad(), road);
    EXPECT_EQ(Stock(), MainWindow::MaxContinuousCreate);
}

TEST_F(MainScreen, RewardsFlyToTheirCountersAndArePaidASecondAndAHalfLater) {
    MainWindow* w = Start();
    Game()->Coin->SetValue(0);
    Game()->Diamond->SetValue(0);
    w->AddCoinReward(250);
    std::vector<game::BezierObj*> icons;
    // The icons are counted before the diamonds are added, so all 15 belong to the coins.
    engine::World::Instance().FindObjectsOfType(icons);
    EXPECT_EQ(icons.size(), 15u);
    w->AddDiamondReward(2);
    // 1.4 s and 1.6 s stand on either side of the payment at 1.5 s. Both rewards were added in the
    // same frame, so both fall due together.
    Seconds(1.4f);
    EXPECT_EQ(Game()->Coin->Value(), 0);
    EXPECT_EQ(Game()->Diamond->Value(), 0);
    Seconds(0.2f);
    EXPECT_EQ(Game()->Coin->Value(), 250);
    EXPECT_EQ(Game()->Diamond->Value(), 2);
    Seconds(1);
    EXPECT_EQ(w->txtCoin->text(), "250");
    EXPECT_EQ(w->txtDiamond->text(), "2");
}

TEST_F(MainScreen, GrantsFromRewardsAndMissionsPayThroughTheScreen) {
    Start();
    StandUpScene(10);  // 10 zombies inside: 10 coins a second on level 1
    // The income is read before the building is emptied further down, since the expected coins are
    // worked out from it.
    const float perSec = Game()->GetEarnPerSec();
    ASSERT_GT(perSec, 0);
    Game()->Coin->SetValue(0);
    Game()->Diamond->SetValue(0);
    auto* rewards = game::RewardMgr::Instance();
    // The coin grant is counted in seconds of income, so 60 pays 60 times perSec. It must be made
    // before the zombie count goes to 0, as its worth is taken from the income at the moment of
    // the grant.
    rewards->GetRewardData(game::RewardType::AddCoin)->AddReward(60);
    rewards->GetRewardData(game::RewardType::Diamond)->AddReward(3);
    Game()->SetBuildingCorpseCount(0);  // no income meanwhile, only the grants
    Seconds(1.4f);
    EXPECT_EQ(Game()->Diamond->Value(), 0);
    Seconds(0.2f);
    EXPECT_EQ(Game()->Diamond->Value(), 3);
    EXPECT_NEAR(Game()->Coin->Value(), 60.0 * perSec, 1e-3);
}

TEST_F(MainScreen, ClosesForAFloorsDropAndOpensAgainWhileTheBuildingStands) {
    MainWindow* w = Start();
    BringDownCurrentFloor();
    Frames(1);
    EXPECT_FALSE(w->hasOpen);
    EXPECT_FALSE(Tap());  // closed: nothing to press
    // The window object outlives its closing, so the pointer from Start is still good and the same
    // window opens again.
    ASSERT_TRUE(RunUntil([w] { return w->hasOpen; }, 10));
    EXPECT_EQ(w->txtFloor->text(), "Floor 2");
}

}  // namespace

// The widgets over the building through the shipped templates: the unlock button beside the
// next floor (when it is offered, its texts and cover, its click, what makes it look again, its
// height), the income label of a building holding zombies, the speech bubble of a window
// defender, and the entries of the floor list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/graphics/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/FloorCoinUI.h"
#include "game/battle/FloorItem.h"
#include "game/battle/FloorUnlockUI.h"
#include "game/battle/People.h"
#include "game/battle/PeopleBubble.h"
#include "game/core/ToolMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefUpgradeData.h"
#include "tests/game/battle/BattleFixture.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

template <class T>
std::vector<T*> Live() {
    std::vector<T*> out;
    engine::World::Instance().FindObjectsOfType(out);
    return out;
}

class FloorWidgetsTest : public testing_support::BattleFixture {
protected:
    static FloorUnlockUI* Widget() {
        return engine::World::Instance().FindObjectOfType<FloorUnlockUI>(true);
    }
    // The floor has fallen as zombies bring floors down, but the one above has not opened on
    // its own, as it does once its level is on screen.
    static void FallWithoutOpening(int layer) {
        for (int l = 1; l <= layer; ++l) {
            Floor(l)->IsUnlock->SetValue(true);
            Floor(l)->Life->SetValue(0);
            Floor(l)->IsAlive->SetValue(false);
        }
    }
    static double Cost(int layer) { return Floor(layer)->GetUnlockCost(); }
};

TEST_F(FloorWidgetsTest, TheWidgetIsMadeOnceAtStartAndTakesItsPointsThroughTheMainCamera) {
    Boot();
    std::vector<FloorUnlockUI*> all;
    engine::World::Instance().FindObjectsOfType(all, true);
    ASSERT_EQ(all.size(), 1u);
    FloorUnlockUI* ui = all[0];
    ASSERT_NE(ui->canvas, nullptr);
    ASSERT_NE(ui->txtLevel, nullptr);
    ASSERT_NE(ui->txtCost, nullptr);
    ASSERT_NE(ui->btnUnlock, nullptr);
    ASSERT_NE(ui->goNone, nullptr);
    EXPECT_EQ(ui->canvas->renderMode(), engine::RenderMode::WorldSpace);
    EXPECT_EQ(ui->canvas->worldCamera(), CameraMgr::Instance()->MainCam);
    EXPECT_NE(ui->canvas->worldCamera(), nullptr);
    // A fresh building offers nothing.
    EXPECT_FALSE(ui->IsShown());
    EXPECT_EQ(ui->Offered(), nullptr);
}

TEST_F(FloorWidgetsTest, OnlyTheFloorAboveAFallenHighestFloorIsOffered) {
    Boot();
    FloorUnlockUI* ui = Widget();
    ASSERT_NE(ui, nullptr);
    const int top = Building()->TotalLayers();
    struct Case {
        const char* what;
        int fallen;   // floors 1..fallen fall, the next stays shut (0: none)
        int offered;  // 0: nothing
    };
    for (Case c : {Case{"fresh building", 0, 0}, Case{"floor 1 fell", 1, 2},
                   Case{"floors 1 and 2 fell", 2, 3}, Case{"the top floor fell", top, 0}}) {
        QuitAndBoot();
        ui = Widget();
        FallWithoutOpening(c.fallen);
        ui->CheckOpen();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ui->IsShown(), c.offered != 0);
        EXPECT_EQ(ui->Offered(), c.offered ? Floor(c.offered) : nullptr);
        if (!c.offered) continue;
        EXPECT_EQ(ui->txtLevel->text(), "Floor " + std::to_string(c.offered));
        EXPECT_EQ(ui->txtCost->text(), ToolMgr::GetCoinString(Cost(c.offered)));
        // Beside its floor's middle, at the widget's own place otherwise.
        const engine::Vector3 at = ui->transform()->position();
        EXPECT_FLOAT_EQ(at.y, Floor(c.offered)->GetLayerMidHigh());
        EXPECT_FLOAT_EQ(at.x, -4.57f);
        EXPECT_FLOAT_EQ(at.z, -11.35f);
    }
}

TEST_F(FloorWidgetsTest, TheCoverFollowsThePurseAndAClickOpensTheFloorOnlyWhenItCanBePaid) {
    Boot();
    FloorUnlockUI* ui = Widget();
    FallWithoutOpening(1);
    Game()->Coin->SetValue(0);
    ui->CheckOpen();
    const double cost = Cost(2);
    ASSERT_GT(cost, 0);
    EXPECT_TRUE(ui->goNone->activeSelf());

    // Short by a coin: the cover stays, a click pays nothing and opens nothing.
    Game()->Coin->SetValue(cost - 1);
    EXPECT_TRUE(ui->goNone->activeSelf());
    ui->btnUnlock->onClick.Invoke();
    EXPECT_FALSE(Floor(2)->IsUnlock->Value());
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), cost - 1);
    EXPECT_TRUE(ui->IsShown());

    // Exactly enough: the cover goes; the click pays, opens the floor and the offer is over.
    Game()->Coin->SetValue(cost);
    EXPECT_FALSE(ui->goNone->activeSelf());
    ui->btnUnlock->onClick.Invoke();
    EXPECT_TRUE(Floor(2)->IsUnlock->Value());
    EXPECT_DOUBLE_EQ(Game()->Coin->Value(), 0);
    EXPECT_FALSE(ui->IsShown());
    EXPECT_EQ(ui->Offered(), nullptr);
}

TEST_F(FloorWidgetsTest, TheOfferIsLookedAtAgainWhenItsPriceFallsTheFloorOpensOrTheLevelChanges) {
    Boot();
    FloorUnlockUI* ui = Widget();
    FallWithoutOpening(1);
    ui->CheckOpen();
    ASSERT_TRUE(ui->IsShown());

    // The price falls with the unlock-cost upgrade, and only with that one.
    const std::string before = ui->txtCost->text();
    UpgradeMgr::Instance()->GetUpgradeData(0)->LevelUp(1);  // the zombies' life
    EXPECT_EQ(ui->txtCost->text(), before);
    // The shipped tables sell no floor discount (a floor opens by itself when the one below
    // falls, so it would buy nothing); the widget still honours one, given here as a row.
    static RefUpgradeData discount;
    discount.Id = 99;
    discount.Index = 16;
    discount.UpgradeItem = EnumUpgradeItem::LowerUnlockCost;
    discount.MaxLevel = 5;
    discount.BaseCost = 3;
    discount.CostAdd = 3;
    discount.GainPerLevel = 0.05f;
    discount.UsePercent = true;
    discount.UpgradeType = EnumUpgradeType::Epic;
    UpgradeMgr::Instance()->UpgradeList.push_back(std::make_unique<UpgradeData>(discount));
    UpgradeData* cheaper = UpgradeMgr::Instance()->UpgradeList.back().get();
    const double full = Cost(2);
    cheaper->LevelUp(1);
    ASSERT_LT(Cost(2), full);
    EXPECT_EQ(ui->txtCost->text(), ToolMgr::GetCoinString(Cost(2)));
    EXPECT_NE(ui->txtCost->text(), before);

    // The floor opens by another way than the button: the offer goes.
    Floor(2)->Unlock();
    EXPECT_FALSE(ui->IsShown());

    // A new level brings a fresh building: nothing to offer.
    FallWithoutOpening(2);
    ui->CheckOpen();
    ASSERT_EQ(ui->Offered(), Floor(3));
    Game()->Level->SetValue(2);
    EXPECT_EQ(Scene()->Level, 2);
    EXPECT_FALSE(ui->IsShown());
}

TEST_F(FloorWidgetsTest, TheWidgetKeepsBesideItsFloorWhileTheBuildingSinks) {
    Boot();
    FloorUnlockUI* ui = Widget();
    FallWithoutOpening(1);
    ui->CheckOpen();
    engine::Transform* b = Building()->transform();
    b->SetPosition(b->position() - engine::Vector3(0, 1.5f, 0));
    Frames(1);
    EXPECT_FLOAT_EQ(ui->transform()->position().y, Floor(2)->GetLayerMidHigh());
}

TEST_F(FloorWidgetsTest, TheIncomeLabelRisesOverABuildingHoldingZombiesAndGoesAfterASecond) {
    Boot();
    Seconds(2.5f);
    EXPECT_TRUE(Live<FloorCoinUI>().empty()) << "no zombies inside, no income to show";

    for (int i = 0; i < 5; ++i)
        EnterOne();
    ASSERT_GT(Building()->GetCorpseCount(), 0);
    ASSERT_TRUE(RunUntil([] { return !Live<FloorCoinUI>().empty(); }, 1.2f));
    FloorCoinUI* label = Live<FloorCoinUI>()[0];
    const engine::Vector3 at = label->transform()->position();
    EXPECT_GE(at.x, 11.9f);
    EXPECT_LE(at.x, 14.0f);
    EXPECT_FLOAT_EQ(at.y, 4.93f);
    EXPECT_GE(at.z, 5.9f);
    EXPECT_LE(at.z, 8.0f);
    ASSERT_NE(label->txtCoin, nullptr);
    EXPECT_EQ(label->txtCoin->text(), ToolMgr::GetCoinString("+", Game()->GetEarnPerSec(), "", 2));
    ASSERT_NE(label->anim, nullptr);
    EXPECT_EQ(label->anim->GetCurrentAnimatorStateInfo(0).shortNameHash,
              engine::Animator::StringToHash("uiCoinMove"));

    // Back to the pool a second later, and the same label is shown again the next time.
    engine::GameObject* go = label->gameObject();
    int frames = 0;
    while (go->activeSelf() && frames < 120) {
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    ASSERT_TRUE(RunUntil([go] { return go->activeSelf(); }, 1.2f));
    EXPECT_EQ(Live<FloorCoinUI>().size(), 1u);
}

class BubbleTest : public testing_support::BattleFixture {
protected:
    static People* Defender(int floor, int window) {
        return Floor(floor)->WindowList()[window]->PeoplePos()->people;
    }
};

TEST_F(BubbleTest, ABubbleShowsTheLineAtItsDefenderFacingTheCameraAndGivesItsPlaceBack) {
    Boot();
    People* p = Defender(1, 0);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(People::DialogCount, 0);
    p->ShowDialog("走开!");
    EXPECT_EQ(People::DialogCount, 1);
    std::vector<PeopleBubble*> up = Live<PeopleBubble>();
    ASSERT_EQ(up.size(), 1u);
    PeopleBubble* bubble = up[0];
    EXPECT_EQ(bubble->transform()->position(), p->transform()->position());
    EXPECT_EQ(bubble->transform()->rotation(),
              CameraMgr::Instance()->MainCam->transform()->rotation());
    // The windows face the road: the left side speaks.
    ASSERT_NE(bubble->goLeft, nullptr);
    ASSERT_NE(bubble->goRight, nullptr);
    EXPECT_TRUE(bubble->goLeft->activeSelf());
    EXPECT_FALSE(bubble->goRight->activeSelf());
    EXPECT_EQ(bubble->txtLeft->text(), "走开!");
    EXPECT_EQ(bubble->txtRight->text(), "走开!");
    EXPECT_GE(bubble->TimeLeft(), PeopleBubble::MinTime);
    EXPECT_LE(bubble->TimeLeft(), PeopleBubble::MaxTime);

    Seconds(bubble->TimeLeft() + 0.1f);
    EXPECT_FALSE(bubble->gameObject()->activeSelf());
    EXPECT_EQ(People::DialogCount, 0);

    // One taken away before its time gives its place back too.
    p->ShowDialog("坚持住!");
    ASSERT_EQ(People::DialogCount, 1);
    engine::World::Instance().Destroy(Live<PeopleBubble>()[0]->gameObject());
    Frames(1);
    EXPECT_EQ(People::DialogCount, 0);
}

TEST_F(BubbleTest, AtMostTwoBubblesAreUpWhateverHowManyDefendersWantToSpeak) {
    Boot();
    ASSERT_NE(Send(false), nullptr);  // a zombie on the road to talk about
    std::vector<People*> speakers;
    for (Window* w : Building()->AllWindowList())
        if (People* p = w->PeoplePos()->people) speakers.push_back(p);
    ASSERT_GE(speakers.size(), 3u);
    for (int round = 0; round < 50; ++round)
        for (People* p : speakers) {
            p->AddDialog();
            ASSERT_LE(People::DialogCount, 2);
        }
    EXPECT_EQ(People::DialogCount, 2);
    EXPECT_EQ(Live<PeopleBubble>().size(), 2u);
}

// The floor list: five entries, as on a screen made for buildings of up to five floors.
class FloorItemTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        auto& world = engine::World::Instance();
        engine::GameObject* list = world.CreateGameObject("floors");
        for (int i = 0; i < 5; ++i) {
            engine::GameObject* go =
                world.CreateGameObject("floor" + std::to_string(i), list->transform());
            go->AddComponent<engine::Image>();
            world.CreateGameObject("Text", go->transform())->AddComponent<engine::Text>();
            world.CreateGameObject("Image", go->transform())->AddComponent<engine::Image>();
            items.push_back(go->AddComponent<FloorItem>());
            items.back()->Init(go->transform()->GetSiblingIndex() + 1);
        }
    }
    std::vector<FloorItem*> items;
};

TEST_F(FloorItemTest, EntriesBeyondTheBuildingHideAndTheCurrentFloorStandsOut) {
    for (FloorItem* item : items)
        item->SetMaxFloor(4);
    const engine::Color green = ToolMgr::HtmlToColor("5EE95B");
    const engine::Color red = ToolMgr::HtmlToColor("EE6452");
    const engine::Color grey = ToolMgr::HtmlToColor("ABABAB");
    for (FloorItem* item : items)
        item->SetCurFloor(3);
    struct Row {
        bool shown, number, mark;
        float scale;
        engine::Color bg;
    };
    const Row rows[] = {{true, false, true, 1.0f, green},
                        {true, false, true, 1.0f, green},
                        {true, true, false, 1.25f, red},
                        {true, true, false, 1.0f, grey},
                        {false, true, false, 1.0f, grey}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const FloorItem* item = items[static_cast<size_t>(i)];
        const Row& r = rows[i];
        EXPECT_EQ(item->Index, i + 1);
        EXPECT_EQ(item->txtFloor->text(), std::to_string(i + 1));
        EXPECT_EQ(item->gameObject()->activeSelf(), r.shown);
        EXPECT_EQ(item->txtFloor->gameObject()->activeSelf(), r.number);
        EXPECT_EQ(item->goComplete->activeSelf(), r.mark);
        EXPECT_EQ(item->transform()->localScale(), engine::Vector3(r.scale, r.scale, r.scale));
        EXPECT_EQ(item->imgBg->color, r.bg);
    }
    // A larger building shows the fifth entry again; the next floor moves the marks on.
    items[4]->SetMaxFloor(6);
    EXPECT_TRUE(items[4]->gameObject()->activeSelf());
    items[2]->SetCurFloor(4);
    EXPECT_EQ(items[2]->imgBg->color, green);
    EXPECT_EQ(items[2]->transform()->localScale(), engine::Vector3(1, 1, 1));
    EXPECT_TRUE(items[2]->goComplete->activeSelf());
}

}  // namespace

// The task, rating and end screens from their shipped templates over the booted game, driven
// through the event system as a player taps them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/NativeRating.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScreen.h"
#include "game/core/ObjectPool.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/screens/GameOverWindow.h"
#include "game/screens/MainWindow.h"
#include "game/screens/MissionItem.h"
#include "game/screens/RateWindow.h"
#include "game/screens/TaskWindow.h"
#include "tests/game/battle/BattleFixture.h"

using game::TaskState;
using game::TaskWindow;

namespace {

// Boots the game at 1080 by 1920 and plays the mission list, the rating prompt and the end screen
// by taps, then compares what the screens show with what the managers hold. SetUp leaves the main
// screen open, and OpenTasks enters the list through its button, so that screen has to be showing
// first. The list's rows come from the shared object pool, go back on closing and are taken out
// again on reopening. A row is therefore only a view: mission state is read from the TaskData
// behind it.
class TaskScreens : public testing_support::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        SetScreen(1080, 1920);
        Boot();
        Seconds(0.5f);
        ASSERT_TRUE(game::MainWindow::Instance()->hasOpen);
    }
    static engine::EventSystem& events() { return engine::EventSystem::current(); }
    // The path is relative to the window's own transform. A path that leads nowhere gives null
    // instead of failing here.
    static engine::GameObject* Control(const game::BaseWindow* w, const char* path) {
        engine::Transform* t = w->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // The main screen's task button, as the player opens the list.
    static TaskWindow* OpenTasks() {
        EXPECT_TRUE(events().Click(Control(game::MainWindow::Instance(), "Root/BtnTask")));
        Seconds(0.5f);  // the open animation
        TaskWindow* w = TaskWindow::Instance();
        // EXPECT and not ASSERT, because the fatal gtest macros return without a value and cannot
        // stand in a function that returns one.
        EXPECT_TRUE(w && w->hasOpen);
        return w;
    }
    // What the rows show, in order: "title|description|progress".
    static std::vector<std::string> Rows(const TaskWindow* w) {
        std::vector<std::string> rows;
        for (const game::MissionItem* row : w->missionItemList)
            rows.push_back(row->txtTittle->text() + "|" + row->txtContent->text() + "|" +
                           row->txtProgress->text());
        return rows;
    }
    static game::TaskData* Shown(int i) { return game::TaskMgr::Instance()->ShowList.at(i); }
    // The amount held by the coin reward: 0 while the first mission runs, 120 after its one
    // payment.
    static double CoinsGranted() {
        return game::RewardMgr::Instance()->GetRewardData(game::RewardType::AddCoin)->RewardValue();
    }
    // Counts the mission rows lying in the pool under their clone name: 0 with the list open, 3
    // once its three rows are given back.
    static int Parked() { return game::ObjectPool::Instance()->ParkedCount("mission(Clone)"); }
};

TEST_F(TaskScreens, ARunningMissionPaysNothingAndACompletedOnePaysOnceAndGivesItsPlace) {
    TaskWindow* w = OpenTasks();
    ASSERT_EQ(w->missionItemList.size(), 3u);
    EXPECT_EQ(Rows(w),
              (std::vector<std::string>{"更多僵尸|派出30只僵尸|0/30", "研究|完成5次研究|0/5",
                                        "解锁楼层|攻占到第2层|0/2"}));
    game::MissionItem* first = w->missionItemList[0];
    // Kept apart from its row, so that the mission's final state can still be read after the list
    // has been rebuilt without it.
    game::TaskData* zombies = first->taskData;
    ASSERT_EQ(zombies->TaskId(), 101);
    EXPECT_EQ(first->txtRewardCount->text(), "120");
    EXPECT_TRUE(first->goNone->activeSelf());

    // Covered while it runs: a tap there collects nothing.
    engine::GameObject* collect = first->btnCollect->gameObject();
    engine::Vector2 at;
    // The result is dropped because the button is covered; the call is there for the point it
    // writes to at. ClickAt then taps that position and leaves it to the event system who receives
    // the tap.
    events().CanPress(collect, &at);
    events().ClickAt(at);
    Frames(1);
    EXPECT_EQ(zombies->TaskState(), TaskState::Start);
    EXPECT_EQ(CoinsGranted(), 0);

    // Progress shows as it comes; completing uncovers the button at once, without a frame.
    game::TaskMgr::Instance()->AddTaskProgress(game::TaskTarget::ProduceZombies, 12);
    // Read without a frame in between, so the row has to follow progress inside the call: 12 of 30
    // fills 0.4 of the bar, and 18 more reaches 30.
    EXPECT_EQ(first->txtProgress->text(), "12/30");
    EXPECT_FLOAT_EQ(first->imgFill->fillAmount(), 0.4f);
    game::TaskMgr::Instance()->AddTaskProgress(game::TaskTarget::ProduceZombies, 18);
    EXPECT_FALSE(first->goNone->activeSelf());
    ASSERT_TRUE(events().CanPress(collect, &at));

    // Two quick taps on the same spot: the first pays and rebuilds the list, the second lands
    // on the next mission's covered button.
    events().ClickAt(at);
    // No frame runs between the taps, so the first must finish the rebuild by itself. Were the old
    // row still there, this tap could collect again.
    events().ClickAt(at);
    Frames(1);
    EXPECT_EQ(zombies->TaskState(), TaskState::GetReward);
    // One payment of 120, not 240, although two taps landed.
    EXPECT_EQ(CoinsGranted(), 120);
    ASSERT_EQ(w->missionItemList.size(), 3u);
    // The other missions move up one place and the next in line joins at the end.
    EXPECT_EQ(Rows(w), (std::vector<std::string>{"研究|完成5次研究|0/5", "解锁楼层|攻占到第2层|0/2",
                                                 "更多僵尸|派出300只僵尸|0/300"}));
    for (const game::MissionItem* row : w->missionItemList)
        EXPECT_TRUE(row->goNone->activeSelf()) << row->txtContent->text();
    EXPECT_EQ(w->missionItemList[2]->taskData->TaskState(), TaskState::Start);
}

TEST_F(TaskScreens, ClosingGivesEveryRowBackAndReopeningShowsTheListAsItIsThen) {
    TaskWindow* w = OpenTasks();
    ASSERT_EQ(w->missionItemList.size(), 3u);
    EXPECT_EQ(Parked(), 0);
    ASSERT_TRUE(events().Click(Control(w, "Root/BG/btnClose")));
    Frames(1);
    Seconds(0.5f);  // the close animation
    EXPECT_FALSE(w->hasOpen);
    EXPECT_TRUE(w->missionItemList.empty());
    // Parked, not destroyed: the three rows leave the window's root as well as its list, and the
    // next opening empties the pool again.
    EXPECT_EQ(Parked(), 3);
    EXPECT_EQ(w->tranRoot->childCount(), 0);

    // Meanwhile a mission is completed and collected elsewhere; nothing follows it while closed.
    game::TaskData* research = Shown(1);
    // Sets 4 of the 5 researches, so the single one added next reaches the target and TryComplete
    // can collect.
    research->TaskNum.SetValue(4);
    game::TaskMgr::Instance()->AddTaskProgress(game::TaskTarget::ResearchTimes, 1);
    research->TryComplete();

    w = OpenTasks();
    EXPECT_EQ(Parked(), 0);
    // Collecting the research brings in the same 300-zombie mission as collecting the 30-zombie
    // one did, so the newcomer follows the queue and not the kind of mission collected.
    EXPECT_EQ(Rows(w),
              (std::vector<std::string>{"更多僵尸|派出30只僵尸|0/30", "解锁楼层|攻占到第2层|0/2",
                                        "更多僵尸|派出300只僵尸|0/300"}));
}

TEST_F(TaskScreens, RatingYesRatesAfterClosingNoOnlyClosesAndNextBringsTheMainScreenBack) {
    game::RateMgr* rate = game::RateMgr::Instance();
    // Later counts are compared with this one, so rating requests made earlier in the process do
    // not matter.
    const int flows = engine::NativeRating::ShowCount();
    rate->OpenWindow();
    Seconds(0.5f);
    game::RateWindow* r = game::RateWindow::Instance();
    ASSERT_TRUE(r && r->hasOpen);
    ASSERT_TRUE(events().Click(r->btnNo));
    Frames(1);
    EXPECT_FALSE(r->hasOpen);
    EXPECT_FALSE(rate->HasRated());
    EXPECT_EQ(engine::NativeRating::ShowCount(), flows);

    rate->OpenWindow();
    Seconds(0.5f);
    ASSERT_TRUE(r->hasOpen);
    ASSERT_TRUE(events().Click(r->btnYes));
    Frames(1);
    EXPECT_FALSE(r->hasOpen);
    EXPECT_TRUE(rate->HasRated());
    EXPECT_EQ(engine::NativeRating::ShowCount(), flows + 1);
    // Both rounds count, the one answered No and the one answered Yes, while HasRated changed only
    // with the second.
    EXPECT_EQ(rate->RateCount(), 2);

    // The main screen is closed first; otherwise finding it open at the end would prove nothing
    // about the Next button.
    game::WindowMgr::Instance()->CloseWindow("MainWindow");
    game::WindowMgr::Instance()->OpenWindow<game::GameOverWindow>();
    Seconds(0.5f);
    game::GameOverWindow* over = game::GameOverWindow::Instance();
    ASSERT_TRUE(over && over->hasOpen);
    ASSERT_TRUE(events().Click(over->btnNext));
    Frames(1);
    EXPECT_FALSE(over->hasOpen);
    EXPECT_TRUE(game::MainWindow::Instance()->hasOpen);
}

}  // namespace

// Missions on the shipped task table: the three shown, the two ways of counting, floors that
// set the progress, collection and its reward, the badge, and the states kept across a restart.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalDataBuffer.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

// The helpers ask the manager singletons afresh on each call, so a test that restarts the game
// looks its tasks up again by id instead of keeping pointers from the earlier run.
class TaskTest : public testing_support::GameFixture {
protected:
    static TaskMgr* Tasks() { return TaskMgr::Instance(); }
    // The pointer is borrowed from taskDataList, which owns the task. An id missing from the table
    // gives nullptr, and the tests use the result unchecked, so they may name only ids that exist.
    static TaskData* Task(int id) {
        for (const auto& t : Tasks()->taskDataList)
            if (t->TaskId() == id) return t.get();
        return nullptr;
    }
    // Ids come out in ShowList order, so comparing the result checks the order on screen as well
    // as which tasks are there.
    static std::vector<int> Shown() {
        std::vector<int> ids;
        for (const TaskData* t : Tasks()->ShowList)
            ids.push_back(t->TaskId());
        return ids;
    }
    // Works only for types that have a reward record, since GetRewardData returns nullptr for the
    // others.
    static double RewardValue(RewardType t) {
        return RewardMgr::Instance()->GetRewardData(t)->RewardValue();
    }
};

TEST_F(TaskTest, TheFirstThreeUncollectedAreShownAndCollectingBringsTheNextWhichCountsFromThen) {
    Boot();
    EXPECT_EQ(Shown(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(Task(104)->TaskState(), TaskState::NotStart);
    EXPECT_FALSE(Task(104)->IsShow);

    // Counted by every running task of the level, shown or not; not by one not yet started.
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 1);
    // 1 + 28 = 29 leaves task 101 one short of its target of 30, so nothing may be complete yet.
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 28);
    EXPECT_EQ(Task(101)->TaskNum.Value(), 29.0);
    EXPECT_EQ(Task(104)->TaskNum.Value(), 0.0);
    EXPECT_EQ(Tasks()->GetCompleteCount(), 0);
    // 29 + 5 would be 34, which passes the target and shows the clamp.
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 5);
    EXPECT_EQ(Task(101)->TaskState(), TaskState::Complete);
    EXPECT_EQ(Task(101)->TaskNum.Value(), 30.0);  // held at the target
    EXPECT_EQ(Task(101)->GetProgressDesc(), "30/30");
    EXPECT_EQ(Tasks()->GetCompleteCount(), 1);

    // Collecting pays the reward and frees a place in the list. Task 104 fills it and starts only
    // now, so the earlier 34 zombies are not credited and the next 5 read as 5.
    Task(101)->TryComplete();
    EXPECT_EQ(Task(101)->TaskState(), TaskState::GetReward);
    EXPECT_EQ(RewardValue(RewardType::AddCoin), 120.0);  // 120 s of income, paid by the screen
    EXPECT_EQ(Shown(), (std::vector<int>{102, 103, 104}));
    EXPECT_EQ(Task(104)->TaskState(), TaskState::Start);
    EXPECT_TRUE(Task(104)->IsShow);
    EXPECT_FALSE(Task(101)->IsShow);
    EXPECT_EQ(Tasks()->GetCompleteCount(), 0);
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 5);
    EXPECT_EQ(Task(104)->TaskNum.Value(), 5.0);
    EXPECT_EQ(Task(104)->GetDesc(), "派出300只僵尸");

    Task(101)->TryComplete();  // collected once only
    EXPECT_EQ(RewardValue(RewardType::AddCoin), 120.0);
}

TEST_F(TaskTest, AFloorTaskTakesTheFloorNumberAndCompletesOnItsFloor) {
    Boot();
    TaskData* floor4 = Task(106);  // counts from the start though not shown
    for (int floor : {1, 2, 3}) {
        // This target replaces the progress instead of adding to it. Added up, floors 1, 2 and 3
        // would make 6 and complete the floor-4 task too early.
        Tasks()->AddTaskProgress(TaskTarget::UnlockFloor, floor);
        EXPECT_EQ(floor4->TaskNum.Value(), floor);
    }
    EXPECT_EQ(floor4->TaskState(), TaskState::Start);
    EXPECT_EQ(Task(103)->TaskState(), TaskState::Complete);  // floor 2 was its target
    Tasks()->AddTaskProgress(TaskTarget::UnlockFloor, 4);
    EXPECT_EQ(floor4->TaskState(), TaskState::Complete);
    EXPECT_EQ(floor4->TaskNum.Value(), 4.0);
    EXPECT_EQ(Tasks()->GetCompleteCount(), 1);  // the floor-4 task is not shown
    EXPECT_FLOAT_EQ(floor4->GetProgress(), 1.0f);

    Task(103)->TryComplete();
    EXPECT_EQ(RewardValue(RewardType::Diamond), 3.0);  // 3 diamonds
}

TEST_F(TaskTest, AnUpgradeOfThreeLevelsIsOneResearch) {
    Boot();
    TaskData* research = Task(102);
    UpgradeData* attack = UpgradeMgr::Instance()->GetUpgradeData(1);
    // LevelUp reports the research itself, once per call: four calls make 4, and the later call
    // with three levels adds one more.
    for (int i = 0; i < 4; ++i)
        attack->LevelUp(1);
    EXPECT_EQ(research->GetProgressDesc(), "4/5");
    EXPECT_FLOAT_EQ(research->GetProgress(), 0.8f);
    attack->LevelUp(3);
    EXPECT_EQ(research->TaskState(), TaskState::Complete);
    EXPECT_EQ(research->GetProgressDesc(), "5/5");
    research->TryComplete();
    EXPECT_EQ(RewardValue(RewardType::Diamond), 3.0);
}

TEST_F(TaskTest, OnlyTheCurrentLevelsTasksCountAndShow) {
    Boot();
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 10);
    EXPECT_EQ(Task(201)->TaskState(), TaskState::Start);  // counts at any time, once level 2
    EXPECT_EQ(Task(201)->TaskNum.Value(), 0.0);
    // The level rise swaps the shown list but leaves level 1 progress alone, so task 101 still
    // reads 10 after the next ten zombies, not 20.
    Game()->LevelUp();
    EXPECT_EQ(Shown(), (std::vector<int>{201, 202, 203}));
    EXPECT_FALSE(Task(102)->IsShow);
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 10);
    EXPECT_EQ(Task(201)->TaskNum.Value(), 10.0);
    EXPECT_EQ(Task(101)->TaskNum.Value(), 10.0);
}

TEST_F(TaskTest, StatesAndProgressAreKeptAcrossARestart) {
    Boot();
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 30);
    Task(101)->TryComplete();
    // These count for task 104, which the collection above has just started, hence 7 after the
    // restart and not 37.
    Tasks()->AddTaskProgress(TaskTarget::ProduceZombies, 7);
    QuitAndBoot();
    EXPECT_EQ(Task(101)->TaskState(), TaskState::GetReward);
    EXPECT_EQ(Shown(), (std::vector<int>{102, 103, 104}));
    EXPECT_EQ(Task(104)->TaskState(), TaskState::Start);
    EXPECT_EQ(Task(104)->TaskNum.Value(), 7.0);
    // One collection freed one place, so task 105 has never been started.
    EXPECT_EQ(Task(105)->TaskState(), TaskState::NotStart);
}

TEST_F(TaskTest, AnUnknownSavedStateFallsBackToTheTasksFirstState) {
    LocalDataBuffer::SetInt("Task_id101", 9);
    LocalDataBuffer::SetInt("Task_id104", -1);
    // The bad states must be in the store before the restart, because the tasks read them while
    // booting.
    LocalDataBuffer::SaveAll();
    Restart();
    // Capturing has to begin before Boot, which is when the warning is written.
    engine::LogCapture log;
    Boot();
    // The fallback depends on the task: 101 returns to Start, while 104, which waits for a free
    // place, returns to NotStart.
    EXPECT_EQ(Task(101)->TaskState(), TaskState::Start);
    EXPECT_EQ(Task(104)->TaskState(), TaskState::NotStart);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Task 101: unknown saved state 9, using 1"));
}

}  // namespace

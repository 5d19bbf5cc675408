#pragma once
// The missions: every task of the table, the (at most three) shown ones of the current game
// level, the progress the game reports, and the reward paid when a completed one is collected.
#include <memory>
#include <vector>

#include "game/core/Singleton.h"
#include "game/economy/TaskData.h"

namespace game {

class TaskMgr : public Singleton<TaskMgr> {
public:
    static constexpr int ShowCount = 3;

    // One record per table row, then the shown list, rebuilt at once and on every level change.
    void Init();
    void Tick() {}
    void Clear() {}

    // Rebuilds `list` with the first `count` tasks of the current level not yet collected,
    // starting those not yet started.
    void GetShowTask(std::vector<TaskData*>& list, int count);
    // Progress for every counting task of the current level with that target.
    void AddTaskProgress(TaskTarget target, double count);
    // Shown tasks of the current level whose reward waits to be collected.
    int GetCompleteCount() const;
    void OnTaskStateChange(TaskData* data);

    std::vector<std::unique_ptr<TaskData>> taskDataList;
    std::vector<TaskData*> ShowList;

private:
    void OnGameLevelChange(int level);
};

}  // namespace game

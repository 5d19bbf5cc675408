#pragma once
// One mission of the task table with its saved state and progress.
#include <string>

#include "engine/core/Event.h"
#include "game/economy/TaskState.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/refdata/RefTask.h"

namespace game {

class TaskData {
public:
    static constexpr const char* TaskKey = "Task_id{0}";  // {0}: the TaskID

    // Binds the progress to "CurTaskNum_<TaskID>" and reads the state; a mission that counts at
    // any time starts out counting.
    explicit TaskData(const RefTask& ref);
    TaskData(const TaskData&) = delete;
    TaskData& operator=(const TaskData&) = delete;

    const RefTask* RefData;
    LocalBindDoubleValue TaskNum;
    bool IsShow = false;

    game::TaskState TaskState() const { return taskState; }
    // Saves, raises OnTaskStateChange and sends TaskStateChange.
    void SetTaskState(game::TaskState state);

    int TaskId() const { return RefData->TaskID; }
    int Level() const { return RefData->Level; }
    game::TaskTarget TaskTarget() const { return RefData->TaskTarget; }
    game::TaskAddWay TaskAddWay() const { return RefData->TaskAddWay; }
    double TargetCount() const { return RefData->TargetCount; }

    // NotStart becomes Start; any other state stays.
    void TryStartTask();
    void SetShow(bool show) { IsShow = show; }
    // Progress while counting: a floor number replaces the progress, other targets add to it.
    void TryAddCount(game::TaskTarget target, double value);
    // Collects the reward of a completed mission.
    void TryComplete();

    float GetProgress() const;
    std::string GetProgressDesc() const;  // "4/5"
    std::string GetDesc() const;          // the row's text with the target count

    engine::Event<TaskData*> OnTaskStateChange;

private:
    game::TaskState taskState = game::TaskState::NotStart;
};

}  // namespace game

/*
 * Moves one mission from counting to collected and saves each change. TryStartTask opens counting,
 * TryAddCount completes the mission at its target, and TryComplete grants the reward; each first
 * tests the current state, so a call at the wrong time does nothing. After construction every
 * state change goes through SetTaskState, whose event lets TaskMgr rebuild its shown list.
 */
#include "game/economy/TaskData.h"

#include "engine/core/Log.h"
#include "game/core/Send.h"
#include "game/core/UtilityText.h"
#include "game/economy/RewardMgr.h"
#include "game/persistence/LocalDataBuffer.h"

namespace game {
namespace {

std::string StateKey(const RefTask& ref) {
    return Utility::Text::Format(TaskData::TaskKey, ref.TaskID);
}

}  // namespace

// The table row is kept by pointer and must outlive this object.
TaskData::TaskData(const RefTask& ref)
    : RefData(&ref), TaskNum(Utility::Text::Format("CurTaskNum_{0}", ref.TaskID), 0.0) {
    const game::TaskState def = ref.TaskAddWay == game::TaskAddWay::AnyTime
                                    ? game::TaskState::Start
                                    : game::TaskState::NotStart;
    const int saved = LocalDataBuffer::GetInt(StateKey(ref), static_cast<int>(def));
    // A state the game never writes would leave the mission stuck outside every list.
    if (saved < static_cast<int>(game::TaskState::NotStart) ||
        saved > static_cast<int>(game::TaskState::GetReward)) {
        engine::Log::Warning(Utility::Text::Format("Task {0}: unknown saved state {1}, using {2}",
                                                   ref.TaskID, saved, static_cast<int>(def)));
        // Set in memory only: SetTaskState would also save and notify while the object is still
        // being built.
        taskState = def;
    } else {
        taskState = static_cast<game::TaskState>(saved);
    }
}

void TaskData::SetTaskState(game::TaskState state) {
    // The field and the saved value change before the notifications, so a listener that reads the
    // state sees the new one.
    taskState = state;
    LocalDataBuffer::SetInt(StateKey(*RefData), static_cast<int>(taskState));
    OnTaskStateChange.Invoke(this);
    Send::SendMsg(SendType::TaskStateChange);
}

void TaskData::TryStartTask() {
    if (taskState == game::TaskState::NotStart) SetTaskState(game::TaskState::Start);
}

void TaskData::TryAddCount(game::TaskTarget target, double value) {
    if (target != TaskTarget() || taskState != game::TaskState::Start) return;
    // Reaching floor 3 and then floor 5 leaves 5, not 8.
    if (target == game::TaskTarget::UnlockFloor)
        TaskNum.SetValue(value);
    else
        TaskNum.SetValue(TaskNum.Value() + value);
    if (TaskNum.Value() >= TargetCount()) {
        // Capped before the state changes: 4 of 5 plus 3 would be 7, but listeners to the
        // completion find 5 of 5.
        TaskNum.SetValue(TargetCount());
        SetTaskState(game::TaskState::Complete);
    }
}

void TaskData::TryComplete() {
    if (taskState != game::TaskState::Complete) return;
    // Marked as collected before paying, so a second call, even one made from a reward handler, is
    // turned away by the test above.
    SetTaskState(game::TaskState::GetReward);
    if (RewardData* reward = RewardMgr::Instance()->GetRewardData(RefData->RewardType))
        reward->AddReward(RefData->Reward);
    else
        engine::Log::Error(Utility::Text::Format("Task {0}: no reward of type {1}", TaskId(),
                                                 EnumName(RefData->RewardType)));
}

float TaskData::GetProgress() const {
    // A target of 0 is reached from the start.
    if (TargetCount() <= 0) return 1.0f;
    return static_cast<float>(TaskNum.Value() / TargetCount());
}

std::string TaskData::GetProgressDesc() const {
    return Utility::Text::Format("{0}/{1}", TaskNum.Value(), TargetCount());
}

std::string TaskData::GetDesc() const {
    // Desc is itself the format string, with the target count as argument 0.
    return Utility::Text::Format(RefData->Desc, TargetCount());
}

}  // namespace game

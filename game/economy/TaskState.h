#pragma once
// Where a mission stands: not yet shown, counting, target reached, reward collected. It only
// ever moves forward.
namespace game {

enum class TaskState : int { NotStart = 0, Start = 1, Complete = 2, GetReward = 3 };

}  // namespace game

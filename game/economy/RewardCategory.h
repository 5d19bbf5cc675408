#pragma once
// A one-off grant whose value only adds up, or a boost whose value is the time it has left.
namespace game {

enum class RewardCategory : int { Once = 0, Time = 1 };

}  // namespace game

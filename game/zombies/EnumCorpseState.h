#pragma once
// Where a zombie is in its short life: waiting in the pool, hunting a defender outside, running
// to (or standing at) the building, dead, or climbing out of the ground.
namespace game {

enum class EnumCorpseState : int { Idle = 0, KillPeople = 1, Run = 2, Death = 3, ClampUp = 4 };

}  // namespace game

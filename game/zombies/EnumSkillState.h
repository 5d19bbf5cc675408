#pragma once
// The repeating skill of the mage and the laughing zombie: ready, being cast, cooling down.
namespace game {

enum class EnumSkillState : int { CanRelease = 0, Releasing = 1, Cool = 2 };

}  // namespace game

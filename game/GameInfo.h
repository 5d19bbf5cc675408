#pragma once
// The game's name and version as the title bar, the log and the save folder know them.
namespace game {
inline constexpr const char* kGameName = "Floorfall";
const char* GameVersion();
}  // namespace game

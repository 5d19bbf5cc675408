#pragma once
// What the game cannot run without, looked at before it starts: every table with rows, a building
// row for every floor of every level, all eight zombie types, and the templates start-up opens.
// A game that starts without them plays empty or stops halfway; better to say at once what is
// missing.
#include <string>

namespace game {

// The templates start-up opens, by resource path. A template start-up comes to open is added
// here.
inline constexpr const char* kStartTemplates[] = {
    "ui/UIRoot",           "ui/Win_LoadingWindow", "Prefab/Scene/Battle", "Prefab/Level/Level1",
    "Prefab/Level/Level2", "Prefab/Level/Level3",  "Prefab/Level/Level4",
};

// The game levels whose buildings must have their floors.
inline constexpr int kStartLevels = 4;

// Everything missing, in one line ("refdata/task.txt has no rows; template ui/UIRoot"), or empty
// when all is there. It reads the tables and templates from the resources without a word in the
// log: the real load reports their faults in detail.
std::string MissingForStart();

}  // namespace game

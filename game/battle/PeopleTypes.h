#pragma once
// The small enumerations of the building's defenders. Where a defender stands (at a window, on
// the ground outside, on the roof, or running away along an escape route; the names go into
// saved keys):
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

enum class EnumStandPos : int { Window = 0, Out = 1, Top = 2, Escape = 3 };

template <>
struct EnumNames<EnumStandPos> {
    static constexpr std::string_view typeName = "EnumStandPos";
    static constexpr std::array<std::pair<EnumStandPos, std::string_view>, 4> values{{
        {EnumStandPos::Window, "Window"},
        {EnumStandPos::Out, "Out"},
        {EnumStandPos::Top, "Top"},
        {EnumStandPos::Escape, "Escape"},
    }};
};

// What a defender is doing.
enum class EnumPeopleState : int { Idle = 0, Attack = 1, Scare = 2, Death = 3, Run = 4 };

// What a defender holds.
enum class EnumWeaponType : int { None = 0, Gun = 1, MachineGun = 2 };

// A window place's history, saved: never manned, manned, or its defender was killed.
enum class EnumSurvivalState : int { None = 0, Attack = 1, Death = 2 };

}  // namespace game

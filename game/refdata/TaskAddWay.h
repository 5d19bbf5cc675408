#pragma once
// When a mission's progress counts. There is no 0: an empty cell reads as 0, which names neither.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

enum class TaskAddWay : int { AnyTime = 1, OnlyTaskStart = 2 };

template <>
struct EnumNames<TaskAddWay> {
    static constexpr std::string_view typeName = "TaskAddWay";
    static constexpr std::array<std::pair<TaskAddWay, std::string_view>, 2> values{{
        {TaskAddWay::AnyTime, "AnyTime"},
        {TaskAddWay::OnlyTaskStart, "OnlyTaskStart"},
    }};
};

}  // namespace game

/*
 * Defines the things a mission can count, together with the spelling of each.
 */
#pragma once
// What a mission counts.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

// Null is the zero value, with which a RefTask starts before its row is read.
enum class TaskTarget : int { Null = 0, ProduceZombies = 1, ResearchTimes = 2, UnlockFloor = 3 };

template <>
struct EnumNames<TaskTarget> {
    static constexpr std::string_view typeName = "TaskTarget";
    // A new target needs a pair here and a larger array size.
    static constexpr std::array<std::pair<TaskTarget, std::string_view>, 4> values{{
        {TaskTarget::Null, "Null"},
        {TaskTarget::ProduceZombies, "ProduceZombies"},
        {TaskTarget::ResearchTimes, "ResearchTimes"},
        {TaskTarget::UnlockFloor, "UnlockFloor"},
    }};
};

}  // namespace game

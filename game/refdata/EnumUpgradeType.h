#pragma once
// How an upgrade is paid: coins (lost at each new game level) or diamonds (kept for good).
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

enum class EnumUpgradeType : int { Common = 0, Epic = 1 };

template <>
struct EnumNames<EnumUpgradeType> {
    static constexpr std::string_view typeName = "EnumUpgradeType";
    static constexpr std::array<std::pair<EnumUpgradeType, std::string_view>, 2> values{{
        {EnumUpgradeType::Common, "Common"},
        {EnumUpgradeType::Epic, "Epic"},
    }};
};

}  // namespace game

/*
 * Defines the kinds of reward and the spelling of each, so that table text and enum values can be
 * matched.
 */
#pragma once
// What a mission, a tip or an advertisement pays.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

enum class RewardType : int {
    None = 0,
    AddCoin = 1,
    Diamond = 2,
    RemoveAds = 3,
    DoubleGet = 4,
    DoubleSpeed = 5
};

template <>
struct EnumNames<RewardType> {
    static constexpr std::string_view typeName = "RewardType";
    // The size is written by hand: a new reward needs its pair here and a larger count. A count
    // too large would add blank entries that read as None.
    static constexpr std::array<std::pair<RewardType, std::string_view>, 6> values{{
        {RewardType::None, "None"},
        {RewardType::AddCoin, "AddCoin"},
        {RewardType::Diamond, "Diamond"},
        {RewardType::RemoveAds, "RemoveAds"},
        {RewardType::DoubleGet, "DoubleGet"},
        {RewardType::DoubleSpeed, "DoubleSpeed"},
    }};
};

}  // namespace game

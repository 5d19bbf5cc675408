/*
 * Numbers the upgrade effects and pairs each with the name used in text, which lets ParseEnum
 * accept either form: "growspeed" and "2" both give GrowSpeed.
 */
#pragma once
// Which effect an upgrade feeds; the gains of one item add up wherever the effect applies.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

// AttackPower is zero and therefore what a value-initialised EnumUpgradeItem holds, including
// GetEnum's fallback.
enum class EnumUpgradeItem : int {
    AttackPower = 0,
    Revenue = 1,
    GrowSpeed = 2,
    AdditionalZombie = 3,
    AttackSpeed = 4,
    GrowCapacity = 5,
    VideoTime = 6,
    LowerUnlockCost = 7,
    RunBonus = 8,
    ZombieLife = 9
};

template <>
struct EnumNames<EnumUpgradeItem> {
    static constexpr std::string_view typeName = "EnumUpgradeItem";
    // Parsing and naming see just these pairs; an enumerator left out would be refused by
    // ParseEnum and get an empty name from EnumName.
    static constexpr std::array<std::pair<EnumUpgradeItem, std::string_view>, 10> values{{
        {EnumUpgradeItem::AttackPower, "AttackPower"},
        {EnumUpgradeItem::Revenue, "Revenue"},
        {EnumUpgradeItem::GrowSpeed, "GrowSpeed"},
        {EnumUpgradeItem::AdditionalZombie, "AdditionalZombie"},
        {EnumUpgradeItem::AttackSpeed, "AttackSpeed"},
        {EnumUpgradeItem::GrowCapacity, "GrowCapacity"},
        {EnumUpgradeItem::VideoTime, "VideoTime"},
        {EnumUpgradeItem::LowerUnlockCost, "LowerUnlockCost"},
        {EnumUpgradeItem::RunBonus, "RunBonus"},
        {EnumUpgradeItem::ZombieLife, "ZombieLife"},
    }};
};

}  // namespace game

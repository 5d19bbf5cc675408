/*
 * Numbers the zombie kinds and pairs each with its table spelling, so ParseEnum reads "highhp" and
 * "2" alike as HighHp.
 */
#pragma once
// The kinds of zombie; each type row of the zombie table names one.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

// Common is zero, so GetEnum falls back to it for an empty or unknown cell.
enum class EnumCorpseType : int {
    Common = 0,
    Speed = 1,
    HighHp = 2,
    Mage = 3,
    Shield = 4,
    Laugh = 5,
    Coin = 6,
    Boom = 7
};

template <>
struct EnumNames<EnumCorpseType> {
    static constexpr std::string_view typeName = "EnumCorpseType";
    // A new kind needs its pair here and a larger size, or ParseEnum refuses it.
    static constexpr std::array<std::pair<EnumCorpseType, std::string_view>, 8> values{{
        {EnumCorpseType::Common, "Common"},
        {EnumCorpseType::Speed, "Speed"},
        {EnumCorpseType::HighHp, "HighHp"},
        {EnumCorpseType::Mage, "Mage"},
        {EnumCorpseType::Shield, "Shield"},
        {EnumCorpseType::Laugh, "Laugh"},
        {EnumCorpseType::Coin, "Coin"},
        {EnumCorpseType::Boom, "Boom"},
    }};
};

}  // namespace game

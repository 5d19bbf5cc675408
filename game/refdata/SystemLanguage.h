#pragma once
// The languages a device can report. The game shows Chinese texts whatever the device says; the
// value is kept for labels that may one day follow it.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

enum class SystemLanguage : int {
    Unknown = 0,
    English = 1,
    ChineseSimplified = 2,
    ChineseTraditional = 3,
    Japanese = 4,
    Korean = 5
};

template <>
struct EnumNames<SystemLanguage> {
    static constexpr std::string_view typeName = "SystemLanguage";
    static constexpr std::array<std::pair<SystemLanguage, std::string_view>, 6> values{{
        {SystemLanguage::Unknown, "Unknown"},
        {SystemLanguage::English, "English"},
        {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
        {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
        {SystemLanguage::Japanese, "Japanese"},
        {SystemLanguage::Korean, "Korean"},
    }};
};

}  // namespace game

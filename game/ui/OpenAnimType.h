#pragma once
// How a window comes in and goes out.
#include <cstdint>
#include <initializer_list>

namespace game {

enum class OpenAnimType : std::int32_t {
    None = 0,
    Position = 1,
    Scale = 2,
    Alpha = 3,
    ScaleAndAlpha = 4,
    Custom = 5,
};

// Names as templates write them, in value order.
inline constexpr std::initializer_list<const char*> kOpenAnimTypeNames = {
    "None", "Position", "Scale", "Alpha", "ScaleAndAlpha", "Custom"};

}  // namespace game

#pragma once
// The three kinds of ad the handler loads, each with its own retry wait.
#include <array>
#include <string_view>
#include <utility>

#include "game/refdata/EnumNames.h"

namespace game {

enum class RequestType : int { Inter = 0, Reward = 1, Banner = 2 };

template <>
struct EnumNames<RequestType> {
    static constexpr std::string_view typeName = "RequestType";
    static constexpr std::array<std::pair<RequestType, std::string_view>, 3> values{{
        {RequestType::Inter, "Inter"},
        {RequestType::Reward, "Reward"},
        {RequestType::Banner, "Banner"},
    }};
};

}  // namespace game

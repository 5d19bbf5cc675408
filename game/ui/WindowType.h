#pragma once
// The layer a window lives on; each has its own canvas under the UI root, drawn in this order.
#include <cstdint>
#include <initializer_list>

namespace game {

enum class WindowType : std::int32_t {
    Normal = 0,
    Modal = 1,
    Tips = 2,
    System = 3,
};

// Names as templates write them, in value order.
inline constexpr std::initializer_list<const char*> kWindowTypeNames = {"Normal", "Modal", "Tips",
                                                                        "System"};

}  // namespace game

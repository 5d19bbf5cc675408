#pragma once
// What a window template says about its window: the layer it goes on, how it opens and closes,
// whether it dims what lies below and closes on a tap beside its content, its group and whether
// it is a main window that stays visible under dialogs.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/ui/OpenAnimType.h"
#include "game/ui/WindowType.h"

namespace game {

class WindowInfo : public engine::Component {
public:
    WindowType windowType = WindowType::Normal;
    OpenAnimType animType = OpenAnimType::None;
    OpenAnimType closeAnimType = OpenAnimType::None;
    // Seconds, for the open and for the close animation.
    float animTime = 0.3f;
    bool closeOnEmpty = false;
    bool mask = false;
    // Local positions: off screen (where a Position animation starts and ends) and at rest.
    engine::Vector3 defaultPos;
    engine::Vector3 openPos;
    std::int32_t group = 0;
    bool IsMainWindow = false;

    // Settings: "windowType", "animType", "closeAnimType" (names in any letter case, or
    // numbers), "animTime", "closeOnEmpty", "mask", "defaultPos", "openPos", "group",
    // "IsMainWindow".
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;
};

}  // namespace game

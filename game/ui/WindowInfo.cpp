/*
 * Reads a window's template settings into plain fields and writes them back under the same keys.
 * Load gives each missing key its default, so nothing is left over from earlier values. A new
 * setting needs an entry in the key list, in Load and in Save.
 */
#include "game/ui/WindowInfo.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/ui/UiSettings.h"

namespace game {
namespace {

using engine::ui_settings::Enum;
using engine::ui_settings::EnumName;

nlohmann::json Vec(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}

}  // namespace

void WindowInfo::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(
        s, {"windowType", "animType", "closeAnimType", "animTime", "closeOnEmpty", "mask",
            "defaultPos", "openPos", "group", "IsMainWindow"});
    // The cast relies on the name table being in value order: "Tips" is entry 2 and
    // WindowType::Tips is 2. The last argument is the default, entry 0.
    windowType = static_cast<WindowType>(Enum(s, "windowType", kWindowTypeNames, 0));
    animType = static_cast<OpenAnimType>(Enum(s, "animType", kOpenAnimTypeNames, 0));
    // A missing close animation means None; it does not follow animType.
    closeAnimType = static_cast<OpenAnimType>(Enum(s, "closeAnimType", kOpenAnimTypeNames, 0));
    animTime = s.Float("animTime", 0.3f);
    // A negative or endless animation would never hand the window over to the player.
    if (!(animTime >= 0) || !std::isfinite(animTime))
        s.Fail("animTime", "must be a number of seconds, 0 or more");
    closeOnEmpty = s.Bool("closeOnEmpty", false);
    mask = s.Bool("mask", false);
    defaultPos = s.Vec3("defaultPos", {});
    openPos = s.Vec3("openPos", {});
    group = s.Int("group", 0);
    IsMainWindow = s.Bool("IsMainWindow", false);
}

void WindowInfo::Save(nlohmann::json& out) const {
    out["windowType"] = EnumName(kWindowTypeNames, static_cast<int>(windowType));
    out["animType"] = EnumName(kOpenAnimTypeNames, static_cast<int>(animType));
    out["closeAnimType"] = EnumName(kOpenAnimTypeNames, static_cast<int>(closeAnimType));
    out["animTime"] = animTime;
    out["closeOnEmpty"] = closeOnEmpty;
    out["mask"] = mask;
    out["defaultPos"] = Vec(defaultPos);
    out["openPos"] = Vec(openPos);
    out["group"] = group;
    out["IsMainWindow"] = IsMainWindow;
}

}  // namespace game

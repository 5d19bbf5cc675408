/*
 * Rescales a camera by the ratio of the designed width / height to the screen's own, so that a
 * narrower screen gets a larger view. Load reads and checks the design values, and Start then
 * computes both ratios and applies them once. An orthographic camera only changes size, while a
 * perspective one also has its parent's height adjusted.
 */
#include "game/battle/Camera3DScale.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/Settings.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/ui/UiSettings.h"

namespace game {
namespace {

// Ignores case and surrounding spaces and tests only the start of the name, so " iPad13,4"
// matches. The casts to unsigned char matter because the cctype functions are undefined for
// negative values.
bool IsIpad(const std::string& model) {
    std::string m;
    for (char c : model)
        m += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    size_t b = 0, e = m.size();
    while (b < e && std::isspace(static_cast<unsigned char>(m[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(m[e - 1])))
        --e;
    return e - b >= 4 && m.compare(b, 4, "ipad") == 0;
}

}  // namespace

void Camera3DScale::Start() {
    initAspectRatio = designWidth / designHeight;
    infactAspectRatio =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (!myCamera) myCamera = GetComponent<engine::Camera>();
    engine::Transform* rig = transform()->parent();
    if (isOrthographic) {
        if (myCamera)
            myCamera->orthographicSize = initAspectRatio * initOrthographicSize / infactAspectRatio;
        return;
    }
    // A 1080 x 1920 design has ratio 0.5625; on a screen with ratio 0.5 an angle of 60 becomes 60
    // * 0.5625 / 0.5 = 67.5.
    if (myCamera) myCamera->fieldOfView = initAspectRatio * initFieldOfView / infactAspectRatio;
    if (!rig) return;
    engine::Vector3 p = rig->position();
    // With heightFactor 0 the last factor is 1, so the same screen lifts a height of 10 to 11.25.
    p.y = p.y * initAspectRatio / infactAspectRatio *
          (1 - (infactAspectRatio - initAspectRatio) * heightFactor);
    if (IsIpad(engine::SystemInfo::deviceModel())) p.y = kIpadHeight;
    rig->SetPosition(p);
}

void Camera3DScale::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"isOrthographic", "designWidth", "designHeight",
                                       "initFieldOfView", "initOrthographicSize", "heightFactor"});
    isOrthographic = s.Bool("isOrthographic", false);
    designWidth = s.Float("designWidth", 1080);
    designHeight = s.Float("designHeight", 1920);
    // Written as a negated comparison so that NaN is refused too.
    if (!(designWidth > 0) || !std::isfinite(designWidth))
        s.Fail("designWidth", "must be a width in pixels above 0");
    if (!(designHeight > 0) || !std::isfinite(designHeight))
        s.Fail("designHeight", "must be a height in pixels above 0");
    initFieldOfView = s.Float("initFieldOfView", 60);
    if (!(initFieldOfView > 0 && initFieldOfView < 180))
        s.Fail("initFieldOfView", "must be within (0, 180)");
    initOrthographicSize = s.Float("initOrthographicSize", 5);
    heightFactor = s.Float("heightFactor", 0);
}

void Camera3DScale::Save(nlohmann::json& out) const {
    out["isOrthographic"] = isOrthographic;
    out["designWidth"] = designWidth;
    out["designHeight"] = designHeight;
    out["initFieldOfView"] = initFieldOfView;
    out["initOrthographicSize"] = initOrthographicSize;
    out["heightFactor"] = heightFactor;
}

}  // namespace game

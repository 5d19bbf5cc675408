/*
 * Places the main camera at one of a list of viewpoints and runs its shake tween. Init must come
 * first, because SetPos and Shake do nothing without a camera.
 */
#include "game/battle/CameraMgr.h"

#include <algorithm>

#include "engine/anim/TweenShortcuts.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "game/core/Util.h"

namespace game {

void CameraMgr::Init() {
    MainCam = Util::GetChildControl<engine::Camera>(this, "Main Camera");
    posList.clear();
    if (engine::Transform* pos = transform()->Find("Pos"))
        for (int i = 0; i < pos->childCount(); ++i)
            posList.push_back(pos->GetChild(i));
}

void CameraMgr::SetPos(int index) {
    if (!MainCam || posList.empty()) return;
    // With three viewpoints, 5 becomes 2 and -1 becomes 0. The empty list is turned away above
    // because clamp needs a lower bound no greater than the upper.
    index = std::clamp(index, 0, static_cast<int>(posList.size()) - 1);
    EndShake();
    const engine::Transform* to = posList[static_cast<size_t>(index)];
    MainCam->transform()->SetPosition(to->position());
    MainCam->transform()->SetEulerAngles(to->eulerAngles());
}

void CameraMgr::Shake(float duration) {
    if (!MainCam) return;
    EndShake();
    shake_ = engine::DOShakePosition(MainCam->transform(), duration, 0.5f, 18, 90, true);
}

void CameraMgr::EndShake() {
    if (shake_.IsActive()) shake_.Kill(true);
}

}  // namespace game

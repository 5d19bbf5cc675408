/*
 * Takes icons from the pool and launches each through its BezierObj with a growing delay. They are
 * placed on the System canvas when there is one; without a target nothing flies.
 */
#include "game/ui/BezierUiFlyProxy.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/ui/BezierObj.h"
#include "game/ui/UIRootTwoD.h"
#include "game/ui/WindowType.h"

namespace game {

BezierUiFlyProxy::BezierUiFlyProxy(std::string path, std::string name, engine::Transform* t)
    : objPath(std::move(path)), objName(std::move(name)), target(t) {}

void BezierUiFlyProxy::ShowFly(engine::Vector3 startPos, int count) {
    if (!target) return;
    // A count of 1 still gives 3 icons, and 40 gives 15, the last leaving after 1.4 s.
    const int n = std::clamp(count, MinCount, MaxCount);
    UIRootTwoD* root = UIRootTwoD::Instance();
    engine::Canvas* canvas = root ? root->CanvasOf(WindowType::System) : nullptr;
    engine::Transform* parent = canvas ? canvas->transform() : nullptr;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* go = ObjectPool::Instance()->Get(objPath, objName, parent, true);
        if (!go) return;
        auto* obj = Util::AddMissingComponent<BezierObj>(go);
        go->transform()->SetAsLastSibling();
        go->transform()->SetLocalScale(engine::Vector3::one());
        // The target's position is read once here, so icons in flight do not follow a target that
        // moves.
        obj->SetTarget(startPos, target->position(), static_cast<float>(i) * 0.1f);
    }
}

}  // namespace game

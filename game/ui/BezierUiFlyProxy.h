#pragma once
// A flight of pooled icons from one point to a target on the screen, the icons leaving 0.1 s
// apart: coins to the coin counter, diamonds to the diamond counter.
#include <string>

#include "engine/core/Vector3.h"

namespace engine {
class Transform;
}  // namespace engine

namespace game {

class BezierUiFlyProxy {
public:
    static constexpr int MinCount = 3;
    static constexpr int MaxCount = 15;

    std::string objPath;
    std::string objName;
    engine::Transform* target = nullptr;

    BezierUiFlyProxy(std::string objPath, std::string objName, engine::Transform* target);
    // Flies `count` icons, at least 3 and at most 15, from a world position.
    void ShowFly(engine::Vector3 startPos, int count);
};

}  // namespace game

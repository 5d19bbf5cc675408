#pragma once
// The battle's one main camera: a fixed viewpoint per game level (the children of "Pos", level 1
// first) and a fading shake when the building sinks.
#include <vector>

#include "engine/anim/Tween.h"
#include "game/core/SingletonMonoBehavior.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace game {

class CameraMgr : public SingletonMonoBehavior<CameraMgr> {
public:
    // The camera of the "Main Camera" child; null when the child or its camera is missing.
    engine::Camera* MainCam = nullptr;
    // The children of "Pos", in child order.
    std::vector<engine::Transform*> posList;

    // Once, at start-up.
    void Init();
    // Puts the main camera at the viewpoint, the index clamped to the ones there are.
    void SetPos(int index);
    // Shakes the main camera's position for `duration` seconds, fading out.
    void Shake(float duration);
    void Clear() {}

private:
    // A shake jitters around where the camera was when it began and ends there, so it is
    // finished before the camera is placed again or shaken anew; otherwise it would carry the
    // camera back to an old place, or drift it to where the previous shake happened to be.
    void EndShake();

    engine::Tween shake_;
};

}  // namespace game

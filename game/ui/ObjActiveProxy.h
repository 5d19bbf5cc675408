#pragma once
// Shows or hides one object and tells a listener, but only when the state really changes.
#include <functional>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class ObjActiveProxy {
public:
    engine::GameObject* goTarget = nullptr;
    std::function<void(bool)> onActive;
    bool isActive = false;

    ObjActiveProxy(engine::GameObject* target, bool active, std::function<void(bool)> onActive);
    void SetActive(bool active, bool useCallBack);
};

}  // namespace game

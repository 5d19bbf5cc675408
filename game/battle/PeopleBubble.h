#pragma once
// A defender's speech bubble: the line on its left or its right side, given back to the pool
// after 2 to 5 s of game time, when it takes itself off People::DialogCount again.
//
// Pooled template "Prefab/UI/PeopleBubble"; parts by path: "Canvas/Left", "Canvas/Right",
// "Canvas/Left/txt", "Canvas/Right/txt".
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class PeopleBubble : public engine::Component {
public:
    static constexpr const char* PoolPath = "UI";
    static constexpr const char* PrefabName = "PeopleBubble";
    static constexpr float MinTime = 2.0f;
    static constexpr float MaxTime = 5.0f;

    void Init();
    void Show(bool isLeft, std::string_view content);

    engine::GameObject* goRight = nullptr;
    engine::GameObject* goLeft = nullptr;
    engine::Text* txtLeft = nullptr;
    engine::Text* txtRight = nullptr;
    bool hasInit = false;

    // Whether it is up and counted, and for how much longer.
    bool Showing() const { return showing; }
    float TimeLeft() const { return left; }

    void Update() override;
    void OnDestroy() override;

private:
    void Finish();

    float left = 0;
    bool showing = false;
};

}  // namespace game

#pragma once
// The income label that rises over the building once a second while zombies hold it: "+" and
// the coins of a second, played up and away by its animator and given back to the pool after
// Lifetime seconds of game time.
//
// Pooled template "Prefab/UI/floorCoinUI"; parts by path: "Canvas/TextEfficiency" (its text and
// animator, with the state "uiCoinMove").
#include "engine/core/Component.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace game {

class FloorCoinUI : public engine::Component {
public:
    static constexpr const char* PoolPath = "UI";
    static constexpr const char* PrefabName = "floorCoinUI";
    static constexpr float Lifetime = 1.0f;

    void Init();
    void Show(double add);

    engine::Text* txtCoin = nullptr;
    engine::Animator* anim = nullptr;
    bool hasInit = false;

    void Update() override;

private:
    // Seconds until it goes back to the pool; counted here rather than by a timer so that a
    // label shown every second costs no allocation.
    float left = 0;
    bool showing = false;
};

}  // namespace game

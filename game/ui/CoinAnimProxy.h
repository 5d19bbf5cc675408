#pragma once
// A burst of coins: each child bursts out to a random point around its place in 0.5 s, then
// flies to a target in 1 s; the action runs a little after the first coin lands.
#include <functional>
#include <vector>

#include "engine/anim/Sequence.h"
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class CoinAnimProxy : public engine::Component {
public:
    static constexpr float AnimTime = 1.6f;
    float exploreTime = 0.5f;
    float flyTime = 1.0f;
    float radius = 200;

    std::vector<engine::RectTransform*> coins;
    std::vector<engine::Sequence> seq;

    void Init();
    void Play(engine::Vector3 target, std::function<void()> onComplete);
};

}  // namespace game

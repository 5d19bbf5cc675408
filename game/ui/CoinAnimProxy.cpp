/*
 * Builds one sequence per coin, first outward and then to the target. Init must collect the coins
 * before Play; with none, Play runs the action at once.
 */
#include "game/ui/CoinAnimProxy.h"

#include "engine/anim/TweenShortcuts.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Random.h"
#include "engine/ui/RectTransform.h"

namespace game {

void CoinAnimProxy::Init() {
    coins.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (auto* rt = gameObject()->child(i)->GetComponent<engine::RectTransform>())
            coins.push_back(rt);
}

void CoinAnimProxy::Play(engine::Vector3 target, std::function<void()> onComplete) {
    for (auto& s : seq)
        s.Kill();
    seq.clear();
    for (std::size_t i = 0; i < coins.size(); ++i) {
        engine::RectTransform* coin = coins[i];
        // An earlier flight left the coin at its target, so it goes back to the centre before the
        // random point is measured from there.
        coin->transform()->SetLocalPosition({0, 0, 0});
        const engine::Vector2 out =
            coin->anchoredPosition() + engine::Random::insideUnitCircle() * radius;
        engine::Sequence s = engine::Sequence::Create();
        s.Append(engine::DOAnchorPos(coin, out, exploreTime));
        s.Append(engine::DOMove(coin->transform(), target, flyTime));
        // Only the first coin carries the action, so it runs once: 0.5 + 1 + 0.1 = 1.6 s after the
        // start, which equals AnimTime.
        if (i == 0) {
            s.AppendInterval(0.1f);
            if (onComplete) s.AppendCallback(onComplete);
        }
        seq.push_back(s);
    }
    if (coins.empty() && onComplete) onComplete();
}

}  // namespace game

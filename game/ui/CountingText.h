#pragma once
// What AnimText and AnimMeshText share: a number that counts to each new value over the
// owner's animTime (a change of a few units, or the first one after the text was hidden,
// jumps), or a new string that pops (the font shrinks to nothing and grows back). The owner,
// derived from CountingText<Owner>, names animTime and fontSizeRes and gives ShowValue() (the
// text shows curValue) and SetFontSize(float).
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Time.h"
#include "game/core/ToolMgr.h"
#include "game/ui/TextAnimationType.h"

namespace game {

template <class Owner>
class CountingText : public engine::Component {
public:
    static constexpr int skipNumLimit = 3;

    TextAnimationType animType = TextAnimationType::Lerp;
    float curAnimTime = 0;
    double curValue = 0, lastValue = 0, targetValue = 0;
    std::string head, tail;
    bool skipAnim = true;
    float timer = 0;
    bool startAnim = false;

    void OnDisable() override { skipAnim = true; }

    void Update() override {
        if (!startAnim) return;
        constexpr float kTime = Owner::animTime;
        const float dt = engine::Time::deltaTime();
        timer += dt;
        if (timer > kTime) startAnim = false;
        if (curAnimTime >= kTime) return;
        curAnimTime += dt;
        if (animType == TextAnimationType::Lerp) {
            curValue = ToolMgr::Lerp(lastValue, targetValue, curAnimTime / kTime);
            if (curAnimTime >= kTime) curValue = targetValue;
            self().ShowValue();
        } else {
            const float half = kTime / 2, full = static_cast<float>(self().fontSizeRes);
            float size = full;
            if (curAnimTime < half)
                size = full * (1 - curAnimTime / half);
            else if (curAnimTime < kTime)
                size = full * ((curAnimTime - half) / half);
            self().SetFontSize(std::ceil(size));
        }
    }

protected:
    // Counts to value, or jumps there (and shows it) when the step is small or the text was
    // hidden since the last value.
    void CountTo(double value) {
        animType = TextAnimationType::Lerp;
        if (ToolMgr::Abs(curValue - value) <= skipNumLimit || skipAnim) {
            curValue = lastValue = targetValue = value;
            curAnimTime = Owner::animTime;
            skipAnim = false;
            self().ShowValue();
        } else {
            lastValue = curValue;
            targetValue = value;
            curAnimTime = 0;
        }
        Restart();
    }
    // The owner has just shown a new string: pop it.
    void Pop() {
        animType = TextAnimationType::Scale;
        curAnimTime = 0;
        Restart();
    }

private:
    void Restart() {
        startAnim = true;
        timer = 0;
    }
    Owner& self() { return static_cast<Owner&>(*this); }
};

}  // namespace game

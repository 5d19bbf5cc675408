/*
 * Both setters only record state and restart the clocks; Update then moves the count or the font
 * size each frame until the clocks run out. A number and a string share those clocks, so the later
 * call takes over.
 */
#include "game/ui/AnimMeshText.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/graphics/TextMesh.h"
#include "game/core/ToolMgr.h"

namespace game {

void AnimMeshText::OnEnable() {
    text_ = GetComponent<engine::TextMesh>();
    if (text_) fontSizeRes = text_->fontSize;
}

void AnimMeshText::OnDisable() {
    skipAnim = true;
}

void AnimMeshText::SetTarget(double value) {
    animType = TextAnimationType::Lerp;
    // The first value after being disabled jumps, as does a change of 3 or less: 10 to 13 jumps,
    // 10 to 14 counts.
    if (ToolMgr::Abs(curValue - value) <= skipNumLimit || skipAnim) {
        curValue = lastValue = targetValue = value;
        curAnimTime = animTime;
        skipAnim = false;
        ShowValue();
    } else {
        // Counting restarts from the number now shown, so a new target in mid-count causes no
        // leap.
        lastValue = curValue;
        targetValue = value;
        curAnimTime = 0;
    }
    startAnim = true;
    timer = 0;
}

void AnimMeshText::SetString(const std::string& str) {
    if (!text_ || text_->text() == str) return;
    animType = TextAnimationType::Scale;
    curAnimTime = 0;
    text_->SetText(str);
    startAnim = true;
    timer = 0;
}

void AnimMeshText::ShowValue() {
    if (text_) text_->SetText(ToolMgr::GetCoinString(curValue));
}

void AnimMeshText::Update() {
    if (!startAnim) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer > animTime) startAnim = false;
    if (curAnimTime >= animTime) return;
    curAnimTime += dt;
    if (animType == TextAnimationType::Lerp) {
        curValue = ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
        // The last frame usually overshoots animTime, so the exact target is set here.
        if (curAnimTime >= animTime) curValue = targetValue;
        ShowValue();
    } else if (text_) {
        const float half = animTime / 2;
        float size = fontSizeRes;
        if (curAnimTime < half)
            size = fontSizeRes * (1 - curAnimTime / half);
        else if (curAnimTime < animTime)
            size = fontSizeRes * ((curAnimTime - half) / half);
        text_->fontSize = std::ceil(size);
    }
}

}  // namespace game

/*
 * SetTarget and SetString choose the mode and reset the timers, and Update plays it frame by
 * frame, rewriting the text for a count or the font size for a pop. The value last shown is kept
 * between calls as the start of the next count.
 */
#include "game/ui/AnimText.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/ToolMgr.h"

namespace game {

void AnimText::Awake() {
    text_ = GetComponent<engine::Text>();
    if (text_) fontSizeRes = text_->fontSize;
}

void AnimText::OnDisable() {
    skipAnim = true;
}

void AnimText::SetTarget(double value, bool cash) {
    animType = TextAnimationType::Lerp;
    // Kept because ShowValue formats every later frame of the count with it.
    isCash = cash;
    if (ToolMgr::Abs(curValue - value) <= skipNumLimit || skipAnim) {
        curValue = lastValue = targetValue = value;
        // A spent clock makes Update leave the value alone after a jump.
        curAnimTime = animTime;
        skipAnim = false;
        ShowValue();
    } else {
        lastValue = curValue;
        targetValue = value;
        curAnimTime = 0;
    }
    startAnim = true;
    timer = 0;
}

void AnimText::SetString(const std::string& str) {
    // Setting the same string again returns early, so it neither restarts a pop nor stops a count.
    if (!text_ || text_->text() == str) return;
    animType = TextAnimationType::Scale;
    isCash = false;
    curAnimTime = 0;
    text_->SetText(str);
    startAnim = true;
    timer = 0;
}

void AnimText::ShowValue() {
    if (!text_) return;
    if (isCash) {
        text_->SetText(ToolMgr::GetCoinString(curValue));
    } else {
        char buf[32];
        // Rounds the fractions met while counting: 12.6 shows as 13.
        std::snprintf(buf, sizeof buf, "%.0f", curValue);
        text_->SetText(buf);
    }
}

void AnimText::Update() {
    if (!startAnim) return;
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer > animTime) startAnim = false;
    if (animType == TextAnimationType::Lerp) {
        if (curAnimTime < animTime) {
            curAnimTime += dt;
            curValue = ToolMgr::Lerp(lastValue, targetValue, curAnimTime / animTime);
            if (curAnimTime >= animTime) curValue = targetValue;
            ShowValue();
        }
    } else if (text_) {
        if (curAnimTime < animTime) {
            curAnimTime += dt;
            // The size shrinks to zero in the first half and grows back in the second. With size
            // 15 and animTime 0.2, at 0.05 s it is about 7.5, rounded up to 8.
            const float half = animTime / 2;
            float size;
            if (curAnimTime >= animTime)
                size = static_cast<float>(fontSizeRes);
            else if (curAnimTime < half)
                size = static_cast<float>(fontSizeRes) * (1 - curAnimTime / half);
            else
                size = static_cast<float>(fontSizeRes) * ((curAnimTime - half) / half);
            text_->fontSize = static_cast<int>(std::ceil(size));
        }
    }
}

}  // namespace game

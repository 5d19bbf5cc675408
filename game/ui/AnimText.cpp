/*
 * Gives the counting base its output on a UI Text, as a coin string or a plain number.
 */
#include "game/ui/AnimText.h"

#include <cstdio>

#include "engine/ui/Text.h"

namespace game {

void AnimText::Awake() {
    text_ = GetComponent<engine::Text>();
    if (text_) fontSizeRes = text_->fontSize;
}

void AnimText::SetTarget(double value, bool cash) {
    // Set before counting starts, because ShowValue picks the format by it.
    isCash = cash;
    CountTo(value);
}

void AnimText::SetString(const std::string& str) {
    if (!text_ || text_->text() == str) return;
    isCash = false;
    text_->SetText(str);
    Pop();
}

void AnimText::ShowValue() {
    if (!text_) return;
    if (isCash) {
        text_->SetText(ToolMgr::GetCoinString(curValue));
    } else {
        char buf[32];
        // Rounds for display only: 2.6 shows as 3, curValue keeps its fraction.
        std::snprintf(buf, sizeof buf, "%.0f", curValue);
        text_->SetText(buf);
    }
}

void AnimText::SetFontSize(float size) {
    if (text_) text_->fontSize = static_cast<int>(size);
}

}  // namespace game

/*
 * Gives the counting base its output on a TextMesh: coin strings for numbers, and a pop only when
 * a new string differs from the one shown.
 */
#include "game/ui/AnimMeshText.h"

#include "engine/graphics/TextMesh.h"

namespace game {

void AnimMeshText::OnEnable() {
    text_ = GetComponent<engine::TextMesh>();
    if (text_) fontSizeRes = text_->fontSize;
}

void AnimMeshText::SetString(const std::string& str) {
    if (!text_ || text_->text() == str) return;
    text_->SetText(str);
    Pop();
}

void AnimMeshText::ShowValue() {
    if (text_) text_->SetText(ToolMgr::GetCoinString(curValue));
}

void AnimMeshText::SetFontSize(float size) {
    if (text_) text_->fontSize = size;
}

}  // namespace game

#pragma once
// Small setters the dialogs' rows share: each touches its control only when the value changes
// (a steady row builds no strings and marks nothing for redrawing) and copes with a control the
// template lacks.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game::dialog_parts {

inline void SetShown(engine::GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

inline void SetShown(engine::Component* c, bool shown) {
    if (c) SetShown(c->gameObject(), shown);
}

inline void SetLabel(engine::Text* t, const std::string& s) {
    if (t && t->text() != s) t->SetText(s);
}

inline void SetFill(engine::Image* img, float amount) {
    if (img && img->fillAmount() != amount) img->SetFillAmount(amount);
}

inline void SetSprite(engine::Image* img, const engine::Sprite* sprite) {
    if (img && sprite && img->sprite() != sprite) img->SetSprite(sprite);
}

// The child object at `path` below `root`, or nullptr.
inline engine::GameObject* Child(engine::GameObject* root, const char* path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

}  // namespace game::dialog_parts

/*
 * Shows an income amount on a pooled label, plays its animation and counts down to recycling. Init
 * finds the text and animator, and Show starts the countdown that Update runs.
 */
#include "game/battle/FloorCoinUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"

namespace game {

void FloorCoinUI::Init() {
    // A label reused from the pool keeps the parts it found the first time.
    if (hasInit) return;
    hasInit = true;
    txtCoin = Util::GetChildControl<engine::Text>(this, "Canvas/TextEfficiency");
    anim = Util::GetChildControl<engine::Animator>(this, "Canvas/TextEfficiency");
}

void FloorCoinUI::Show(double add) {
    if (anim) anim->Play("uiCoinMove", -1, 0.0f);
    if (txtCoin) txtCoin->SetText(ToolMgr::GetCoinString("+", add, "", 2));
    left = Lifetime;
    showing = true;
}

void FloorCoinUI::Update() {
    if (!showing) return;
    left -= engine::Time::deltaTime();
    if (left > 0) return;
    showing = false;
    ObjectPool::Instance()->Recycle(gameObject());
}

}  // namespace game

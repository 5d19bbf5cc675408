/*
 * Follows the toggle's change event with two tweens, one for the finger and one for the
 * background. Awake finds the parts, subscribes and jumps to the current state without animation;
 * OnDestroy unsubscribes.
 */
#include "game/ui/ToggleProxy.h"

#include "engine/anim/UiTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"

namespace game {

void ToggleProxy::Awake() {
    offColor = ToolMgr::HexToColor("AB9FB7FF");
    imgBg = GetComponent<engine::Image>();
    rtFinger = Util::GetChildControl<engine::RectTransform>(this, "Finger");
    toggle = GetComponent<engine::Toggle>();
    if (!toggle) return;
    toggle->onValueChanged.Add(engine::MakeHandler(this, &ToggleProxy::OnValueChanged));
    const bool on = toggle->isOn();
    if (rtFinger) rtFinger->SetAnchoredPosition(on ? rightPos : leftPos);
    if (imgBg) imgBg->color = on ? onColor : offColor;
}

void ToggleProxy::OnDestroy() {
    // The toggle may have been destroyed before this component, so its flag is read before its
    // event is touched.
    if (toggle && !toggle->destroyed())
        toggle->onValueChanged.Remove(engine::MakeHandler(this, &ToggleProxy::OnValueChanged));
    toggle = nullptr;
}

void ToggleProxy::OnValueChanged(bool isOn) {
    if (rtFinger) {
        // Without this, a quick second tap would leave two tweens pulling the finger to opposite
        // ends.
        move_.Kill();
        move_ = engine::DOAnchorPos(rtFinger, isOn ? rightPos : leftPos, duration);
    }
    if (imgBg) {
        colour_.Kill();
        colour_ = engine::DOColor(imgBg, isOn ? onColor : offColor, duration);
    }
}

}  // namespace game

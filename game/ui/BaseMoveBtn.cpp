/*
 * Slides Root between its rest position at 0 and an offset on the button's own side. Init has to
 * find Root first; without it Show does nothing and Hide just runs its action.
 */
#include "game/ui/BaseMoveBtn.h"

#include "engine/anim/UiTweens.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Util.h"

namespace game {

void BaseMoveBtn::Init(bool onLeft) {
    onLeft_ = onLeft;
    root = Util::GetChildControl<engine::RectTransform>(this, "Root");
}

void BaseMoveBtn::Show() {
    if (!root) return;
    move_.Kill();
    // Show jumps to the edge before sliding in, whereas Hide starts from wherever Root is.
    root->SetAnchoredPosition({onLeft_ ? -Offset : Offset, 0});
    move_ = engine::DOAnchorPos(root, {0, 0}, MoveTime);
}

void BaseMoveBtn::Hide(std::function<void()> onComplete) {
    if (!root) {
        if (onComplete) onComplete();
        return;
    }
    move_.Kill();
    move_ = engine::DOAnchorPos(root, {onLeft_ ? -Offset : Offset, 0}, MoveTime);
    if (onComplete) move_.OnComplete(std::move(onComplete));
}

}  // namespace game

#include "game/battle/IpadFit.h"

#include <vector>

#include "engine/platform/Screen.h"
#include "engine/ui/CanvasScaler.h"

namespace game {

void IpadFit::Awake() {
    float aspect =
        static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height());
    if (aspect < kWideAspect) return;
    // Hidden canvases too: a window shown later must match like the rest.
    std::vector<engine::CanvasScaler*> scalers;
    gameObject()->GetComponentsInChildren(scalers, true);
    for (engine::CanvasScaler* s : scalers)
        s->SetMatchWidthOrHeight(1);
}

}  // namespace game

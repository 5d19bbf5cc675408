/*
 * Keeps one root in a static slot and turns four child paths into canvas pointers. Load stores the
 * paths and Awake claims the slot and looks them up, so Load has to come first. The keys, the
 * paths and the local canvas arrays share one index order: entry 2 is the tip canvas in each.
 */
#include "game/ui/UIRootTwoD.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSettings.h"

namespace game {
namespace {

constexpr const char* kKeys[4] = {"normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas"};

}  // namespace

// Returns a reference so that Awake and OnDestroy can write the slot. The hook is built on the
// first call and holds the function that empties it.
UIRootTwoD*& UIRootTwoD::Slot() {
    static UIRootTwoD* instance = nullptr;
    static engine::ResetHook hook([] { instance = nullptr; });
    return instance;
}

UIRootTwoD* UIRootTwoD::Instance() {
    return Slot();
}

void UIRootTwoD::Awake() {
    UIRootTwoD*& inst = Slot();
    if (inst && inst != this) {
        // Destroyed at the end of the frame rather than at once: this object is waking up
        // inside the world's activation walk, which must not lose it halfway.
        engine::World::Instance().Destroy(gameObject());
        engine::Log::Info(" UIRoot2D Already Awaked !!! ");
        return;
    }
    inst = this;
    engine::World::Instance().DontDestroyOnLoad(gameObject());
    engine::Canvas** canvases[4] = {&normalCanvas, &modalCanvas, &tipCanvas, &systemCanvas};
    for (int i = 0; i < 4; ++i) {
        // An empty path leaves its canvas unset without an error, and a pointer that is already
        // set wins over the path.
        if (paths_[i].empty() || *canvases[i]) continue;
        engine::GameObject* go = engine::ui_settings::FindPath(transform(), paths_[i]);
        *canvases[i] = go ? go->GetComponent<engine::Canvas>() : nullptr;
        if (!*canvases[i])
            engine::Log::Error(std::string("UIRootTwoD: no canvas at ") + kKeys[i] + " \"" +
                               paths_[i] + "\"");
    }
}

void UIRootTwoD::OnDestroy() {
    // A duplicate turned away by Awake ends here too; the test stops it from emptying the real
    // root's slot.
    if (Slot() == this) Slot() = nullptr;
}

engine::Canvas* UIRootTwoD::CanvasOf(WindowType type) const {
    switch (type) {
        case WindowType::Normal:
            return normalCanvas;
        case WindowType::Modal:
            return modalCanvas;
        case WindowType::Tips:
            return tipCanvas;
        case WindowType::System:
            return systemCanvas;
    }
    return nullptr;
}

void UIRootTwoD::SortWindow(engine::Transform* t, WindowType type) {
    engine::Canvas* canvas = CanvasOf(type);
    if (!t || !canvas) return;
    t->SetParent(canvas->transform(), false);
}

void UIRootTwoD::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {kKeys[0], kKeys[1], kKeys[2], kKeys[3]});
    for (int i = 0; i < 4; ++i)
        paths_[i] = s.String(kKeys[i], "");
}

void UIRootTwoD::Save(nlohmann::json& out) const {
    const engine::Canvas* canvases[4] = {normalCanvas, modalCanvas, tipCanvas, systemCanvas};
    for (int i = 0; i < 4; ++i) {
        // A found canvas is saved by its present place in the tree. One not found keeps its loaded
        // path, so saving before Awake or after a failed lookup loses nothing.
        std::string path =
            canvases[i] ? engine::ui_settings::PathBetween(transform(), canvases[i]->transform())
                        : paths_[i];
        if (!path.empty()) out[kKeys[i]] = path;
    }
}

}  // namespace game

#pragma once
// The root of the game's 2D UI, one per run: it holds the four canvases that windows are placed
// under by their WindowType (normal screens, modal dialogs, tips, system screens, drawn in that
// order) and survives scene loads.
#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Component.h"
#include "game/ui/WindowType.h"

namespace engine {
class Canvas;
}  // namespace engine

namespace game {

class UIRootTwoD : public engine::Component {
public:
    // The root of this run, or nullptr before there is one.
    static UIRootTwoD* Instance();

    engine::Canvas* normalCanvas = nullptr;
    engine::Canvas* modalCanvas = nullptr;
    engine::Canvas* tipCanvas = nullptr;
    engine::Canvas* systemCanvas = nullptr;

    // Moves `t` under the canvas of `type`, keeping its local placement; a type without a
    // canvas leaves it where it is.
    void SortWindow(engine::Transform* t, WindowType type);
    engine::Canvas* CanvasOf(WindowType type) const;

    void Awake() override;
    void OnDestroy() override;
    // Settings: "normalCanvas", "modalCanvas", "tipCanvas", "systemCanvas", each the child path
    // of an object with a Canvas.
    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    static UIRootTwoD*& Slot();
    std::array<std::string, 4> paths_;
};

}  // namespace game

#pragma once
// The button that floats beside the next floor and opens it for coins. It is on offer only when
// the highest open floor has fallen and a floor stands above it that has not opened on its own;
// it shows the floor's number and price, and a cover while the purse falls short.
//
// Made once per run by Create, after the level scene and the main camera exist. Template
// "Prefab/UI/FloorUnlockUI", parts by path: "Canvas" (a world-space canvas), "Canvas/level",
// "Canvas/TextEfficiency", "Canvas/btnUpgrade", "Canvas/btnUpgrade/None".
#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Button;
class Canvas;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BuildLayer;

class FloorUnlockUI : public engine::Component {
public:
    static constexpr const char* PrefabPath = "UI";
    static constexpr const char* PrefabName = "FloorUnlockUI";

    // Builds the widget from its template and initialises it; nullptr when the template is
    // missing (the loader has said why).
    static FloorUnlockUI* Create();

    void Init();
    void CheckOpen();
    void OnBtnClick();
    void OnCoinChange(double obj);
    void OnLevelChange(int obj);
    void OnLayerDeath(const MsgArgs& objs);
    void OnLayerUnlock(const MsgArgs& objs);
    void OnUpgrade(const MsgArgs& objs);

    // The floor on offer, or nullptr.
    BuildLayer* Offered() const { return buildLayer; }
    bool IsShown() const;

    // Where the widget stands; only its height follows the offered floor.
    engine::Vector3 pos{-4.57f, 18.4f, -11.35f};
    engine::Text* txtLevel = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Button* btnUnlock = nullptr;
    engine::GameObject* goNone = nullptr;
    engine::Canvas* canvas = nullptr;

    void Update() override;
    void OnDestroy() override;

private:
    void Show(bool show);
    void Listen(bool on);

    BuildLayer* buildLayer = nullptr;
    bool hasInit = false;
};

}  // namespace game

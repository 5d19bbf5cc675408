#pragma once
// The root of a UI tree: drawn over the screen (its rectangle is the screen, scaled by its
// CanvasScaler) or placed in the 3D scene as a flat panel seen through a camera. Canvases are
// drawn, and hit, in order of their sorting order; a nested canvas sorts with its parent unless
// it overrides the sorting.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class CanvasScaler;
class Graphic;
class RectTransform;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    bool overrideSorting = false;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);

    // The camera a world-space canvas is hit through: any camera component. Passing the
    // camera's own type keeps the UI free of it.
    template <class C>
    void SetWorldCamera(C* camera) {
        static_assert(std::is_base_of_v<Component, C>, "a camera is a component");
        SetWorldCameraComponent(camera);
    }
    void SetWorldCamera(std::nullptr_t) { SetWorldCameraComponent(nullptr); }
    Component* worldCamera() const { return worldCamera_; }
    // The camera events go through: the world camera, or the main camera for a world-space
    // canvas that names none; nothing for an overlay.
    Component* eventCamera() const;

    // Screen pixels per canvas unit: the scaler's answer, else the canvas's own factor.
    float scaleFactor() const;
    void SetScaleFactor(float f);

    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    // The canvas whose sorting order this one draws with.
    const Canvas* sortingCanvas() const;

    // Lays the canvas out again after the screen or its scale changed.
    void RefreshLayout();
    // What a caller of RefreshAllIfScreenChanged keeps between calls: the screen generation it
    // last saw, and room for the list of canvases.
    struct ScreenWatch {
        unsigned seen = 0;
        std::vector<Canvas*> canvases;
    };
    // Refreshes every root overlay canvas if the screen changed since the watch last looked.
    static void RefreshAllIfScreenChanged(ScreenWatch& watch);
    // The enabled canvases on active objects, in the order they came to be so.
    static const std::vector<Canvas*>& liveCanvases();
    // Every enabled graphic on an active object, in the order they are drawn (and so the
    // reverse of the order the pointer tries them): world-space canvases first, then overlays,
    // each by sorting order, and within a canvas parents before children, earlier siblings
    // before later ones. A renderer draws them in this order.
    // The room it works in, kept by the caller so that a warm frame allocates nothing.
    struct DrawOrderScratch {
        struct Item {
            int rank, order, sequence;
            Graphic* graphic;
        };
        std::vector<Item> items;
        std::vector<Canvas*> canvases;
    };
    static void CollectDrawOrder(std::vector<Graphic*>& out, DrawOrderScratch& scratch);
    // The same with room of its own, allocated per call: for tools and tests.
    static void CollectDrawOrder(std::vector<Graphic*>& out) {
        DrawOrderScratch scratch;
        CollectDrawOrder(out, scratch);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    friend class RectTransform;
    void SetWorldCameraComponent(Component* camera);
    void OnComponentDestroyed(Component* c);
    // A root overlay canvas owns its own rectangle and placement: the screen's.
    bool DrivesLayout() const;
    void ApplyDrivenLayout(RectTransform& rt) const;

    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    Component* worldCamera_ = nullptr;
    bool watching_ = false;
    float scaleFactor_ = 1;
    // The screen and factor the driven layout was last applied for; a root canvas is laid out
    // again only when they change or its settings do.
    mutable unsigned appliedScreen_ = ~0u;
    mutable float appliedScale_ = 0;
    mutable bool layoutDirty_ = true;
    mutable CanvasScaler* scaler_ = nullptr;
    mutable unsigned scalerGeneration_ = ~0u;
};

}  // namespace engine

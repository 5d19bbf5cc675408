/*
 * Gives everything drawn in the UI its shared behaviour: a faded draw colour, the pointer test and
 * the common settings. Raycast tests the rectangle, then the graphic's own filter, then the
 * filters on its object and up to the root canvas, and any of them can refuse the hit.
 * Construction and destruction keep a set of live addresses, which IsLive consults.
 */
#include "engine/ui/Graphic.h"

#include <nlohmann/json.hpp>
#include <unordered_set>

#include "engine/assets/Settings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RaycastFilter.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

std::unordered_set<const Graphic*>& Live() {
    static std::unordered_set<const Graphic*> live;
    return live;
}

}  // namespace

Graphic::Graphic() {
    Live().insert(this);
    // Rectangles keep a pointer to their object's graphic, so they must hear of each one made or
    // destroyed.
    RectTransform::NotePartsChanged();
}

Graphic::~Graphic() {
    Live().erase(this);
    RectTransform::NotePartsChanged();
}

// The pointer is looked up but not followed, so it may belong to a graphic already destroyed.
bool Graphic::IsLive(const Graphic* g) {
    return g && Live().count(g) > 0;
}

void Graphic::Awake() {
    RectTransform::Ensure(gameObject());
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::Of(gameObject());
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

Color Graphic::DrawColor() const {
    Color c = color;
    // The factors multiply: a colour alpha of 0.8, a rendererAlpha of 0.5 and groups at 0.5 give
    // 0.2. Only the copy is faded.
    c.a *= rendererAlpha * CanvasGroup::EffectiveAlpha(gameObject());
    return c;
}

// `hit` is written only on success.
bool Graphic::Raycast(Vector2 screenPoint, Vector3 origin, Vector3 direction, bool allowBehind,
                      Component* camera, RaycastResult& hit) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    float distance = 0;
    if (!rt->RayHitsRect(origin, direction, allowBehind, distance)) return false;
    if (hitTestFilter && !hitTestFilter(screenPoint)) return false;
    // Filters on the object and its parents, up to the canvas that roots the tree.
    // The look-ups kept on each rectangle say which objects have filters and canvases at all.
    for (const GameObject* o = gameObject(); o; o = o->parentObject()) {
        const RectTransform* ort = o == gameObject() ? rt : RectTransform::Of(o);
        const RectTransform::Parts* parts = ort ? &ort->parts() : nullptr;
        // An object without a rectangle has no kept look-ups, so its components are searched.
        if (!parts || parts->filters) {
            for (const auto& c : o->components()) {
                if (!c->isActiveAndEnabled()) continue;
                if (auto* f = dynamic_cast<const RaycastFilter*>(c.get()))
                    if (!f->IsRaycastLocationValid(screenPoint, camera)) return false;
            }
        }
        // Checked after the filters, so those on the root canvas itself still count while anything
        // above it does not.
        if (auto* cv = parts ? parts->canvas : o->GetComponent<Canvas>();
            cv && cv->enabled() && cv->isRootCanvas())
            break;
    }
    hit.gameObject = gameObject();
    hit.worldPosition = origin + direction * distance;
    hit.distance = distance;
    hit.camera = camera;
    return true;
}

void Graphic::LoadGraphic(const Settings& s) {
    color = s.ColorValue("color", Color::white());
    raycastTarget = s.Bool("raycastTarget", true);
}

void Graphic::SaveGraphic(nlohmann::json& out) const {
    out["color"] = {color.r, color.g, color.b, color.a};
    out["raycastTarget"] = raycastTarget;
}

}  // namespace engine

#pragma once
// The base of everything the UI draws: a colour, whether it takes the pointer, and a hook that
// can narrow where it does. Its rectangle is its object's RectTransform.
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class RectTransform;
class Canvas;

class Graphic : public Component {
public:
    Graphic();
    ~Graphic() override;
    // Whether a graphic at this address still exists: references held by controls are checked
    // with it, since a graphic can be destroyed on its own.
    static bool IsLive(const Graphic* g);

    Color color = Color::white();
    bool raycastTarget = true;
    // Asked for every hit inside the rectangle; false lets the pointer through at that point.
    std::function<bool(Vector2 screenPoint)> hitTestFilter;
    // An alpha that controls set on their graphics (a toggle's check mark); the renderer
    // multiplies it in.
    float rendererAlpha = 1;

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // The colour the renderer draws: the colour, faded by the groups above and rendererAlpha.
    Color DrawColor() const;

    // Whether the ray through `screenPoint` hits this graphic and every filter on it and above
    // it lets the hit stand.
    virtual bool Raycast(Vector2 screenPoint, Vector3 origin, Vector3 direction, bool allowBehind,
                         Component* camera, RaycastResult& hit) const;

    void Awake() override;

protected:
    // The settings every graphic shares: "color" and "raycastTarget".
    void LoadGraphic(const Settings& s);
    void SaveGraphic(nlohmann::json& out) const;
};

}  // namespace engine

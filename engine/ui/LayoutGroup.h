#pragma once
// Lines up the active children of a rectangle in a column or a row, with padding, spacing and
// an alignment: the rows of a list, the tabs of a bar. It sets each child's anchors to its
// top-left corner and places it there; layouts are applied at the start of every frame's input
// step and before every hit test, so a row added this frame is pressed where it will be drawn.
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/ui/Text.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Controlling a size sets it on the children; expanding shares out the room left over.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    bool vertical() const { return vertical_; }
    // Places the children now.
    void SetLayout();
    // The size the children need along each axis, padding included.
    Vector2 PreferredSize() const;

    // Applies every active layout group and size fitter, innermost first.
    static void RebuildAll();
    // Layout components (groups and fitters) say here when they come and go.
    static void Track(Component* c, bool live);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

protected:
    explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

private:
    bool vertical_;
};

}  // namespace engine

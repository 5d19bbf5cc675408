/*
 * Arranges child rectangles along one axis and keeps the process-wide list of layout components
 * that take part. Enabling and disabling a component feeds Live() through Track(), and
 * RebuildAll() sorts that list by depth and runs SetLayout() on each entry. SetLayout() and
 * PreferredSize() both gather children through Children(), whose result is one shared buffer, so
 * neither may call the other while still walking it. Sizes are read from the children's rectangles
 * and written back through RectTransform setters.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Reset.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// The position in this table is the TextAnchor value: Load() casts the index, Save() looks the
// name up by it, and SetLayout() splits it into column and row. The order therefore has to stay
// three per row, top row first.
constexpr std::initializer_list<const char*> kAnchors = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// The live layout components, kept as they are enabled, so a frame finds them without a search.
std::vector<Component*>& Live() {
    static std::vector<Component*> live;
    static ResetHook hook([] { live.clear(); });
    return live;
}

}  // namespace

// Safe to repeat: a second "on" adds no duplicate, and an "off" for an unknown component does
// nothing. The list holds raw pointers, so a component has to be taken out before it goes away.
void LayoutGroup::Track(Component* c, bool on) {
    auto& live = Live();
    auto it = std::find(live.begin(), live.end(), c);
    if (on && it == live.end()) live.push_back(c);
    if (!on && it != live.end()) live.erase(it);
}

namespace {

// Returns a static buffer that the next call overwrites, so use the result before anything else
// can call this. Only direct children count, and inactive or destroyed ones take up no slot.
std::vector<RectTransform*>& Children(const Transform* t) {
    static std::vector<RectTransform*> out;
    out.clear();
    for (int i = 0; i < t->childCount(); ++i) {
        GameObject* go = t->GetChild(i)->gameObject();
        if (!go->activeSelf() || go->destroyed()) continue;
        if (auto* rt = RectTransform::Of(go)) out.push_back(rt);
    }
    return out;
}

int Depth(const Component* c) {
    int d = 0;
    for (const Transform* t = c->transform(); t; t = t->parent())
        ++d;
    return d;
}

}  // namespace

void LayoutGroup::Awake() {
    RectTransform::Ensure(gameObject());
}

void LayoutGroup::OnEnable() {
    Track(this, true);
}

void LayoutGroup::OnDisable() {
    Track(this, false);
}

// A column of children 50x20 and 80x30 with spacing 5 gives along 20 + 30 + 5 = 55 and across 80,
// before padding.
Vector2 LayoutGroup::PreferredSize() const {
    float along = 0, across = 0;
    auto& kids = Children(transform());
    for (RectTransform* rt : kids) {
        Vector2 s = rt->rect().size();
        float a = vertical_ ? s.y : s.x, c = vertical_ ? s.x : s.y;
        along += a;
        across = std::max(across, c);
    }
    // The empty check matters because size() is unsigned: 0 - 1 would wrap to a huge gap count.
    if (!kids.empty()) along += spacing * static_cast<float>(kids.size() - 1);
    float w = (vertical_ ? across : along) + padding.left + padding.right;
    float h = (vertical_ ? along : across) + padding.top + padding.bottom;
    return {w, h};
}

void LayoutGroup::SetLayout() {
    auto* self = RectTransform::Of(gameObject());
    if (!self) return;
    Rect r = self->rect();
    auto& kids = Children(transform());
    // Leaving here also protects the gap count and the division by kids.size() below.
    if (kids.empty()) return;
    const float availW = r.width - padding.left - padding.right;
    const float availH = r.height - padding.top - padding.bottom;
    const float availAlong = vertical_ ? availH : availW;
    const float availAcross = vertical_ ? availW : availH;
    const bool controlAlong = vertical_ ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical_ ? childControlWidth : childControlHeight;
    const bool expandAlong = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    const bool expandAcross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
    // Column is idx % 3 and row is idx / 3, each halved into a fraction. MiddleRight is 5, so fx =
    // 2 * 0.5 = 1 and fy = 1 * 0.5 = 0.5.
    const int idx = static_cast<int>(childAlignment);
    const float fx = static_cast<float>(idx % 3) * 0.5f;  // 0 left, 1 right
    const float fy = static_cast<float>(idx / 3) * 0.5f;  // 0 top, 1 bottom
    const float fAlong = vertical_ ? fy : fx, fAcross = vertical_ ? fx : fy;

    float total = spacing * static_cast<float>(kids.size() - 1);
    for (RectTransform* rt : kids) {
        Vector2 s = rt->rect().size();
        total += vertical_ ? s.y : s.x;
    }
    // Room is shared only when some is left, so extra is never negative. With 280 available and
    // three children of 60 at spacing 20, total is 220 and each slot gains 60 / 3 = 20.
    float extra = expandAlong && total < availAlong
                      ? (availAlong - total) / static_cast<float>(kids.size())
                      : 0;
    float blockSize = total + extra * static_cast<float>(kids.size());
    float cursor = (availAlong - blockSize) * fAlong;
    // When the children overflow, a centred or far alignment would give a negative start and push
    // the first child out past the padding. Starting at 0 lets the overflow run off the far end
    // instead.
    if (blockSize > availAlong) cursor = 0;
    for (RectTransform* rt : kids) {
        Vector2 s = rt->rect().size();
        float along = vertical_ ? s.y : s.x, across = vertical_ ? s.x : s.y;
        float slot = along + extra;
        // A controlled child fills its slot. Otherwise it keeps its size and is aligned within the
        // slot: 60 in a slot of 80, centred, starts 10 in.
        if (controlAlong) along = slot;
        if (controlAcross && expandAcross) across = availAcross;
        float offAlong = cursor + (slot - along) * fAlong;
        float offAcross = (availAcross - across) * fAcross;
        cursor += slot + spacing;
        // Offsets from the group's top-left corner, inside the padding.
        float left = padding.left + (vertical_ ? offAcross : offAlong);
        float top = padding.top + (vertical_ ? offAlong : offAcross);
        Vector2 size = vertical_ ? Vector2{across, along} : Vector2{along, across};
        Vector2 pivot = rt->pivot();
        // The parent's y grows upwards while top counts downwards, hence the negation. With left
        // 20, top 10, size 60x30 and a centred pivot this is (20 + 30, -10 - 30 + 15) = (50, -25).
        Vector2 anchored{left + pivot.x * size.x, -top - size.y + pivot.y * size.y};
        // With both anchors on the same point sizeDelta is the whole size. The comparisons matter
        // because these setters walk the child's subtree even for an equal value.
        if (!(rt->anchorMin() == Vector2{0, 1})) rt->SetAnchorMin({0, 1});
        if (!(rt->anchorMax() == Vector2{0, 1})) rt->SetAnchorMax({0, 1});
        if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
        if (!(rt->anchoredPosition() == anchored)) rt->SetAnchoredPosition(anchored);
        // Children() is shared; a child's own layout is not run from here, so it stays valid.
    }
}

void LayoutGroup::RebuildAll() {
    static std::vector<std::pair<int, Component*>> order;
    order.clear();
    for (Component* c : Live())
        if (c->isActiveAndEnabled())
            // Deeper first; on one object the fitter sizes it before the group fills it.
            order.emplace_back(Depth(c) * 2 + (dynamic_cast<ContentSizeFitter*>(c) ? 1 : 0), c);
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, c] : order) {
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(c))
            fitter->SetLayout();
        else
            static_cast<LayoutGroup*>(c)->SetLayout();
    }
    order.clear();
}

void LayoutGroup::Load(const Settings& s) {
    ui_settings::CheckKeys(
        s, {"padding", "spacing", "childAlignment", "childControlWidth", "childControlHeight",
            "childForceExpandWidth", "childForceExpandHeight"});
    // Padding is replaced only when the key is present, while the settings below are assigned on
    // every load.
    if (s.Has("padding")) {
        // [left, right, top, bottom], as the editor lists them.
        std::vector<float> p = s.Floats("padding");
        if (p.size() != 4) s.Fail("padding", "expected [left, right, top, bottom]");
        padding = {p[0], p[1], p[2], p[3]};
    }
    spacing = s.Float("spacing", 0);
    childAlignment = static_cast<TextAnchor>(ui_settings::Enum(s, "childAlignment", kAnchors, 0));
    childControlWidth = s.Bool("childControlWidth", false);
    childControlHeight = s.Bool("childControlHeight", false);
    childForceExpandWidth = s.Bool("childForceExpandWidth", false);
    childForceExpandHeight = s.Bool("childForceExpandHeight", false);
}

void LayoutGroup::Save(nlohmann::json& out) const {
    out["padding"] = {padding.left, padding.right, padding.top, padding.bottom};
    out["spacing"] = spacing;
    out["childAlignment"] = ui_settings::EnumName(kAnchors, static_cast<int>(childAlignment));
    out["childControlWidth"] = childControlWidth;
    out["childControlHeight"] = childControlHeight;
    out["childForceExpandWidth"] = childForceExpandWidth;
    out["childForceExpandHeight"] = childForceExpandHeight;
}

}  // namespace engine

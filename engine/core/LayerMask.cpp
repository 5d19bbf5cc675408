/*
 * Maps layer names to indexes and bit masks through one table of 32 names, shared by all callers
 * and filled with the built-in layers on first use. An empty string marks a slot without a name.
 */
#include "engine/core/LayerMask.h"

#include <array>

namespace engine {
namespace {

std::array<std::string, LayerMask::kLayerCount>& Names() {
    // The engine's built-in layers; a game names the rest at start-up.
    static std::array<std::string, LayerMask::kLayerCount> names = [] {
        std::array<std::string, LayerMask::kLayerCount> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot, such as 3. When two
    // layers share a name, the lowest index wins.
    if (name.empty()) return -1;
    const auto& n = Names();
    for (int i = 0; i < kLayerCount; ++i)
        if (n[i] == name) return i;
    return -1;
}

const std::string& LayerMask::LayerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kLayerCount ? Names()[layer] : none;
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < kLayerCount) Names()[layer] = std::move(name);
}

// {"Default", "UI"} gives 1 | 32 = 33. Unknown names are skipped silently, so a mask of 0 can mean
// that none was found.
int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view name : names) {
        int layer = NameToLayer(name);
        // Unsigned, so that layer 31 can use the top bit.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

std::string LayerMask::DeclaredNames() {
    std::string out;
    const auto& n = Names();
    for (int i = 0; i < kLayerCount; ++i) {
        if (n[i].empty()) continue;
        if (!out.empty()) out += ", ";
        out += n[i] + " (" + std::to_string(i) + ")";
    }
    return out;
}

}  // namespace engine

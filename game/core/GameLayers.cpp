#include "game/core/GameLayers.h"

#include <array>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {

constexpr std::array<GameLayer, 10> kLayers{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
    {GameLayers::Corpse, "Corpse"},      // running and fighting zombies
    {GameLayers::DeadBody, "DeadBody"},  // bodies a mage can raise: its query looks only here
    {10, "People"},                      // the building's defenders
    {11, "Building"},
    {GameLayers::ShieldAura, "ShieldAura"},  // shield zombies' auras
}};

}  // namespace

std::span<const GameLayer> GameLayers::All() {
    return kLayers;
}

void GameLayers::Declare() {
    for (const GameLayer& l : kLayers)
        engine::LayerMask::SetLayerName(l.index, l.name);
    // Zombies are triggers that never need to hear of each other: a horde of two thousand would
    // otherwise spend most of its frame finding pairs among its own members.
    engine::Physics::IgnoreLayerCollision(Corpse, Corpse);
    // An aura is there for the zombies it covers: other auras, bodies, defenders and the ground
    // are no business of it.
    for (int layer = 0; layer < 32; ++layer)
        if (layer != Corpse) engine::Physics::IgnoreLayerCollision(ShieldAura, layer);
}

}  // namespace game

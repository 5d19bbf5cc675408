#include "game/core/GameLayers.h"

#include <array>

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace game {
namespace {

constexpr std::array<GameLayer, 9> kLayers{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
    {GameLayers::Corpse, "Corpse"},  // running and fighting zombies
    {9, "DeadBody"},  // bodies a mage can raise: its sphere query looks only at this layer
    {10, "People"},   // the building's defenders
    {11, "Building"},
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
}

}  // namespace game

/*
 * Turns trigger events into shields on zombies. Init binds the aura to its owner and resets it;
 * the enter and exit handlers pass the collider through Protected, then add or remove the shield
 * under the owner's pointer, while protectList records who is inside. ShowEffect touches only the
 * visible child, so shields are handed out even while it is hidden.
 */
#include "game/zombies/ShieldCorpseCollider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameLayers.h"
#include "game/zombies/CorpseStats.h"
#include "game/zombies/ShieldCorpse.h"

namespace game {

ShieldCorpseCollider::ShieldCorpseCollider() {
    protectList.reserve(128);  // the crowd at the door walks in and out: no growth per frame
}

void ShieldCorpseCollider::Init(ShieldCorpse* owner) {
    corpse = owner;
    gameObject()->layer = GameLayers::ShieldAura;
    collider = GetComponent<engine::Collider>();
    if (collider) {
        collider->isTrigger = true;
        collider->SetEnabled(true);
    }
    protectList.clear();
    engine::Transform* ps = transform()->Find("ef_ShieldGreen");
    // Stays null when the child is absent, and ShowEffect then does nothing.
    goPs = ps ? ps->gameObject() : nullptr;
    ShowEffect(false);
}

void ShieldCorpseCollider::ShowEffect(bool show) {
    if (goPs) goPs->SetActive(show);
}

// A missing owner, a wrong tag and an object without the component all come out as null, which
// both handlers take as nothing to do.
CommonCorpse* ShieldCorpseCollider::Protected(engine::Collider* other) const {
    if (!corpse || !other) return nullptr;
    engine::GameObject* go = other->gameObject();
    if (!go || !go->CompareTag("Corpse")) return nullptr;
    return go->GetComponent<CommonCorpse>();
}

void ShieldCorpseCollider::OnTriggerEnter(engine::Collider* other) {
    CommonCorpse* zombie = Protected(other);
    if (!zombie) return;
    // Comes before the duplicate check: a repeated enter passes the value on again, but the list
    // and the statistic change only on the first.
    zombie->AddShield(corpse, corpse->SpecialProperty());
    if (std::find(protectList.begin(), protectList.end(), zombie) == protectList.end()) {
        protectList.push_back(zombie);
        ++CorpseStats::Instance().Shielded;
    }
}

void ShieldCorpseCollider::OnTriggerExit(engine::Collider* other) {
    CommonCorpse* zombie = Protected(other);
    if (!zombie) return;
    zombie->RemoveShield(corpse);
    auto it = std::find(protectList.begin(), protectList.end(), zombie);
    if (it != protectList.end()) protectList.erase(it);
}

}  // namespace game

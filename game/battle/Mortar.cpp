/*
 * Fires shells from the roof on a fixed timer. Init leaves the mortar idle, Enter arms it if the
 * building stands, and Update then calls Attack at each interval. Attack asks the scene for a
 * target and hands a pooled shell its power; the shell does the rest. A floor's death ends it only
 * when the whole building is down.
 */
#include "game/battle/Mortar.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/MortarShell.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"

namespace game {

void Mortar::Init(BaseBuilding* b) {
    building = b;
    Send::RegisterMsg(SendType::BuildLayerDeath,
                      engine::MakeHandler(this, &Mortar::OnBuildLayerDeath));
    ChangeState(EnumMortarState::Idle);
    tranShot = transform()->Find("ShotPos");
}

void Mortar::Enter() {
    if (building && building->IsAlive()) ChangeState(EnumMortarState::Attack);
}

void Mortar::Update() {
    if (state != EnumMortarState::Attack) return;
    attackTimer += engine::Time::deltaTime();
    // The timer restarts even if Attack finds no target or is paused, so a failed attempt also
    // costs the full interval.
    if (attackTimer > attackInter) {
        attackTimer = 0;
        Attack();
    }
}

void Mortar::Attack() {
    if (stopAttack || state != EnumMortarState::Attack || !building) return;
    BuildLayer* floor = building->CurBuildLayer();
    // On layer 1 the scene hides the mortar, and it does not fire either.
    if (!floor || floor->Layer() == 1) return;
    game::LevelScene* scene = building->LevelScene();
    if (!scene) return;
    CommonCorpse* target = scene->HasMortalAttackCorpse(transform()->position(), AttackDistance);
    if (!target) return;
    engine::GameObject* go = ObjectPool::Instance()->Get("", "MortalShell", true);
    if (!go) return;
    MortarShell* shell = Util::AddMissingComponent<MortarShell>(go);
    shell->Init();
    engine::Transform* from = tranShot ? tranShot : transform();
    // The shell must be in place before Shot, which takes its start point from the transform.
    go->transform()->SetPositionAndRotation(from->position(), from->rotation());
    shell->Shot(target, GetPower());
}

// Grows with floor and game level. With 5 floors, floor 3 and level 11: ((2 * 0.2 + 1) * 5 + 3) *
// (10 * 0.05 + 1) = 10 * 1.5 = 15.
float Mortar::GetPower() const {
    if (!building || !building->CurBuildLayer()) return 0;
    const float n = static_cast<float>(building->TotalLayers());
    const float f = static_cast<float>(building->CurBuildLayer()->Layer());
    const float level = static_cast<float>(GameMgr::Instance()->GameLevel());
    return (((f - 1) * 0.2f + 1) * n + f) * ((level - 1) * 0.05f + 1);
}

void Mortar::OnBuildLayerDeath(const MsgArgs&) {
    if (state != EnumMortarState::Death && building && !building->IsAlive()) Death();
}

void Mortar::Death() {
    ChangeState(EnumMortarState::Death);
}

void Mortar::ChangeState(EnumMortarState toState) {
    state = toState;
}

}  // namespace game

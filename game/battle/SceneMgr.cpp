/*
 * Holds the current level, swaps it when GameMgr's level changes, and passes the battle's figures
 * on to GameMgr. Init takes the first level and enters it at once; a later change goes through
 * OnLevelChange, which slides the new level in and enters it when the slide ends. Registered
 * messages and level changes lead to Report, which reads the figures afresh.
 */
#include "game/battle/SceneMgr.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/ads/AdManager.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/LevelScene.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"

namespace game {

namespace {

constexpr SendType kReportedMessages[] = {SendType::CorpseCountChange, SendType::RunBonus,
                                          SendType::BuildLayerDeath, SendType::BuildLayerUnlock};

}  // namespace

// Levels count from 1 and reuse the BuildCount scenes in turn: 4 gives 4, 5 gives 1, 6 gives 2.
int SceneMgr::GetCircleLevel(int level) {
    return (level - 1) % BuildCount + 1;
}

LevelScene* SceneMgr::TakeLevel(int level) {
    engine::GameObject* go = ObjectPool::Instance()->Get(
        "Level", Utility::Text::Format("Level{0}", GetCircleLevel(level)), transform(), true);
    return go ? Util::AddMissingComponent<LevelScene>(go) : nullptr;
}

void SceneMgr::Init() {
    if (engine::GameObject* confetti = engine::World::Instance().Find("ef_Confetti"))
        psUnlockFloor = confetti->GetComponent<engine::ParticleSystem>();
    GameMgr* gm = GameMgr::Instance();
    gm->Level->AddListener(engine::MakeHandler(this, &SceneMgr::OnLevelChange));
    RegisterReports(true);
    CurLevel = TakeLevel(gm->GameLevel());
    if (CurLevel) {
        CurLevel->Init(gm->GameLevel());
        CurLevel->Enter();
    }
    Report();
}

void SceneMgr::Tick() {
    if (CurLevel) CurLevel->Tick();
}

void SceneMgr::OnLevelChange(int obj) {
    // The level assigned again as it was is no change: the level on screen stays.
    if (CurLevel && CurLevel->Level == obj) return;
    LevelScene* next = TakeLevel(obj);
    // Without a scene for the new level, the old one stays in place and keeps running.
    if (!next) return;
    next->Init(obj);
    LevelScene* old = CurLevel;
    next->transform()->SetPosition({SlideDistance, 0, 0});
    if (old)
        engine::DOMoveX(old->transform(), -SlideDistance, SlideTime).SetEase(engine::Ease::Linear);
    // The follow-up hangs on the new level's tween, so it runs even when there is no old level.
    // The old scene goes back to the pool there, after its own slide of the same length.
    engine::DOMoveX(next->transform(), 0.0f, SlideTime)
        .SetEase(engine::Ease::Linear)
        .OnComplete([old, next] {
            if (old) ObjectPool::Instance()->Recycle(old->gameObject());
            next->Enter();
            AdManager::Instance()->ShowInterstitialAD();
        });
    if (old) old->Leave();
    // From here Tick and Report work on the new level, though its Enter waits for the end of the
    // slide.
    CurLevel = next;
    Report();
}

void SceneMgr::PlayUnlockFloor() {
    if (psUnlockFloor) psUnlockFloor->Play(true);
}

void SceneMgr::Report() {
    GameMgr* gm = GameMgr::Instance();
    if (!CurLevel || !CurLevel->Building) {
        // Level 0 stands for no level or building; the other three values keep what they were last
        // given.
        gm->SetCurLevel(0);
        return;
    }
    gm->SetCurLevel(CurLevel->Level);
    gm->SetBuildingAlive(CurLevel->Building->IsAlive());
    gm->SetBuildingCorpseCount(CurLevel->Building->GetCorpseCount());
    gm->SetRunBonus(CurLevel->RunBonus ? CurLevel->RunBonus->Value() : 1.0f);
}

void SceneMgr::OnSceneChange(const MsgArgs&) {
    Report();
}

void SceneMgr::RegisterReports(bool on) {
    for (SendType type : kReportedMessages) {
        if (on)
            Send::RegisterMsg(type, engine::MakeHandler(this, &SceneMgr::OnSceneChange));
        else
            Send::UnregisterMsg(type, engine::MakeHandler(this, &SceneMgr::OnSceneChange));
    }
}

void SceneMgr::OnDestroy() {
    // GameMgr may be gone before this object, so its presence is tested first.
    if (GameMgr::HasInstance() && GameMgr::Instance()->Level)
        GameMgr::Instance()->Level->RemoveListener(
            engine::MakeHandler(this, &SceneMgr::OnLevelChange));
    SingletonMonoBehavior<SceneMgr>::OnDestroy();
}

}  // namespace game

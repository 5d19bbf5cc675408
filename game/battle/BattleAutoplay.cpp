#include "game/battle/BattleAutoplay.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"

namespace game {

BattleAutoplay::BattleAutoplay(std::function<void(const std::string&)> p) : print(std::move(p)) {
    Send::RegisterMsg(SendType::BuildLayerDeath,
                      engine::MakeHandler(this, &BattleAutoplay::OnLayerDeath));
    GameMgr::Instance()->Level->AddListener(
        engine::MakeHandler(this, &BattleAutoplay::OnLevelChange));
}

BattleAutoplay::~BattleAutoplay() {
    Send::UnregisterMsg(SendType::BuildLayerDeath,
                        engine::MakeHandler(this, &BattleAutoplay::OnLayerDeath));
    if (GameMgr::HasInstance() && GameMgr::Instance()->Level)
        GameMgr::Instance()->Level->RemoveListener(
            engine::MakeHandler(this, &BattleAutoplay::OnLevelChange));
}

void BattleAutoplay::Step(float dt) {
    sinceSend += dt;
    if (sinceSend > RefillPause && stock < Stock) {
        refillTimer += dt;
        while (refillTimer > RefillInterval && stock < Stock) {
            refillTimer -= RefillInterval;
            ++stock;
        }
    }
    if (stock == Stock) holding = true;
    if (!holding) return;
    holdTimer += dt;
    if (holdTimer < HoldInterval) return;
    LevelScene* level = SceneMgr::Instance()->CurLevel;
    // The button sends only while the level on screen has been entered and its building stands.
    if (!level || !level->Entered() || !level->CreateCorpse()) return;
    holdTimer = 0;
    sinceSend = 0;
    refillTimer = 0;
    ++sent;
    if (--stock == 0) holding = false;
}

void BattleAutoplay::OnLayerDeath(const MsgArgs& objs) {
    const BuildLayer* floor = objs.Get<BuildLayer*>(0);
    if (!floor) return;
    ++floorsFallen;
    Line("level " + std::to_string(floor->Building()->LevelScene()->Level) + "  floor " +
         std::to_string(floor->Layer()) + " fell");
}

void BattleAutoplay::OnLevelChange(int level) {
    ++levelsRisen;
    Line("level " + std::to_string(level) + " begins", false);
}

void BattleAutoplay::Line(const std::string& what, bool withBuilding) {
    if (!print) return;
    GameMgr* gm = GameMgr::Instance();
    char head[32];
    std::snprintf(head, sizeof head, "%9.1f s  ", static_cast<double>(engine::Time::time()));
    char tail[96];
    std::snprintf(tail, sizeof tail, "  zombies inside %d  coins %.0f", gm->BuildingCorpseCount(),
                  gm->Coin->Value());
    print(head + what + (withBuilding ? tail : ""));
}

}  // namespace game

/*
 * Drives the create button from the main window's counters and reports progress from game events.
 * Step, called once a frame, only reads the stock and moves between holding and not holding, while
 * deaths and level changes arrive separately through the handlers registered for the object's
 * lifetime. Both handlers raise their counter first and then hand a line to the print function.
 */
#include "game/battle/BattleAutoplay.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/SceneMgr.h"
#include "game/core/Send.h"
#include "game/economy/GameMgr.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/screens/MainWindow.h"
#include "game/zombies/CorpseStats.h"

namespace game {

// GameMgr and its Level have to exist by now; the destructor, in contrast, checks for both because
// they may be gone first.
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

void BattleAutoplay::Step(float) {
    MainWindow* w = MainWindow::Instance();
    if (!w || !w->canCreateCount || !w->createCorpseCount) return;
    // The first count found becomes the zero point: 340 at first and 352 now makes 12 sent.
    if (sentBefore < 0) sentBefore = w->createCorpseCount->Value();
    sent = w->createCorpseCount->Value() - sentBefore;
    engine::Transform* t = w->transform()->Find("Root/BG/BtnCollect");
    engine::GameObject* button = t ? t->gameObject() : nullptr;
    // The screen closes while a floor drops: the finger comes off and waits for it.
    if (!button || !w->hasOpen || !button->activeInHierarchy()) {
        // The next hold starts with a new press, which again needs a full stock.
        holding = false;
        return;
    }
    engine::EventSystem& es = engine::EventSystem::current();
    const int stock = w->canCreateCount->Value();
    if (!holding) {
        // Press and release use different thresholds, so the hand doesn't flutter: with a maximum
        // of 10 it presses at 10, holds from 9 to 2 and releases at 1. A press that returns false
        // is tried again next frame.
        if (static_cast<float>(stock) >= w->MaxCreateCount()) holding = es.Press(button);
    } else if (stock <= 1) {
        // The release sends the last one.
        es.Release(button);
        holding = false;
    }
}

// The flag is cleared first, so a second call does nothing, even if the window was already gone.
void BattleAutoplay::Release() {
    if (!holding) return;
    holding = false;
    if (MainWindow* w = MainWindow::Instance())
        if (engine::Transform* t = w->transform()->Find("Root/BG/BtnCollect"))
            engine::EventSystem::current().Release(t->gameObject());
}

// The floor itself is the message's first argument, as sent by CheckDeath.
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
    // Without a print function the counters still rise; only the text is left out.
    if (!print) return;
    GameMgr* gm = GameMgr::Instance();
    char head[32];
    std::snprintf(head, sizeof head, "%9.1f s  ", static_cast<double>(engine::Time::time()));
    const CorpseStats& z = CorpseStats::Instance();
    char tail[224];
    std::snprintf(tail, sizeof tail,
                  "  zombies inside %d  coins %.0f  killed %d  raised %d  laughs %d  coin drops %d"
                  "  blasts %d  shielded %d",
                  gm->BuildingCorpseCount(), gm->Coin->Value(), z.Killed, z.Raised, z.Laughs,
                  z.CoinDrops, z.Blasts, z.Shielded);
    print(head + what + (withBuilding ? tail : ""));
}

}  // namespace game

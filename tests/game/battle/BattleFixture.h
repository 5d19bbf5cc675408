#pragma once
// The game booted on the shipped tables and level templates, with a hand on the level on
// screen: zombies sent to the entrance or to a standing place, frames run until something
// happens, and floors brought down the way zombies bring them down.
#include <functional>

#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/TargetPos.h"
#include "game/battle/Window.h"
#include "game/battle/WindowPos.h"
#include "game/zombies/CommonCorpse.h"
#include "tests/support/GameFixture.h"

namespace testing_support {

class BattleFixture : public GameFixture {
protected:
    static game::LevelScene* Scene() { return game::SceneMgr::Instance()->CurLevel; }
    static game::BaseBuilding* Building() { return Scene()->Building; }
    static game::BuildLayer* Floor(int layer) { return Building()->GetBuildLayer(layer); }

    // Sends zombies until one goes where asked; the others are taken off the road at once.
    static game::CommonCorpse* Send(bool toEntrance) {
        for (int tries = 0; tries < 200; ++tries) {
            if (!Scene()->CreateCorpse()) return nullptr;
            game::CommonCorpse* z = Scene()->AllCorpseList().back();
            if (z->Target()->IsEnterPos() == toEntrance) return z;
            z->Clear();
        }
        return nullptr;
    }

    // Runs frames until `done` holds or `seconds` of game time have passed; whether it held.
    static bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // A building whose defenders have all been killed, at the windows, outside and on the roof:
    // zombies run their road undisturbed. Window places that lost their defender are never
    // manned again.
    static void Disarm() {
        for (game::Window* w : Building()->AllWindowList())
            w->PeoplePos()->PeopleDeath();
        for (game::OutPeoplePos* p : Scene()->OutPeopleList())
            p->KillPeople();
        for (game::OutPeoplePos* p : Scene()->TopPeopleList())
            p->KillPeople();
        Frames(120);  // the killed ones are cleared away
    }

    // One zombie counted in at the entrance, as the entrance handler counts it.
    static void EnterOne() { Scene()->EnterPos()->CorpseArrive(nullptr); }

    // Wears the current floor down and lets the next zombie in, which brings it down.
    static void BringDownCurrentFloor() {
        game::BuildLayer* floor = Building()->CurBuildLayer();
        floor->DoDamage(floor->Life->Value() + 1.0f);
        EnterOne();
    }
};

}  // namespace testing_support

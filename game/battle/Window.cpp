/*
 * Turns a floor's loss of life into the fall of one window. Init builds the places, Enter
 * subscribes to the floor's life and to floor unlocks, and each life change then decides whether
 * the defender dies and which zombie places are filled. Leave empties the places and drops both
 * subscriptions. The defender's saved state outlives Leave, so a later Enter can man the window
 * again or keep it fallen.
 */
#include "game/battle/Window.h"

#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiSettings.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/People.h"
#include "game/battle/WindowPos.h"
#include "game/core/Send.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/refdata/RefBuilding.h"

namespace game {

Window::Window() = default;
Window::~Window() = default;

void Window::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"atDoor"});
    AtDoor = s.Bool("atDoor", false);
}

void Window::Save(nlohmann::json& out) const {
    out["atDoor"] = AtDoor;
}

// The index and the layer are set before any place is made, because the WindowPos constructor
// reads both to build its save key.
void Window::Init(int i, int count, BuildLayer* l) {
    index = i;
    windowCount = count;
    layer = l;
    corpsePosList.clear();
    if (engine::Transform* places = transform()->Find("CorpsePos"))
        for (int j = 0; j < places->childCount(); ++j)
            corpsePosList.push_back(
                std::make_unique<WindowPos>(j, this, places->GetChild(j), false));
    // The defender's place is numbered after the zombie places: with three of them they are 0 to 2
    // and the defender is 3, so no two places of a window share a save key.
    peoplePos = std::make_unique<WindowPos>(static_cast<int>(corpsePosList.size()), this,
                                            transform()->Find("PeoplePos"), true);
}

void Window::Enter() {
    entered = true;
    layer->Life->AddListener(engine::MakeHandler(this, &Window::OnLifeChange), true);
    Send::RegisterMsg(SendType::BuildLayerUnlock,
                      engine::MakeHandler(this, &Window::OnBuildLayerUnlock));
    for (auto& p : corpsePosList)
        p->Enter();
    peoplePos->Enter();
}

void Window::Leave() {
    entered = false;
    for (auto& p : corpsePosList)
        p->Clear();
    peoplePos->Clear();
    layer->Life->RemoveListener(engine::MakeHandler(this, &Window::OnLifeChange));
    Send::UnregisterMsg(SendType::BuildLayerUnlock,
                        engine::MakeHandler(this, &Window::OnBuildLayerUnlock));
}

void Window::OnLifeChange(float life) {
    const float maxLife = layer->RefDataLayer->MaxLife;
    // The share of life lost, 0 when unhurt and 1 when gone. A floor without a positive maximum
    // counts as fully damaged, which also avoids dividing by zero.
    const float d = maxLife > 0 ? (maxLife - life) / maxLife : 1.0f;
    const int m = static_cast<int>(corpsePosList.size());
    const float W = static_cast<float>(windowCount);
    const float i = static_cast<float>(index);
    bool killed;
    // A door ignores damage and falls by the number of zombies, on the building's current floor
    // only. For other windows, take index 1 of 4 with two zombie places: the defender dies once d
    // exceeds 1/4 + 1/8 = 0.375. A window with no zombie places never falls by damage.
    if (AtDoor)
        killed = layer->CorpseCount->Value() >= DoorCorpseCount &&
                 layer->Building()->CurBuildLayer() == layer;
    else
        killed = m > 0 && i / W + 1.0f / (static_cast<float>(m) * W) < d;
    // This comes before the loop so that zombies can show in the same call that kills the
    // defender. The state check keeps a fallen window from being killed again at each later
    // change.
    if (killed && peoplePos->SurvivalState() != EnumSurvivalState::Death) peoplePos->PeopleDeath();
    for (int j = 0; j < m; ++j) {
        // For the same window the places fill at 3/8 = 0.375 and 4/8 = 0.5. If life rises again a
        // place above the damage is emptied, but the defender stays dead.
        const float share = (i * static_cast<float>(m) + static_cast<float>(j) + 1.0f) /
                            (static_cast<float>(m) * W);
        if (share <= d && peoplePos->SurvivalState() == EnumSurvivalState::Death)
            corpsePosList[j]->AddCorpse();
        else
            corpsePosList[j]->Clear();
    }
}

void Window::OnBuildLayerUnlock(const MsgArgs&) {
    // The defender holds fire for DropTime seconds after a floor is unlocked, and the timer then
    // lets the attack go on.
    peoplePos->StopAttack(true);
    WindowPos* place = peoplePos.get();
    TimerUpdate::Instance()->AddTimer(
        std::make_shared<Timer>(BaseBuilding::DropTime, [this, place] {
            // The window may have been left meanwhile (the level moved on): its place is gone then.
            if (entered && place == peoplePos.get()) place->StopAttack(false);
        }));
}

void Window::Laugh(CommonCorpse* corpse) {
    // Does nothing before Init, or when no defender stands here.
    if (peoplePos && peoplePos->people) peoplePos->people->Laugh(corpse);
}

}  // namespace game

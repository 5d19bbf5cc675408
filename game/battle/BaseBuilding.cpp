/*
 * Builds a level's stack of floors from the template and the data rows, then turns what happens to
 * them into what the player sees: sinking, crumbling, the life bar and manned windows. Init has to
 * run first, since it fills the floor list, the manning order and the current floor that the rest
 * reads; Enter then subscribes to upgrades and messages, and Leave undoes that. Floors report back
 * through OnDeath and OnUnlock: a death starts the drop, and the unlock that follows moves the
 * current floor up.
 */
#include "game/battle/BaseBuilding.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Material.h"
#include "engine/graphics/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdManager.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/LevelScene.h"
#include "game/battle/Window.h"
#include "game/battle/WindowPos.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefBuilding.h"
#include "game/screens/MainWindow.h"
#include "game/ui/WindowMgr.h"

namespace game {

using Utility::Text;

// The level scene is stored before anything else because each floor's Init reads the level number
// through it.
void BaseBuilding::Init(game::LevelScene* level) {
    levelScene = level;
    const int gameLevel = level->Level;
    engine::Transform* model = transform()->Find(Text::Format("Building_0{0}", gameLevel));
    anim = model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
    engine::Transform* crack = transform()->Find("Crack");
    mr = crack ? crack->gameObject()->GetComponent<engine::Renderer>() : nullptr;
    imgLife =
        Util::GetChildControl<engine::Image>(level->gameObject(), "buildingHP/Canvas/bg/Image (1)");
    txtFloor = Util::GetChildControl<engine::Text>(level->gameObject(), "buildingHP/Canvas/Floor");

    // With several matching materials the last one wins; with none, mat stays null and
    // RefreshBuildProgress does nothing.
    mat = nullptr;
    if (mr)
        for (engine::Material* m : mr->materials())
            if (m && m->name().rfind("buildChange", 0) == 0) mat = m;

    LayerList.clear();
    maxLife = 0;
    if (engine::Transform* layers = transform()->Find("Layers")) {
        for (int i = 0; i < layers->childCount(); ++i) {
            engine::GameObject* floorGo = layers->GetChild(i)->gameObject();
            // Rows count floors from 1 and children count from 0, so the first child takes the row
            // of floor 1.
            const RefBuilding* row = RefBuilding::GetBuilding(gameLevel, i + 1);
            if (!row) {
                // Without its row a floor has no life to lose: the building ends below it.
                engine::Log::Error("No building row for level " + std::to_string(gameLevel) +
                                   " floor " + std::to_string(i + 1));
                break;
            }
            BuildLayer* floor = Util::AddMissingComponent<BuildLayer>(floorGo);
            floor->Init(this, row);
            maxLife += row->MaxLife;
            LayerList.push_back(floor);
            floor->OnUnlock = [this](BuildLayer* f) { OnBuildLayerUnlock(f); };
            floor->OnDeath = [this](BuildLayer* f) { OnBuildLayerDeath(f); };
        }
    }
    // A save holds a dead floor under a locked one only if it was cut short between the two:
    // the floor above a dead one is open, or the building could never be taken.
    for (std::size_t i = 0; i + 1 < LayerList.size(); ++i)
        if (!LayerList[i]->IsAlive->Value() && LayerList[i]->IsUnlock->Value() &&
            !LayerList[i + 1]->IsUnlock->Value()) {
            // Set directly instead of through Unlock, so mending a save earns no task progress and
            // sends no message. The gate then has to be refreshed here, and GetHighestLayer below
            // already finds the floor open.
            LayerList[i + 1]->IsUnlock->SetValue(true);
            LayerList[i + 1]->RefreshModel();
        }
    // Manning order: the whole ground floor, then one window of each upper floor (window 0 on
    // floor 2, 1 on floor 3, 2 on floor 4, 0 on floor 5 ...), then the rest floor by floor.
    allWindowList.clear();
    std::vector<Window*> others;
    int j = 0;
    for (std::size_t f = 0; f < LayerList.size(); ++f) {
        for (Window* w : LayerList[f]->WindowList()) {
            if (f == 0)
                allWindowList.push_back(w);
            else if (w->Index() != j)
                others.push_back(w);
        }
        if (f == 0) continue;
        // A floor without a window j adds none here: if floor 4, where j is 2, has two windows,
        // both have already gone to the others.
        for (Window* w : LayerList[f]->WindowList())
            if (w->Index() == j) allWindowList.push_back(w);
        j = (j + 1) % 3;
    }
    allWindowList.insert(allWindowList.end(), others.begin(), others.end());

    buildOffset = LayerList.empty() ? 0.0f : LayerList.front()->RefDataLayer->BuildOffset;
    // Taken before RefreshBuildHeight moves the building, because sunk heights are measured down
    // from this position.
    oriPos = transform()->position();
    curBuildLayer = GetHighestLayer();
    RefreshBuildHeight();
    corpseCapacityData = UpgradeMgr::Instance()->GetUpgradeData(6);
    corpseLifeData = UpgradeMgr::Instance()->GetUpgradeData(0);
    timer = peopleTimer = 0;
}

void BaseBuilding::Enter() {
    for (BuildLayer* f : LayerList)
        f->Enter();
    RefreshBuildProgress();
    RefreshLife();
    if (txtFloor && curBuildLayer)
        txtFloor->SetText(Text::Format("Floor {0}", curBuildLayer->Layer()));
    // Leave removes these with handlers made from the same object and method, so the two functions
    // have to be changed together.
    if (corpseCapacityData)
        corpseCapacityData->OnLevelUp.Add(
            engine::MakeHandler(this, &BaseBuilding::OnCorpseCapacityLevelUp));
    if (corpseLifeData)
        corpseLifeData->OnLevelUp.Add(
            engine::MakeHandler(this, &BaseBuilding::OnCorpseLifeLevelUp));
    Send::RegisterMsg(SendType::UpgradeCorpse,
                      engine::MakeHandler(this, &BaseBuilding::OnUpgradeCorpse));
    RefreshSurviveState();
}

void BaseBuilding::Leave() {
    for (BuildLayer* f : LayerList)
        f->Leave();
    if (corpseCapacityData)
        corpseCapacityData->OnLevelUp.Remove(
            engine::MakeHandler(this, &BaseBuilding::OnCorpseCapacityLevelUp));
    if (corpseLifeData)
        corpseLifeData->OnLevelUp.Remove(
            engine::MakeHandler(this, &BaseBuilding::OnCorpseLifeLevelUp));
    Send::UnregisterMsg(SendType::UpgradeCorpse,
                        engine::MakeHandler(this, &BaseBuilding::OnUpgradeCorpse));
}

void BaseBuilding::Tick() {
    for (BuildLayer* f : LayerList)
        f->Tick();
    RefreshBuildProgress();
    const float dt = engine::Time::deltaTime();
    timer += dt;
    // The time beyond the period is dropped, unlike in the floors' own steps: this only redraws
    // the latest state, so a long frame needs one refresh, not several.
    if (timer > 0.8f) {
        timer = 0;
        RefreshLife();
    }
    peopleTimer += dt;
    if (peopleTimer > 3.0f) {
        peopleTimer = 0;
        RefreshSurviveState();
    }
}

BuildLayer* BaseBuilding::GetBuildLayer(int layer) const {
    for (BuildLayer* f : LayerList)
        if (f->Layer() == layer) return f;
    return nullptr;
}

bool BaseBuilding::IsLayerUnlock(int layer) const {
    BuildLayer* f = GetBuildLayer(layer);
    return f && f->IsUnlock->Value();
}

// A dead floor still counts as long as it is unlocked, so a fully taken building yields its top
// floor. The result is null when no floor is open.
BuildLayer* BaseBuilding::GetHighestLayer() const {
    BuildLayer* best = nullptr;
    for (BuildLayer* f : LayerList)
        if (f->IsUnlock->Value() && (!best || f->Layer() > best->Layer())) best = f;
    return best;
}

int BaseBuilding::GetCorpseCount() const {
    int n = 0;
    for (BuildLayer* f : LayerList)
        if (f->IsUnlock->Value()) n += f->CorpseCount->Value();
    return n;
}

// Locked floors are part of the sum, so it falls from maxLife over the whole building and not
// floor by floor. A last hit can leave a floor below zero until CheckDeath sets it to 0.
float BaseBuilding::Life() const {
    float life = 0;
    for (BuildLayer* f : LayerList)
        life += f->Life->Value();
    return life;
}

// A building without floors counts as finished, which also avoids a division by zero.
float BaseBuilding::BuildProgress() const {
    return maxLife > 0 ? 1.0f - engine::Mathf::Clamp01(Life() / maxLife) : 1.0f;
}

// Locked floors are alive too, so this turns false only once the last floor has died; with no
// floors it is false from the start.
bool BaseBuilding::IsAlive() const {
    return std::any_of(LayerList.begin(), LayerList.end(),
                       [](const BuildLayer* f) { return f->IsAlive->Value(); });
}

// Only the building of the level being played mans its windows. The lower its life, the more
// windows are filled and the higher the progress handed to each place.
void BaseBuilding::RefreshSurviveState() {
    GameMgr* gm = GameMgr::Instance();
    if (!levelScene || levelScene->Level != gm->GameLevel() || !curBuildLayer) return;
    const float r = engine::Mathf::Clamp01(maxLife > 0 ? Life() / maxLife : 0.0f);
    const float p = (1.0f - r) * 1.2f;
    // On level 1 with 20 windows and half the life left, p is 0.6 and the limit 12 + 1 + 4 = 17;
    // at full life it is 5.
    const int limit =
        static_cast<int>(p * static_cast<float>(allWindowList.size())) + gm->GameLevel() + 4;
    // With p at 0.6, five floors and floor 3 current, this gives 0.9 + 3.3 = 4.2.
    const float progress = p * static_cast<float>(TotalLayers()) * 0.3f +
                           static_cast<float>(curBuildLayer->Layer() - 1) * 1.65f;
    int armed = 0;
    for (int k = 0; k < static_cast<int>(allWindowList.size()); ++k) {
        // Past the limit, windows are still filled while too few defenders are in the Attack
        // state: on level 1, until five are.
        if (k >= limit && armed >= gm->GameLevel() + 4) continue;
        WindowPos* place = allWindowList[k]->PeoplePos();
        place->AddPeople();
        place->SetProgress(progress);
        if (place->SurvivalState() == EnumSurvivalState::Attack) ++armed;
    }
}

void BaseBuilding::Laugh(CommonCorpse* corpse) {
    for (BuildLayer* f : LayerList)
        f->Laugh(corpse);
}

// The offset runs from -0.1 at full life to buildOffset - 0.1 at none; a buildOffset of 40 with a
// quarter of the life lost gives 9.9.
void BaseBuilding::RefreshBuildProgress() {
    if (!mat || maxLife <= 0) return;
    mat->SetFloat("_DissolveMaskOffset", buildOffset * ((maxLife - Life()) / maxLife) - 0.1f);
}

void BaseBuilding::RefreshLife() {
    if (!imgLife || !curBuildLayer) return;
    const float max = curBuildLayer->RefDataLayer->MaxLife;
    imgLife->SetFillAmount(
        engine::Mathf::Clamp01(max > 0 ? curBuildLayer->Life->Value() / max : 0.0f));
}

// Puts the building at its resting height at once, as needed when a save is loaded. Sinking by the
// current floor's height brings that floor to where the ground floor's base stood.
void BaseBuilding::RefreshBuildHeight() {
    if (!curBuildLayer) return;
    float h = curBuildLayer->GetLayerLowHigh();
    if (!IsAlive()) h += AtticHeight;
    transform()->SetPosition({oriPos.x, oriPos.y - h, oriPos.z});
}

void BaseBuilding::PlayDamage() {
    if (anim) anim->Play("buildBeActtack", 0, 0.0f);
}

// Called before the floor above unlocks, so curBuildLayer is still the dying floor. The target
// equals what RefreshBuildHeight computes afterwards, so a reload puts the building where the drop
// ended. If floors are 5 high, the death of floor 3 sinks it by 15, and that of floor 5 at the top
// by 20 + 11 = 31.
void BaseBuilding::OnBuildLayerDeath(BuildLayer* obj) {
    (void)obj;
    if (!curBuildLayer) return;
    BuildLayer* next = GetBuildLayer(curBuildLayer->Layer() + 1);
    const float h = next ? next->GetLayerLowHigh() : curBuildLayer->GetLayerLowHigh() + AtticHeight;
    DropBuild(DropTime, {oriPos.x, oriPos.y - h, oriPos.z});
}

void BaseBuilding::DropBuild(float animTime, engine::Vector3 pos) {
    WindowMgr::Instance()->CloseGroupWindow(0);
    // Only the height is animated; x and z of pos are not used. Once the last floor is dead, the
    // main window stays closed and no ad is shown.
    engine::DOMoveY(transform(), pos.y, animTime).OnComplete([this] {
        if (!IsAlive()) return;
        WindowMgr::Instance()->OpenWindow<MainWindow>();
        AdManager::Instance()->ShowInterstitialAD();
    });
    CameraMgr::Instance()->Shake(6.0f);
    if (engine::GameObject* fx =
            ObjectPool::Instance()->Get("FX", "ef_FloorBurst", transform()->parent(), true)) {
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
        ObjectPool::Instance()->Recycle(fx, animTime);
    }
}

// Runs before the BuildLayerUnlock message goes out, so its listeners already find the new current
// floor. The life bar follows with the next timed refresh in Tick.
void BaseBuilding::OnBuildLayerUnlock(BuildLayer* obj) {
    curBuildLayer = obj;
    if (txtFloor) txtFloor->SetText(Text::Format("Floor {0}", obj->Layer()));
    RefreshSurviveState();
}

// This and the next two handlers ignore their arguments: they just bring the window refresh
// forward instead of waiting up to three seconds for Tick.
void BaseBuilding::OnCorpseCapacityLevelUp(int) {
    RefreshSurviveState();
}
void BaseBuilding::OnCorpseLifeLevelUp(int) {
    RefreshSurviveState();
}
void BaseBuilding::OnUpgradeCorpse(const MsgArgs&) {
    RefreshSurviveState();
}

}  // namespace game

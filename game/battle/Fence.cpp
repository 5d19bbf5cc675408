/*
 * Breaks a fence part when the building's lost share of life reaches the part's threshold, and
 * shows the result. Init ties the part to a saved alive flag for its level and index and looks up
 * the pieces to switch. Tick then calls SetProgress about once a second while the flag is true,
 * and OnLifeChange turns the flag's value into what is visible.
 */
#include "game/battle/Fence.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/anim/ParticleSystem.h"
#include "engine/assets/Settings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Renderer.h"
#include "engine/ui/UiSettings.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/LevelScene.h"
#include "game/core/ObjectPool.h"
#include "game/core/UtilityText.h"
#include "game/persistence/LocalBindBoolValue.h"

namespace game {

namespace {

// A part's saved state is bound once per run, whichever level object shows it.
LocalBindBoolValue& AliveRecord(int level, int index) {
    static std::map<std::pair<int, int>, std::unique_ptr<LocalBindBoolValue>> records;
    static engine::ResetHook hook([] { records.clear(); });
    std::unique_ptr<LocalBindBoolValue>& r = records[{level, index}];
    // The record is made on first request with a default of true, so a part with nothing saved
    // starts out standing.
    if (!r)
        r = std::make_unique<LocalBindBoolValue>(
            Utility::Text::Format(Fence::AliveKey, level, index), true);
    return *r;
}

}  // namespace

void Fence::Load(const engine::Settings& s) {
    engine::ui_settings::CheckKeys(s, {"useFire", "damageIndex"});
    UseFire = s.Bool("useFire", false);
    DamageIndex = s.Int("damageIndex", 0);
}

void Fence::Save(nlohmann::json& out) const {
    out["useFire"] = UseFire;
    out["damageIndex"] = DamageIndex;
}

void Fence::Init(int i, int count, game::LevelScene* b) {
    // On a repeated Init the part may move to another record, so it leaves the old one first.
    if (IsAlive) IsAlive->RemoveListener(engine::MakeHandler(this, &Fence::OnLifeChange));
    index = i;
    fenceCount = count;
    levelScene = b;
    timer = 0;
    IsAlive = &AliveRecord(b->Level, i);
    mr = GetComponent<engine::Renderer>();
    engine::Transform* fire = transform()->Find("ef_FireSmall");
    goFire = fire ? fire->gameObject() : nullptr;
    engine::Transform* shadow = transform()->Find("fence_1Shadow");
    goShadow = shadow ? shadow->gameObject() : nullptr;
    damageList.clear();
    if (engine::Transform* damages = transform()->Find("Damages"))
        for (int k = 0; k < damages->childCount(); ++k)
            damageList.push_back(damages->GetChild(k)->gameObject());
    // Listening starts last, once the pieces that OnLifeChange switches have been looked up.
    IsAlive->AddListener(engine::MakeHandler(this, &Fence::OnLifeChange), true);
}

void Fence::Tick() {
    if (!IsAlive || !IsAlive->Value()) return;
    timer += engine::Time::deltaTime();
    if (timer > CheckInterval) {
        timer = 0;
        SetProgress();
    }
}

void Fence::SetProgress() {
    if (!IsAlive || !IsAlive->Value() || !levelScene || fenceCount <= 0) return;
    BaseBuilding* building = levelScene->Building;
    if (!building || building->MaxLife() <= 0) return;
    // For index 1 of 4 the share is 2 / 4 = 0.5: at 60 of 100 life only 0.4 is lost and the part
    // stays, at 50 it breaks.
    const float share = static_cast<float>(index + 1) / static_cast<float>(fenceCount);
    if (share > 1.0f - building->Life() / building->MaxLife()) return;
    // Once the flag is false, the checks at the top of Tick and SetProgress stop further work, so
    // the explosion is not repeated.
    IsAlive->SetValue(false);
    if (engine::GameObject* fx = ObjectPool::Instance()->Get(
            "FX", "ef_fenceExplosion", transform()->position(), engine::Quaternion::identity())) {
        if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
        ObjectPool::Instance()->Recycle(fx, 2.0f);
    }
}

void Fence::OnLifeChange(bool obj) {
    if (mr) mr->SetEnabled(obj);
    if (goShadow) goShadow->SetActive(obj);
    if (goFire) goFire->SetActive(!obj && UseFire);
    const int n = static_cast<int>(damageList.size());
    if (n == 0) return;
    // The second modulo keeps negative settings in range: with 3 pieces, -1 gives (-1 + 3) % 3 =
    // 2, and 4 gives 1. An empty list has returned above, as a modulo by 0 is undefined.
    const int shown = ((DamageIndex % n) + n) % n;
    for (int k = 0; k < n; ++k)
        damageList[k]->SetActive(!obj && k == shown);
}

void Fence::OnDestroy() {
    // The record lives in a static map and can outlast this component, so the handler must not
    // stay on it.
    if (IsAlive) IsAlive->RemoveListener(engine::MakeHandler(this, &Fence::OnLifeChange));
    IsAlive = nullptr;
}

}  // namespace game

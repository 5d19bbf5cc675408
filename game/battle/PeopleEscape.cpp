/*
 * Shows or removes the running pair of one escape route as the floor's life changes. Enter
 * subscribes OnLifeChange, which compares the damage with this route's share and checks the crowd,
 * then calls AddRole or Clear. Init must have supplied the floor before Enter or Leave runs, and
 * Leave both removes the pair and unsubscribes.
 */
#include "game/battle/PeopleEscape.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/People.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/refdata/RefBuilding.h"
#include "game/refdata/RefCorpse.h"
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

namespace {

void Zero(engine::GameObject* go) {
    go->transform()->SetLocalPosition({});
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace

void PeopleEscape::Init(BuildLayer* layer, int i, int count) {
    buildLayer = layer;
    index = i;
    // At least 1, since OnLifeChange divides by it.
    escapeCount = count > 0 ? count : 1;
    tranCorpsePos = transform()->Find("walkWay/CorpsePos");
    tranPeoplePos = transform()->Find("walkWay/PeoplePos");
}

void PeopleEscape::Enter() {
    buildLayer->Life->AddListener(engine::MakeHandler(this, &PeopleEscape::OnLifeChange), true);
}

void PeopleEscape::Leave() {
    Clear();
    buildLayer->Life->RemoveListener(engine::MakeHandler(this, &PeopleEscape::OnLifeChange));
}

// Routes empty one after another as damage grows. With three routes and 40 % damage, route 0 (1/3)
// is cleared while routes 1 (2/3) and 2 (3/3) may still show. At full damage, or with a MaxLife of
// zero, d is 1 and none shows.
void PeopleEscape::OnLifeChange(float life) {
    const float maxLife = buildLayer->RefDataLayer->MaxLife;
    const float d = maxLife > 0 ? (maxLife - life) / maxLife : 1.0f;
    if (static_cast<float>(index + 1) / static_cast<float>(escapeCount) > d &&
        buildLayer->CorpseCount->Value() >= CrowdCount)
        AddRole();
    else
        Clear();
}

void PeopleEscape::AddRole() {
    // Life changes often, so a pair already running is left alone; even one of the two counts as
    // shown.
    if (Shown() || !tranCorpsePos || !tranPeoplePos) return;
    CorpseData* data = CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Common);
    if (!data) return;
    if (engine::GameObject* go = ObjectPool::Instance()->Get(
            "Person", data->RefData->GetRandomPrefabName(), tranCorpsePos, true)) {
        Zero(go);
        commonCorpse = Util::AddMissingComponent<CommonCorpse>(go);
        commonCorpse->Init(data);
        // A zombie of the show only: none of the level's zombies, so it must not report to the
        // level, which may be destroyed before the pooled zombie is.
        commonCorpse->Retire();
        commonCorpse->PlayRun();
    }
    if (engine::GameObject* go =
            ObjectPool::Instance()->Get("Person", "people", tranPeoplePos, true)) {
        Zero(go);
        people = Util::AddMissingComponent<People>(go);
        people->Init(EnumStandPos::Escape);
        people->SetGun(EnumWeaponType::None);
        // Run comes last because Init sets Idle and plays its clip.
        people->ChangeState(EnumPeopleState::Run);
    }
}

void PeopleEscape::Clear() {
    if (commonCorpse) ObjectPool::Instance()->Recycle(commonCorpse->gameObject());
    // Nulling both pointers makes Shown false, which lets AddRole fill the route again.
    commonCorpse = nullptr;
    if (people) ObjectPool::Instance()->Recycle(people->gameObject());
    people = nullptr;
}

}  // namespace game

/*
 * Holds a level together from set-up to teardown and carries its zombies from spawn to removal.
 * Init looks up the children and must come before Enter, which builds the navigation mesh,
 * registers for the floor messages and starts the defenders; Leave takes those registrations back.
 * CreateCorpse puts a zombie into both allCorpseList and runCorpseList; ArriveCorpse removes it
 * from the running list only, KillCorpse from both, and the income bonus is worked out afresh from
 * the running list's size. A floor's death either pauses the runners or, with the building down,
 * leads through CheckLevelEnd to the next level.
 */
#include "game/battle/LevelScene.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/ads/SDKBundle.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/DeadBody.h"
#include "game/battle/Fence.h"
#include "game/battle/Mortar.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/TargetPos.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Timer.h"
#include "game/core/TimerUpdate.h"
#include "game/core/ToolMgr.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefBuilding.h"
#include "game/screens/NewZombieWindow.h"
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

namespace {

// Enum values serve as array indices, so they must run from 0 without gaps; a gap would index past
// the end of the map.
constexpr int kCorpseTypeCount = static_cast<int>(EnumNames<EnumCorpseType>::values.size());

using CreateCountMap = std::array<std::unique_ptr<LocalBindIntValue>, kCorpseTypeCount>;

CreateCountMap& CreateCountDic() {
    static CreateCountMap dic;
    // The hook is static as well, so it is made once, on the first call. It empties the slots but
    // keeps the array, and an empty slot 0 makes BuildCreateCountDic fill the map again.
    static engine::ResetHook hook([] {
        for (auto& v : dic)
            v.reset();
    });
    return dic;
}

void BuildCreateCountDic() {
    CreateCountMap& dic = CreateCountDic();
    // Slots are filled and emptied together, so slot 0 speaks for the whole map. This needs a type
    // whose value is 0; otherwise each call would replace counters whose pointers were already
    // handed out.
    if (dic[0]) return;
    for (const auto& [type, name] : EnumNames<EnumCorpseType>::values)
        dic[static_cast<int>(type)] =
            std::make_unique<LocalBindIntValue>("type_" + std::string(name), 0);
}

bool InState(const CommonCorpse* c, EnumCorpseState a, EnumCorpseState b) {
    return c->State() == a || c->State() == b;
}

// KillPeople counts as moving just as Run does. The mortar and the ground defenders both choose
// their targets by this test.
bool Moving(const CommonCorpse* c) {
    return InState(c, EnumCorpseState::KillPeople, EnumCorpseState::Run);
}

// Removes the first match and keeps the order of the rest, which matters because the target
// searches return the first zombie that fits. An absent item gives false and changes nothing, so a
// repeated removal does no harm.
template <class T>
bool Erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

// Nothing here cancels the timer, so whatever f captures must outlive the delay.
void After(float seconds, std::function<void()> f) {
    TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(seconds, std::move(f)));
}

}  // namespace

// Constructor and destructor are defined here because the header only declares TargetPos, and the
// unique_ptr members need its full definition to delete it.
LevelScene::LevelScene() = default;
LevelScene::~LevelScene() = default;

// Fills the map on first use, so it may be called before a level's Init. The map keeps ownership;
// the pointer is good until the reset hook empties the slots.
LocalBindIntValue* LevelScene::CreateCount(EnumCorpseType type) {
    BuildCreateCountDic();
    return CreateCountDic()[static_cast<int>(type)].get();
}

void LevelScene::Init(int l) {
    Level = l;
    engine::Transform* root = transform();
    engine::Transform* buildingT = root->Find("Building");
    Building =
        buildingT ? Util::AddMissingComponent<BaseBuilding>(buildingT->gameObject()) : nullptr;
    surface = GetComponent<engine::NavMeshSurface>();
    if (Building) Building->Init(this);

    tranCreatePos = root->Find("Pos/CreatePos");
    tranCreatePos2 = root->Find("Pos/CreatePos2");
    enterPos = std::make_unique<TargetPos>(root->Find("Pos/EnterPos"), true);
    engine::Transform* hp = root->Find("buildingHP");
    goHp = hp ? hp->gameObject() : nullptr;

    // The lists are emptied before filling, so a second Init does not enter the same children
    // twice.
    attackPosList.clear();
    if (engine::Transform* places = root->Find("Pos/AttackPos"))
        for (int i = 0; i < places->childCount(); ++i)
            attackPosList.push_back(std::make_unique<TargetPos>(places->GetChild(i), false));
    // GetTarget takes the first unused place, so the shuffle decides the order in which places
    // fill.
    ToolMgr::RandomSort(attackPosList);

    enterPos->OnArrive = [this](TargetPos* pos) { OnEnterPosArrive(pos); };
    RunBonus = std::make_unique<LocalBindFloatValue>(LocalBindFloatValue::Unsaved{}, 1.0f);

    engine::Transform* mortarT = root->Find("Building/Mortar");
    goMortar = mortarT ? mortarT->gameObject() : nullptr;
    mortar = goMortar && Building ? Util::AddMissingComponent<game::Mortar>(goMortar) : nullptr;
    if (mortar) mortar->Init(Building);
    fenceList.clear();
    // Fence components are collected but not added. A child without one is skipped, yet still
    // counts in the index and the total given to the others.
    if (engine::Transform* parts = root->Find("Fence/Parts"))
        for (int i = 0; i < parts->childCount(); ++i)
            if (Fence* fence = parts->GetChild(i)->gameObject()->GetComponent<Fence>()) {
                fence->Init(i, parts->childCount(), this);
                fenceList.push_back(fence);
            }
    outPeopleList.clear();
    if (engine::Transform* places = root->Find("Pos/OutPeoplePos"))
        for (int i = 0; i < places->childCount(); ++i) {
            engine::Transform* t = places->GetChild(i);
            OutPeoplePos* place = Util::AddMissingComponent<OutPeoplePos>(t->gameObject());
            place->Init(this, i, EnumStandPos::Out);
            outPeopleList.push_back(place);
            t->LookAt(engine::Vector3(1.3f, 0, -12.8f));
        }
    topPeopleRoot = root->Find("Building/TopPeoplePos");
    topPeopleList.clear();
    if (topPeopleRoot)
        for (int i = 0; i < topPeopleRoot->childCount(); ++i) {
            OutPeoplePos* place =
                Util::AddMissingComponent<OutPeoplePos>(topPeopleRoot->GetChild(i)->gameObject());
            // The offset keeps roof numbers apart from ground numbers while there are fewer than
            // 1000 ground places: the third ground place is 2, the third roof place 1002.
            place->Init(this, i + 1000, EnumStandPos::Top);
            topPeopleList.push_back(place);
        }

    BuildCreateCountDic();
    topLayer = Building ? Building->GetBuildLayer(Building->TotalLayers()) : nullptr;
    entered = false;
}

void LevelScene::Enter() {
    CameraMgr::Instance()->SetPos(GameMgr::Instance()->GameLevel() - 1);
    if (surface) surface->BuildNavMesh();
    if (Building) Building->Enter();
    Send::RegisterMsg(SendType::BuildLayerDeath,
                      engine::MakeHandler(this, &LevelScene::OnLayerDeath));
    Send::RegisterMsg(SendType::BuildLayerUnlock,
                      engine::MakeHandler(this, &LevelScene::OnBuildLayerUnlock));
    entered = true;
    // A building that is already down sends no further floor death, so the end of the level is
    // tested here too, with the short delay because no drop has to be waited for.
    CheckLevelEnd(false);
    SDKBundle::OnGameStarted(std::to_string(Level));
    if (mortar) mortar->Enter();
    for (OutPeoplePos* place : outPeopleList) {
        place->Enter();
        place->SetPowerFactor(0.1f);
    }
    for (OutPeoplePos* place : topPeopleList) {
        place->Enter();
        place->SetPowerFactor(2.0f);
    }
    // Sets the mortar's visibility for the floors already open; later changes come through
    // OnBuildLayerUnlock.
    RefreshMortal();
    if (topLayer)
        topLayer->Life->AddListener(engine::MakeHandler(this, &LevelScene::OnTopLayerLifeChange),
                                    true);
}

// Undoes Enter. Each handler is built anew from the same object and method as there, so the two
// must be changed together or the registration stays behind.
void LevelScene::Leave() {
    if (Building) Building->Leave();
    Send::UnregisterMsg(SendType::BuildLayerDeath,
                        engine::MakeHandler(this, &LevelScene::OnLayerDeath));
    Send::UnregisterMsg(SendType::BuildLayerUnlock,
                        engine::MakeHandler(this, &LevelScene::OnBuildLayerUnlock));
    ClearRole();
    for (DeadBody* body : deadBodyList)
        body->Clear();
    deadBodyList.clear();
    if (topLayer)
        topLayer->Life->RemoveListener(
            engine::MakeHandler(this, &LevelScene::OnTopLayerLifeChange));
    entered = false;
}

void LevelScene::Tick() {
    if (Building) Building->Tick();
    // Goes by index and reads the size again each time, because a zombie's Tick may change the
    // list and would break a range loop. If a zombie removes itself, the next one slides into its
    // slot and has its turn in the next frame.
    for (std::size_t i = 0; i < allCorpseList.size(); ++i)
        allCorpseList[i]->Tick();
    for (Fence* fence : fenceList)
        fence->Tick();
}

bool LevelScene::CanCreateCorpse() const {
    return Building && Building->IsAlive();
}

// Without a body this sends out a new zombie; with one it raises that body where it lies. On false
// no zombie was added and the body is still listed.
bool LevelScene::CreateCorpse(DeadBody* body) {
    if (!CanCreateCorpse()) return false;
    TargetPos* target = GetTarget();
    CorpseMgr* roster = CorpseMgr::Instance();
    // The target is drawn first because the type depends on it: only a new zombie bound for the
    // entrance gets the roster's pick, one bound for an attack place is Common, and a raised body
    // keeps its own type.
    CorpseData* type = body                   ? body->CorpseData()
                       : target->IsEnterPos() ? roster->GetCreateCorpseData()
                                              : roster->GetCorpseData(EnumCorpseType::Common);
    if (!type) return false;
    engine::GameObject* go = ObjectPool::Instance()->Get(
        "Person", type->RefData->GetRandomPrefabName(), transform(), true);
    if (!go) return false;
    CommonCorpse* zombie = Util::AddMissingComponent<CommonCorpse>(go);

    engine::Vector3 pos;
    engine::Vector3 euler;
    if (!body) {
        const engine::Vector3 a = tranCreatePos ? tranCreatePos->position() : engine::Vector3();
        const engine::Vector3 b = tranCreatePos2 ? tranCreatePos2->position() : a;
        const float u = engine::Random::Range(0.0f, 1.0f);
        const float ra = engine::Random::Range(-1.0f, 1.0f);
        const float rb = engine::Random::Range(-1.0f, 1.0f);
        // Picks a point on the line between the two spawn marks, then shifts it by up to 2 units
        // in x and z. With marks at x 0 and 10, u 0.3 and ra 0.5, x is 3 + 1 = 4. Without a second
        // mark the line shrinks to the first.
        pos = a + (b - a) * u + engine::Vector3(2 * ra, 0, 2 * rb);
        euler = {0, engine::Random::Range(0.0f, 360.0f), 0};
        // Only new zombies advance the task; raised bodies do not.
        TaskMgr::Instance()->AddTaskProgress(TaskTarget::ProduceZombies, 1);
    } else {
        pos = body->transform()->position();
        euler = body->transform()->eulerAngles();
        if (engine::GameObject* fx =
                ObjectPool::Instance()->Get("FX", "ef_resurrection", transform(), true)) {
            fx->transform()->SetPosition({pos.x, 0.1f, pos.z});
            if (auto* ps = fx->GetComponent<engine::ParticleSystem>()) ps->Play(true);
            ObjectPool::Instance()->Recycle(fx, 2.0f);
        }
        // Only the list entry goes here; the type, position and angles were read from the body
        // before this.
        RemoveDeadBody(body);
    }
    go->transform()->SetPositionAndRotation({pos.x, -8.0f, pos.z},
                                            engine::Quaternion::Euler(euler));

    zombie->Init(type);
    zombie->SetRun(target);
    runCorpseList.push_back(zombie);
    allCorpseList.push_back(zombie);
    if (body) zombie->Resurrection();
    RefreshRunBonus();

    const EnumCorpseType kind = type->RefData->CorpseType;
    // Common zombies and raised bodies are left out of the count, so neither can bring up the
    // dialog.
    if (!body && kind != EnumCorpseType::Common) {
        LocalBindIntValue* count = CreateCount(kind);
        count->SetValue(count->Value() + 1);
        // The first of a new kind on the road is shown in its own dialog a second later.
        if (count->Value() == 1)
            TimerUpdate::Instance()->AddTimer(std::make_shared<Timer>(
                1.0f, false, 0.0f, [kind] { NewZombieWindow::Open(kind); }));
    }
    return true;
}

// A draw of 0.35 gives the entrance; 0.7 gives the first unused attack place, or the entrance when
// all are taken. The entrance's real share therefore rises above EnterChance as places fill. The
// place is not marked as used here.
TargetPos* LevelScene::GetTarget() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    if (r < EnterChance) return enterPos.get();
    for (const auto& place : attackPosList)
        if (!place->IsUsed) return place.get();
    return enterPos.get();
}

void LevelScene::KillCorpse(CommonCorpse* commonCorpse) {
    Erase(allCorpseList, commonCorpse);
    // A zombie that had already arrived is no longer in the running list, so its death leaves the
    // bonus alone.
    if (Erase(runCorpseList, commonCorpse)) RefreshRunBonus();
}

// The zombie stays in allCorpseList, so it is still ticked and can still be found as a target.
void LevelScene::ArriveCorpse(CommonCorpse* commonCorpse) {
    if (Erase(runCorpseList, commonCorpse)) RefreshRunBonus();
}

void LevelScene::RefreshRunBonus() {
    // With no upgrade, ten runners give 1 + 0.02 * 10 = 1.2; an upgrade gain of 0.01 makes that
    // 1.3. An empty list gives exactly 1.
    const float bonus =
        1.0f + (RunBonusPerCorpse + UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::RunBonus)) *
                   static_cast<float>(runCorpseList.size());
    RunBonus->SetValue(bonus);
    Send::SendMsg(SendType::RunBonus, bonus);
}

void LevelScene::CheckLevelEnd(bool wait) {
    if (!Building || Building->IsAlive()) return;
    ClearRole();
    if (goHp) goHp->SetActive(false);
    const int level = Level;
    // The longer wait outlasts the drop by 0.2 seconds. The level number is captured by value, so
    // the callback does not touch the scene.
    After(wait ? BaseBuilding::DropTime + 0.2f : 1.0f, [level] {
        // Only a building of the level being played raises it: a start-up that found the
        // building down has raised the level already.
        if (GameMgr::Instance()->GameLevel() == level) GameMgr::Instance()->LevelUp();
    });
}

void LevelScene::OnEnterPosArrive(TargetPos*) {
    if (!Building) return;
    if (BuildLayer* floor = Building->GetHighestLayer()) {
        // The arrival is entered on the floor before the death check, so the check already takes
        // it into account.
        floor->EnterCorpse(1);
        floor->CheckDeath();
    }
}

void LevelScene::OnLayerDeath(const MsgArgs&) {
    // Must come first: if the building is down this empties the running list, and the loop below
    // has nobody to stop. If floors remain it returns at once, and runners and mortar pause for
    // the drop.
    CheckLevelEnd(true);
    for (CommonCorpse* c : runCorpseList)
        c->Stop(true);
    if (mortar) mortar->StopAttack(true);
    if (goHp) goHp->SetActive(false);
    if (Building && Building->IsAlive()) {
        After(BaseBuilding::DropTime, [this] {
            // Walks the list as it stands when the drop ends, so zombies killed meanwhile are gone
            // and those added meanwhile are released too.
            for (CommonCorpse* c : runCorpseList)
                c->Stop(false);
            if (mortar) mortar->StopAttack(false);
            if (goHp) goHp->SetActive(true);
        });
    } else
        for (OutPeoplePos* place : topPeopleList)
            place->KillPeople();
}

void LevelScene::OnBuildLayerUnlock(const MsgArgs&) {
    RefreshMortal();
}

void LevelScene::RefreshMortal() {
    // With no current floor the mortar keeps the visibility it had.
    if (!goMortar || !Building || !Building->CurBuildLayer()) return;
    goMortar->SetActive(Building->CurBuildLayer()->Layer() > 1);
}

void LevelScene::OnTopLayerLifeChange(float obj) {
    if (!topLayer) return;
    const int n = static_cast<int>(topPeopleList.size());
    if (n == 0) return;
    // Maps the life share so that full life gives 1, half gives 0 and none gives -1. With four
    // places at 75% life t is 0.5; their shares are 1, 0.75, 0.5 and 0.25, so the first two are
    // shown. At full life none is shown, from half down all four.
    const float t = 2.0f * (obj / topLayer->RefDataLayer->MaxLife - 0.5f);
    for (int k = 0; k < n; ++k)
        topPeopleList[k]->gameObject()->SetActive(
            static_cast<float>(n - k) / static_cast<float>(n) > t);
}

CommonCorpse* LevelScene::HasPeopleAttackCorpse(engine::Vector3 pos, engine::Vector3 dir) const {
    for (CommonCorpse* c : allCorpseList)
        if (c->CanAttackByPeople(pos, dir)) return c;
    return nullptr;
}

// Here dis is a minimum range: a nearer zombie is passed over. Height is measured from zero, not
// from pos. Offsets of 9 and 12 on the ground give 225, which is not more than 15 * 15, so that
// zombie is skipped.
CommonCorpse* LevelScene::HasMortalAttackCorpse(engine::Vector3 pos, float dis) const {
    for (CommonCorpse* c : allCorpseList) {
        if (!Moving(c)) continue;
        const engine::Vector3 p = c->transform()->position();
        const engine::Vector3 v(p.x - pos.x, p.y, p.z - pos.z);
        if (v.sqrMagnitude() > dis * dis) return c;
    }
    return nullptr;
}

OutPeoplePos* LevelScene::GetOutPeople() const {
    for (OutPeoplePos* place : outPeopleList)
        if (place->IsAlive->Value() && !place->ToAttack()) return place;
    return nullptr;
}

CommonCorpse* LevelScene::HasOutPeopleAttackCorpse() const {
    for (CommonCorpse* c : allCorpseList)
        if (Moving(c)) return c;
    return nullptr;
}

void LevelScene::CreateDeadBody(engine::Vector3 pos, engine::Vector3 rot, CorpseData* data) {
    engine::GameObject* go = ObjectPool::Instance()->Get("", "DeadBody", transform(), true);
    if (!go) return;
    // A pooled object may still carry the component from an earlier use, so it is added only if
    // missing, and Init runs each time.
    DeadBody* body = Util::AddMissingComponent<DeadBody>(go);
    body->Init(this);
    go->transform()->SetPositionAndRotation(pos, engine::Quaternion::Euler(rot));
    body->SetDeathData(data);
    deadBodyList.push_back(body);
}

void LevelScene::RemoveDeadBody(DeadBody* body) {
    Erase(deadBodyList, body);
}

// Orders by distance from the world origin, nearest first, which makes the searches above prefer
// near zombies. New zombies join at the back, so the order holds only until the list or the
// positions change.
void LevelScene::SortCorpse() {
    std::sort(allCorpseList.begin(), allCorpseList.end(), [](CommonCorpse* a, CommonCorpse* b) {
        return a->transform()->position().sqrMagnitude() <
               b->transform()->position().sqrMagnitude();
    });
}

void LevelScene::ClearRole() {
    // Neither call may add to or erase from allCorpseList, as that would break this loop; the
    // lists are emptied afterwards.
    for (CommonCorpse* c : allCorpseList) {
        c->Retire();
        ObjectPool::Instance()->Recycle(c->gameObject(), true);
    }
    allCorpseList.clear();
    runCorpseList.clear();
    // No zombie runs any more, so the bonus is back to 1 (a fallen last level stays on screen).
    RefreshRunBonus();
}

// The teardown form of ClearRole: zombies are retired, but nothing goes back to the pool and no
// bonus is announced.
void LevelScene::ForgetCorpses() {
    for (CommonCorpse* c : allCorpseList)
        c->Retire();
    allCorpseList.clear();
    runCorpseList.clear();
    deadBodyList.clear();
}

void LevelScene::OnDestroy() {
    ForgetCorpses();
}

}  // namespace game

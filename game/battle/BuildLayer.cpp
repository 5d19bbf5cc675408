/*
 * Runs one floor's life cycle on top of its saved record: zombies are counted in, wear the life
 * down each second, and CheckDeath turns spent life into a death. Control then passes upwards: the
 * building's callback comes first, then a message that the floor above answers by unlocking
 * itself. Init has to bind the record before the other methods are used, and Enter has to register
 * the floor for that message.
 */
#include "game/battle/BuildLayer.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Haptics.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/LevelScene.h"
#include "game/battle/PeopleEscape.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/Window.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/RateMgr.h"
#include "game/economy/RewardData.h"
#include "game/economy/RewardMgr.h"
#include "game/economy/TaskMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/refdata/RefBuilding.h"

namespace game {

namespace {

using Utility::Text;

// A periodic step at a fixed rate whatever the frame rate: the time beyond the period is kept
// for the next one, as many steps as the frame's time holds.
template <class F>
void Every(float& timer, float period, F&& step) {
    timer += engine::Time::deltaTime();
    // With a period of 1, 0.3 left over and a frame of 2.5 seconds, the timer reaches 2.8: two
    // steps run and 0.8 is kept.
    while (timer > period) {
        timer -= period;
        step();
    }
}

// The defaults describe an untouched floor: full life, alive, no zombies, and open only if it is
// floor 1. Level 2, floor 3 is unlocked under "Layer_Building_2_LayerIndex_3".
struct FloorRecord {
    FloorRecord(int level, int layer, float maxLife)
        : IsUnlock(Text::Format(BuildLayer::UnlockKey, level, layer), layer == 1),
          CorpseCount(Text::Format(BuildLayer::CorpseCountKey, level, layer), 0),
          Life(Text::Format(BuildLayer::LifeKey, level, layer), maxLife),
          IsAlive(Text::Format(BuildLayer::AliveKey, level, layer), true) {}
    LocalBindBoolValue IsUnlock;
    LocalBindIntValue CorpseCount;
    LocalBindFloatValue Life;
    LocalBindBoolValue IsAlive;
};

// Floors keep bare pointers into these records, which stay in place as the map grows. The reset
// hook destroys them, so a floor has to go through Init again after a reset. maxLife matters only
// in the call that creates the record.
FloorRecord& Record(int level, int layer, float maxLife) {
    static std::map<std::pair<int, int>, std::unique_ptr<FloorRecord>> records;
    static engine::ResetHook hook([] { records.clear(); });
    std::unique_ptr<FloorRecord>& r = records[{level, layer}];
    if (!r) r = std::make_unique<FloorRecord>(level, layer, maxLife);
    return *r;
}

}  // namespace

void BuildLayer::Init(BaseBuilding* b, const RefBuilding* refData) {
    building = b;
    RefDataLayer = refData;
    const int level = b->LevelScene()->Level;
    const int layer = refData->Layer;
    FloorRecord& record = Record(level, layer, refData->MaxLife);
    IsUnlock = &record.IsUnlock;
    CorpseCount = &record.CorpseCount;
    Life = &record.Life;
    IsAlive = &record.IsAlive;
    // Floor 1 has no gate, so goBroken stays null and RefreshModel skips it. Level 2, floor 3
    // looks for "Building_02/floor03Gate".
    if (layer >= 2) {
        const std::string path = Text::Format("Building_0{0}/floor0{1}Gate", level, layer);
        engine::Transform* gate = b->transform()->Find(path);
        goBroken = gate ? gate->gameObject() : nullptr;
    }
    windowList.clear();
    const int windows = transform()->childCount();
    for (int i = 0; i < windows; ++i) {
        Window* w = Util::AddMissingComponent<Window>(transform()->GetChild(i)->gameObject());
        w->Init(i, windows, this);
        windowList.push_back(w);
    }
    escapeList.clear();
    if (layer == 1)
        if (engine::Transform* routes = b->transform()->Find("Escape"))
            for (int i = 0; i < routes->childCount(); ++i) {
                PeopleEscape* e =
                    Util::AddMissingComponent<PeopleEscape>(routes->GetChild(i)->gameObject());
                e->Init(this, i, routes->childCount());
                escapeList.push_back(e);
            }
    additionalZombieUpgradeData = UpgradeMgr::Instance()->GetUpgradeData(5);
    timer = 0;
    addZombieTimer = 0;
    RefreshModel();
}

void BuildLayer::Enter() {
    for (Window* w : windowList)
        w->Enter();
    for (PeopleEscape* e : escapeList)
        e->Enter();
    Send::RegisterMsg(SendType::BuildLayerDeath,
                      engine::MakeHandler(this, &BuildLayer::OnBuildLayerDeath));
}

void BuildLayer::Leave() {
    for (Window* w : windowList)
        w->Leave();
    for (PeopleEscape* e : escapeList)
        e->Leave();
    Send::UnregisterMsg(SendType::BuildLayerDeath,
                        engine::MakeHandler(this, &BuildLayer::OnBuildLayerDeath));
}

void BuildLayer::Laugh(CommonCorpse* corpse) {
    for (Window* w : windowList)
        w->Laugh(corpse);
}

int BuildLayer::Layer() const {
    return RefDataLayer ? RefDataLayer->Layer : 0;
}

void BuildLayer::Tick() {
    Every(timer, 1.0f, [this] { CorpseAttack(); });
    if (IsUnlock->Value() && additionalZombieUpgradeData) {
        // The gain is cut to a whole number of zombies per minute: 4 brings one every 15 seconds.
        // Below 1 nothing is added, which also avoids dividing by zero.
        const int c = static_cast<int>(additionalZombieUpgradeData->GetGainAdd());
        if (c >= 1)
            Every(addZombieTimer, 60.0f / static_cast<float>(c), [this] { EnterCorpse(1); });
    }
}

// With an attack gain of 0.5, ten zombies and the speed boost, one step takes 1.5 * 10 * 2 = 30
// life. A floor at zero is left alone here until CheckDeath ends it.
void BuildLayer::CorpseAttack() {
    if (CorpseCount->Value() <= 0 || !IsAlive->Value() || !IsUnlock->Value() || Life->Value() <= 0)
        return;
    RewardData* boost = RewardMgr::Instance()->GetRewardData(RewardType::DoubleSpeed);
    const float m = boost && boost->IsReward() ? 2.0f : 1.0f;
    const float power = (1.0f + UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::AttackPower)) *
                        static_cast<float>(CorpseCount->Value()) * m;
    DoDamage(power);
}

void BuildLayer::DoDamage(float power) {
    Life->SetValue(Life->Value() - power);
}

void BuildLayer::EnterCorpse(int count) {
    if (!IsUnlock->Value()) return;
    CorpseCount->SetValue(CorpseCount->Value() + count);
    building->PlayDamage();
    // Equality makes the request come as the count lands on the number, not on each later entry; a
    // larger step could pass over it.
    if (CorpseCount->Value() == RateCorpseCount) RateMgr::Instance()->ShowRate();
    Send::SendMsg(SendType::CorpseCountChange);
}

// The order matters. Life goes to 0 so that an overshoot doesn't lower the building's sum, and
// IsAlive turns false before anyone is told, which also stops a second death. OnDeath precedes the
// message because the message unlocks the next floor, and the building must work out its drop
// while this one is still current.
void BuildLayer::CheckDeath() {
    if (!IsAlive->Value() || Life->Value() > 0) return;
    Life->SetValue(0);
    IsAlive->SetValue(false);
    if (OnDeath) OnDeath(this);
    Send::SendMsg(SendType::BuildLayerDeath, this);
    engine::Haptics::Play(engine::HapticType::Success);
}

void BuildLayer::OnBuildLayerDeath(const MsgArgs& objs) {
    BuildLayer* dead = objs.Get<BuildLayer*>(0);
    if (!dead || dead == this) return;
    // The level is compared too, since floors of another level's building may be listening to the
    // same message. This unlock costs no coins.
    if (Layer() == dead->Layer() + 1 &&
        dead->Building()->LevelScene()->Level == building->LevelScene()->Level)
        Unlock();
}

bool BuildLayer::CanUnlockByCoin() const {
    if (IsUnlock->Value()) return false;
    if (Layer() == 1) return true;
    // A living floor below blocks the purchase, however many coins there are.
    BuildLayer* below = building->GetBuildLayer(Layer() - 1);
    if (below && below->IsAlive->Value()) return false;
    return GameMgr::Instance()->Coin->Value() >= GetUnlockCost();
}

// A gain of 0.2 turns a price of 1000 into 800.
double BuildLayer::GetUnlockCost() const {
    const float factor =
        1.0f - UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::LowerUnlockCost);
    return RefDataLayer->UnlockCoin * static_cast<double>(factor);
}

bool BuildLayer::TryUnlockByCoin() {
    if (!CanUnlockByCoin()) return false;
    GameMgr* gm = GameMgr::Instance();
    // Paid before unlocking, so whoever reacts to the unlock sees the reduced balance.
    gm->Coin->SetValue(gm->Coin->Value() - GetUnlockCost());
    Unlock();
    return true;
}

// Does nothing on an open floor, so task progress is counted once. The flag is set before the
// callback and the message, so both find the floor open.
void BuildLayer::Unlock() {
    if (IsUnlock->Value()) return;
    IsUnlock->SetValue(true);
    if (OnUnlock) OnUnlock(this);
    TaskMgr::Instance()->AddTaskProgress(TaskTarget::UnlockFloor, Layer());
    Send::SendMsg(SendType::BuildLayerUnlock);
    SceneMgr::Instance()->PlayUnlockFloor();
    RefreshModel();
}

// Both positions move together when the building sinks, so the difference stays the same during
// and after a drop; the building's height sums depend on that.
float BuildLayer::GetLayerLowHigh() const {
    return transform()->position().y - building->transform()->position().y;
}

float BuildLayer::GetLayerMidHigh() const {
    return transform()->position().y + 2.5f;
}

// The gate shows only while the floor is locked.
void BuildLayer::RefreshModel() {
    if (goBroken) goBroken->SetActive(!IsUnlock->Value());
}

}  // namespace game

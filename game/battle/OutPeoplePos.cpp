/*
 * Mans one outside place with a pooled defender and keeps the flag that says whether it may be
 * manned again. Init must come first, as it looks up the flag that Enter and KillPeople read. A
 * kill clears the flag at once but leaves the body in place for ClearDelay seconds before it goes
 * back to the pool.
 */
#include "game/battle/OutPeoplePos.h"

#include <map>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Reset.h"
#include "engine/core/Transform.h"
#include "game/battle/LevelScene.h"
#include "game/battle/People.h"
#include "game/core/DelayedCalls.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"

namespace game {

namespace {

// One saved flag per level and place for the whole run, as the floors keep theirs: a level built
// again shows the same defenders.
LocalBindBoolValue* AliveRecord(int level, int index, EnumStandPos pos) {
    // The map owns the flags and the places only borrow them, so an IsAlive pointer holds good
    // only until the reset hook empties the map.
    static std::map<std::tuple<int, int, int>, std::unique_ptr<LocalBindBoolValue>> records;
    static engine::ResetHook hook([] { records.clear(); });
    auto& r = records[{level, index, static_cast<int>(pos)}];
    if (!r)
        r = std::make_unique<LocalBindBoolValue>(
            Utility::Text::Format(OutPeoplePos::AliveKey, level, index, std::string(EnumName(pos))),
            true);
    return r.get();
}

}  // namespace

void OutPeoplePos::Init(LevelScene* scene, int index, EnumStandPos pos) {
    levelScene = scene;
    Index = index;
    standPos = pos;
    IsAlive = AliveRecord(scene->Level, index, pos);
}

void OutPeoplePos::Enter() {
    if (IsAlive->Value()) AddPeople();
}

void OutPeoplePos::AddPeople() {
    // Entering again hands the earlier defender back first, so none is left behind without an
    // owner.
    ClearPeople();
    engine::GameObject* go = ObjectPool::Instance()->Get("Person", "people", transform(), true);
    if (!go) return;
    people = Util::AddMissingComponent<People>(go);
    go->transform()->SetLocalPosition({});
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    // The order matters: Init clears the outside place and both Init and SetOutPos set the state
    // to Idle, so Attack has to come last.
    people->Init(standPos);
    people->SetOutPos(this);
    people->SetStateQuietly(EnumPeopleState::Attack);
}

OutPeoplePos::~OutPeoplePos() {
    // The delayed clearing captures this place, so it must not outlive it.
    DelayedCalls::Cancel(this);
}

void OutPeoplePos::KillPeople() {
    // A second kill does nothing, and a place with no defender keeps its flag.
    if (!IsAlive->Value() || !people) return;
    IsAlive->SetValue(false);
    toAttack = false;
    people->SetStateQuietly(EnumPeopleState::Death);
    people->SetTrigger("Death");
    People* dying = people;
    DelayedCalls::After(ClearDelay, this, [this, dying] {
        // Only the defender that died here: the place may have been manned anew meanwhile.
        if (people == dying) ClearPeople();
    });
}

void OutPeoplePos::ClearPeople() {
    if (people) people->Clear();
    people = nullptr;
}

void OutPeoplePos::SetPowerFactor(float factor) {
    if (people) people->SetPowerFactor(factor);
}

}  // namespace game

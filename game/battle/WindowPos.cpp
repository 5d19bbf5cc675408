/*
 * Puts a pooled defender or zombie on one point of a window and keeps the defender's fate in the
 * local store. The saved state goes from None to Attack when the place is manned and to Death when
 * the defender is killed. Clear takes the figures away without touching that state, so leaving a
 * window and entering it again brings a living defender back. Zombies are not saved: the window
 * adds them again from the floor's damage.
 */
#include "game/battle/WindowPos.h"

#include "engine/core/GameObject.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Transform.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/LevelScene.h"
#include "game/battle/People.h"
#include "game/battle/Window.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/refdata/RefCorpse.h"
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

namespace {

// Resets the local pose, so the figure stands exactly on its parent point and faces as it does.
void Zero(engine::GameObject* go) {
    go->transform()->SetLocalPosition({});
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
}

}  // namespace

WindowPos::WindowPos(int index, Window* w, engine::Transform* t, bool isPeople)
    : Index(index), tran(t), window(w), isPeople(isPeople) {
    BuildLayer* floor = w->Layer();
    // Place 2 of window 1 on floor 3 of level 5 gives "pos2_window1_Layer3_Level5". Changing the
    // format or the order of the places cuts them off from states already saved. The window must
    // know its layer by now.
    stateKey = Utility::Text::Format(StateKeyFormat, index, w->Index(), floor->Layer(),
                                     floor->Building()->LevelScene()->Level);
    survivalState = static_cast<EnumSurvivalState>(LocalDataBuffer::GetInt(stateKey, 0));
}

void WindowPos::SetSurvivalState(EnumSurvivalState state) {
    survivalState = state;
    LocalDataBuffer::SetInt(stateKey, static_cast<int>(state));
}

void WindowPos::AddPeople() {
    // Mans only a place that was never manned. Enter goes straight to AddPeopleEntity instead,
    // since its state is already Attack.
    if (survivalState == EnumSurvivalState::None && !IsUsed()) AddPeopleEntity();
}

void WindowPos::AddPeopleEntity() {
    if (IsUsed() || !tran) return;
    engine::GameObject* go = ObjectPool::Instance()->Get("Person", "people", tran, true);
    if (!go) return;
    people = Util::AddMissingComponent<People>(go);
    Zero(go);
    people->Init(EnumStandPos::Window);
    people->SetPos(this);
    people->ChangeState(EnumPeopleState::Attack);
    // Saved last, so a place whose figure could not be fetched keeps its old state and may be
    // tried again.
    SetSurvivalState(EnumSurvivalState::Attack);
}

void WindowPos::AddCorpse() {
    // The window calls this at every life change, so a place already taken must be left as it is.
    if (IsUsed() || !tran) return;
    CorpseData* data = CorpseMgr::Instance()->GetCorpseData(EnumCorpseType::Common);
    if (!data) return;
    engine::GameObject* go =
        ObjectPool::Instance()->Get("Person", data->RefData->GetRandomPrefabName(), tran, true);
    if (!go) return;
    commonCorpse = Util::AddMissingComponent<CommonCorpse>(go);
    commonCorpse->Init(data);
    commonCorpse->PlayWave();
    Zero(go);
}

// Both pointers are reset so that IsUsed turns false and the place can be filled again.
void WindowPos::Clear() {
    if (commonCorpse) commonCorpse->Clear();
    commonCorpse = nullptr;
    if (people) people->Clear();
    people = nullptr;
}

void WindowPos::SetProgress(float pro) {
    if (people) people->SetPowerProgress(pro);
}

void WindowPos::Enter() {
    if (survivalState == EnumSurvivalState::Attack) AddPeopleEntity();
}

void WindowPos::StopAttack(bool stop) {
    if (people) people->StopAttack(stop);
}

void WindowPos::PeopleDeath() {
    // Clear alone would let the defender return at the next Enter; the saved Death prevents that,
    // across sessions too.
    SetSurvivalState(EnumSurvivalState::Death);
    Clear();
}

}  // namespace game

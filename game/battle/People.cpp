/*
 * Drives a pooled defender: Init resets it, SetPos or SetOutPos ties it to a place and picks its
 * weapon, and Update fires at intervals while the state is Attack. Init has to run before the tie,
 * because it clears both place pointers. Each shot reaches the level through the place, keeps or
 * replaces the target and sends off a pooled bullet. The same update times the speech bubbles,
 * whose number on screen is shared by all defenders.
 */
#include "game/battle/People.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/platform/Input.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/BuildLayer.h"
#include "game/battle/Bullet.h"
#include "game/battle/CameraMgr.h"
#include "game/battle/LevelScene.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/PeopleBubble.h"
#include "game/battle/Window.h"
#include "game/battle/WindowPos.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/economy/GameMgr.h"
#include "game/zombies/CommonCorpse.h"

namespace game {

int People::DialogCount = 0;

namespace {

engine::GameObject* Part(engine::Transform* root, const std::string& path) {
    engine::Transform* t = root->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

void People::FindParts() {
    // The search runs once per figure, since the pool hands the same one out again. A part that
    // was not found stays null for good, which is why the users of these pointers test them.
    if (partsFound) return;
    partsFound = true;
    engine::Transform* root = transform();
    engine::GameObject* model = Part(root, "model");
    anim = model ? model->GetComponent<engine::Animator>() : nullptr;
    for (int i = 0; i < ModelCount; ++i)
        modelList[i] = Part(root, "model/people0" + std::to_string(i + 1));
    goGun = Part(root, GunPath);
    tranShotPos = root->Find(std::string(GunPath) + "/ShotPos");
    engine::GameObject* flash = Part(root, std::string(GunPath) + "/BulletFatMuzzleFire");
    psShot = flash ? flash->GetComponent<engine::ParticleSystem>() : nullptr;
    goMachineGun = Part(root, "BipodDown");
    engine::GameObject* minigun = Part(root, "BipodDown/Minigun");
    animMachineGun = minigun ? minigun->GetComponent<engine::Animator>() : nullptr;
    tranMachineGunPos = root->Find("BipodDown/Pos");
}

void People::Init(EnumStandPos pos) {
    standPos = pos;
    FindParts();
    SetModel(engine::Random::Range(0, ModelCount));
    timer = 0;
    state = EnumPeopleState::Idle;
    PlayIdle();
    dialogInter = engine::Random::Range(10.0f, 60.0f);
    dialogTimer = 0;
    targetCorpse = nullptr;
    winPos = nullptr;
    outPos = nullptr;
    isStopAttack = false;
    shotTimer = 0;
    powerFactor = 1;
}

void People::SetPos(WindowPos* pos) {
    winPos = pos;
    Window* w = pos->GetWindow();
    // Only the last window of a floor numbered 2 or higher gets the mounted gun: with five windows
    // on floor 2, index 4 has it and indices 0 to 3 fire the hand gun.
    const bool lastWindow = w->Index() == w->WindowCount() - 1;
    SetGun(lastWindow && w->Layer()->Layer() >= 2 ? EnumWeaponType::MachineGun
                                                  : EnumWeaponType::Gun);
    timer = 0;
    state = EnumPeopleState::Idle;
    // Idle is played again after Init because LowPose depends on the window, which was not known
    // then.
    PlayIdle();
    powerFactor = 1;
}

void People::SetOutPos(OutPeoplePos* pos) {
    outPos = pos;
    SetGun(EnumWeaponType::Gun);
    timer = 0;
    state = EnumPeopleState::Idle;
    PlayIdle();
}

// Shows the chosen weapon and hides the other; None hides both but still draws a hand gun
// interval.
void People::SetGun(EnumWeaponType weapon) {
    weaponType = weapon;
    if (goGun) goGun->SetActive(weapon == EnumWeaponType::Gun);
    if (goMachineGun) goMachineGun->SetActive(weapon == EnumWeaponType::MachineGun);
    if (weapon == EnumWeaponType::MachineGun) {
        shotInter = 0.2f;
        // This replaces the local position instead of adding to it, so repeated calls do not push
        // the figure further, but a caller that places the figure itself must do so before this.
        transform()->SetLocalPosition({0, 0, -0.85f});
    } else {
        shotInter = engine::Random::Range(1.0f, 2.0f);
    }
}

void People::SetModel(int index) {
    // An index out of range shows the nearest look instead of leaving the figure without one.
    index = std::clamp(index, 0, ModelCount - 1);
    for (int i = 0; i < ModelCount; ++i)
        if (modelList[i]) modelList[i]->SetActive(i == index);
}

void People::ChangeState(EnumPeopleState toState) {
    timer = 0;
    state = toState;
    switch (toState) {
        case EnumPeopleState::Idle:
            PlayIdle();
            break;
        case EnumPeopleState::Scare:
            PlayScare();
            break;
        case EnumPeopleState::Death:
            PlayDeath();
            break;
        case EnumPeopleState::Run:
            PlayRun();
            break;
        // Attack starts no clip here; PlayShot does so with each shot.
        case EnumPeopleState::Attack:
            break;
    }
}

// Null for someone on an escape route, who is given neither kind of place; Shot then gives up and
// AddDialog stays silent.
LevelScene* People::Scene() const {
    if (winPos) return winPos->GetWindow()->Layer()->Building()->LevelScene();
    if (outPos) return outPos->Scene();
    return nullptr;
}

// A roof defender has no window and is not Out, so it uses the first set of poses.
bool People::LowPose() const {
    if (standPos == EnumStandPos::Out) return true;
    if (!winPos) return false;
    BuildLayer* floor = winPos->GetWindow()->Layer();
    return floor->Building()->CurBuildLayer() == floor;
}

void People::Face(engine::Vector3 point) {
    const engine::Vector3 me = transform()->position();
    // Levelling the point keeps the figure upright as it turns, and the length test skips a point
    // straight above or below, which gives no direction to look in.
    point.y = me.y;
    if ((point - me).sqrMagnitude() > 1e-8f) transform()->LookAt(point);
}

void People::Shot() {
    if (isStopAttack) return;
    LevelScene* scene = Scene();
    if (!scene) return;
    const engine::Vector3 me = transform()->position();
    if (standPos == EnumStandPos::Out) {
        // On the ground a target is kept until it dies, with no test of range or direction.
        if (!targetCorpse || !targetCorpse->IsAlive())
            targetCorpse = scene->HasOutPeopleAttackCorpse();
    } else {
        engine::Vector3 dir;
        if (winPos)
            dir = winPos->GetWindow()->transform()->forward();
        else if (outPos)
            dir = outPos->transform()->forward();
        // Window and roof defenders also drop a living target that fails CanAttackByPeople. The
        // direction is the place's forward and not the figure's own, because Face turns the figure
        // towards each target.
        if (!targetCorpse || !targetCorpse->IsAlive() || !targetCorpse->CanAttackByPeople(me, dir))
            targetCorpse = scene->HasPeopleAttackCorpse(me, dir);
    }
    // With nobody to shoot at, no clip or flash plays, and the next try comes after another
    // shotInter.
    if (!targetCorpse) return;

    PlayShot();
    if (psShot) psShot->Play(true);
    const engine::Vector3 aim = targetCorpse->transform()->position();
    Face(aim);
    engine::Transform* muzzle = weaponType == EnumWeaponType::Gun ? tranShotPos : tranMachineGunPos;
    if (engine::GameObject* go = ObjectPool::Instance()->Get("", "Bullet", true)) {
        Bullet* bullet = Util::AddMissingComponent<Bullet>(go);
        bullet->Init();
        // The muzzle is read after Face has turned the figure, so the bullet starts from where the
        // gun now is; without a muzzle part it starts 1.4 above the feet.
        go->transform()->SetPosition(muzzle ? muzzle->position()
                                            : me + engine::Vector3(0, 1.4f, 0));
        bullet->Shot(aim + engine::Vector3(0, 2, 0) + engine::Random::insideUnitSphere() * 1.1f,
                     GetAttackPower());
    }
    if (weaponType == EnumWeaponType::MachineGun) {
        if (animMachineGun) animMachineGun->SetBool("Shot", true);
        // Counts from the latest machine gun shot; Update switches the gun's "Shot" flag off when
        // it runs out.
        shotTimer = shotInter;
    } else {
        // A fresh gap after each shot keeps hand gunners from firing in step.
        shotInter = engine::Random::Range(0.8f, 1.2f);
    }
}

// Power of one bullet, falling as the game level rises. With factor 1 and progress 0.3, a hand gun
// at level 1 gives 0.75 * 1.3 * 5 / 5 = 0.975, and at level 6 half of that, 0.4875. A machine gun
// bullet has 0.3 of the hand gun's power but is fired far more often.
float People::GetAttackPower() const {
    const float w = weaponType == EnumWeaponType::Gun ? 0.75f : 0.225f;
    return powerFactor * (w * (corpseProgress + 1.0f)) * 5.0f /
           static_cast<float>(GameMgr::Instance()->GameLevel() + 4);
}

void People::AddDialog() {
    // With two bubbles up the try is lost, not postponed: Update has already zeroed dialogTimer,
    // so the same interval runs again.
    if (standPos != EnumStandPos::Window || DialogCount > 1) return;
    dialogInter = engine::Random::Range(10.0f, 60.0f);
    LevelScene* scene = Scene();
    // About six tries in ten speak, and only while zombies are on the road.
    if (engine::Random::Range(0.0f, 1.0f) > 0.4f && scene && scene->CorpseCountOnRoad() > 0) {
        const auto line = DialogList[engine::Random::Range(0, static_cast<int>(DialogList.size()))];
        ShowDialog(line);
    }
}

void People::ShowDialog(std::string_view line) {
    engine::GameObject* go =
        ObjectPool::Instance()->Get(PeopleBubble::PoolPath, PeopleBubble::PrefabName, true);
    if (!go) return;  // no bubble, nothing to count: the others may still speak
    PeopleBubble* bubble = Util::AddMissingComponent<PeopleBubble>(go);
    engine::Camera* cam = CameraMgr::Instance()->MainCam;
    go->transform()->SetPositionAndRotation(
        transform()->position(),
        cam ? cam->transform()->rotation() : engine::Quaternion::identity());
    bubble->Init();
    // Windows that face the road (and the camera) speak from the bubble's left side.
    Window* window = winPos ? winPos->GetWindow() : nullptr;
    const bool isLeft =
        window && engine::Vector3::Angle(window->transform()->forward(), {0, 0, -1}) < 30.0f;
    bubble->Show(isLeft, line);
    ++DialogCount;
}

void People::Laugh(CommonCorpse* corpse) {
    // The zombie also becomes the target, so the next Shot considers it before asking the level
    // for another; null just drops the old target.
    targetCorpse = corpse;
    if (corpse) Face(corpse->transform()->position());
}

void People::Clear() {
    // The links go before the figure returns to the pool, so it keeps no pointer to a place or
    // zombie that may be gone when it is used again.
    winPos = nullptr;
    targetCorpse = nullptr;
    outPos = nullptr;
    ObjectPool::Instance()->Recycle(gameObject());
}

void People::SetTrigger(const char* name) {
    if (anim) anim->SetTrigger(name);
}

void People::PlayIdle() {
    if (anim) anim->Play(LowPose() ? "gunShotIdle02" : "gunShotIdle", 0, 0.0f);
}
void People::PlayShot() {
    if (anim) anim->Play(LowPose() ? "gunShot02" : "gunShot", 0, 0.0f);
}
void People::PlayScare() {
    SetTrigger("Fear");
}
void People::PlayDeath() {
    SetTrigger("Death");
}
void People::PlayRun() {
    if (anim) anim->Play("peopleEscape", 0, 0.0f);
}

void People::Update() {
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (state == EnumPeopleState::Attack) {
        // At most one shot a frame, and the time left over is dropped: a frame of 0.5 s gives one
        // machine gun shot, not two.
        if (timer > shotInter) {
            timer = 0;
            Shot();
        }
        if (shotTimer > 0) {
            shotTimer -= dt;
            if (shotTimer <= 0 && weaponType == EnumWeaponType::MachineGun && animMachineGun)
                animMachineGun->SetBool("Shot", false);
        }
        dialogTimer += dt;
        if (dialogTimer > dialogInter) {
            dialogTimer = 0;
            AddDialog();
        }
    }
    // A debug aid: every defender tells its power as K goes down.
    if (engine::Input::GetKeyDown(engine::KeyCode::K))
        engine::Log::Error("power: " + std::to_string(GetAttackPower()) + "  " +
                           std::string(EnumName(standPos)));
}

}  // namespace game

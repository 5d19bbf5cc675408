#pragma once
// A defender: a person at a window, on the ground in front of the building or on the roof who
// shoots at the zombies, or one running away along an escape route. Defenders have no life of
// their own: the floor's damage, a zombie reaching them or the building's fall ends them.
//
// Template settings: none. Parts by path: "model" (its animator), the looks
// "model/people01" … "model/people04", the hand gun with "ShotPos" and "BulletFatMuzzleFire" at
// the end of the right arm's chain, and the mounted gun "BipodDown" with "BipodDown/Minigun"
// (its animator) and "BipodDown/Pos" (its muzzle).
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/battle/PeopleTypes.h"

namespace engine {
class Animator;
class GameObject;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class CommonCorpse;
class LevelScene;
class OutPeoplePos;
class WindowPos;

class People : public engine::Component {
public:
    static constexpr int ModelCount = 4;
    static constexpr std::array<std::string_view, 6> DialogList{
        "天啊!", "帮助我们!", "救命! 救命!", "恶心的僵尸!", "走开!", "坚持住!"};
    // Speech bubbles on screen now; at most two are shown at once.
    static int DialogCount;
    static constexpr const char* GunPath =
        "model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
        "mixamorig:RightShoulder/mixamorig:RightArm/mixamorig:RightForeArm/mixamorig:RightHand/"
        "Wep_gun";

    void Init(EnumStandPos pos);
    void SetPos(WindowPos* pos);
    void SetOutPos(OutPeoplePos* pos);
    void SetGun(EnumWeaponType weapon);
    void SetModel(int index);
    void ChangeState(EnumPeopleState toState);
    void Shot();
    float GetAttackPower() const;
    void AddDialog();
    // Puts the line up in a speech bubble at this defender and counts the bubble.
    void ShowDialog(std::string_view line);
    void Laugh(CommonCorpse* corpse);
    void Clear();
    void PlayIdle();
    void PlayShot();
    void PlayScare();
    void PlayDeath();
    void PlayRun();

    void SetPowerFactor(float factor) { powerFactor = factor; }
    void SetPowerProgress(float progress) { corpseProgress = progress; }
    void StopAttack(bool stop) { isStopAttack = stop; }
    // The outside place sets these directly when its defender takes up arms or is killed.
    void SetStateQuietly(EnumPeopleState s) {
        timer = 0;
        state = s;
    }
    void SetTrigger(const char* name);

    EnumPeopleState State() const { return state; }
    EnumWeaponType WeaponType() const { return weaponType; }
    EnumStandPos StandPos() const { return standPos; }
    float ShotInter() const { return shotInter; }
    float PowerFactor() const { return powerFactor; }
    CommonCorpse* Target() const { return targetCorpse; }
    bool IsStopAttack() const { return isStopAttack; }

    void Update() override;

private:
    void FindParts();
    LevelScene* Scene() const;
    // Stands at a window of the building's current floor, or on the ground outside: these play
    // the second set of shooting poses.
    bool LowPose() const;
    void Face(engine::Vector3 point);

    float shotInter = 1.0f;
    engine::Animator* anim = nullptr;
    std::array<engine::GameObject*, ModelCount> modelList{};
    float timer = 0;
    engine::GameObject* goGun = nullptr;
    engine::ParticleSystem* psShot = nullptr;
    engine::Transform* tranShotPos = nullptr;
    engine::GameObject* goMachineGun = nullptr;
    engine::Animator* animMachineGun = nullptr;
    engine::Transform* tranMachineGunPos = nullptr;
    WindowPos* winPos = nullptr;
    OutPeoplePos* outPos = nullptr;
    bool isStopAttack = false;
    float shotTimer = 0;
    float dialogTimer = 0;
    float dialogInter = 30;
    CommonCorpse* targetCorpse = nullptr;
    float corpseProgress = 0.3f;  // kept when a pooled defender is used again
    float powerFactor = 1;
    EnumPeopleState state = EnumPeopleState::Idle;
    EnumWeaponType weaponType = EnumWeaponType::None;
    EnumStandPos standPos = EnumStandPos::Window;
    bool partsFound = false;
};

}  // namespace game

#pragma once
// The mage: 2.5 common lives and a slow walk. Every few seconds it stops to cast for 3 s and
// sends a ball flying to each of up to S common bodies lying within 15 units (S being its
// type's special value, whole part); each ball raises its body as a zombie with half a life.
// Bodies of special zombies stay down.
//
// Template settings: none. The charge effect hangs below the staff in the right hand.
#include <vector>

#include "game/zombies/SkillCorpse.h"

namespace engine {
class Collider;
}

namespace game {

class DeadBody;

class MageCorpse : public SkillCorpse {
public:
    static constexpr float CastSeconds = 3.0f;
    static constexpr float SearchRadius = 15.0f;
    static constexpr float MageMoveSpeed = 5.0f / 3.0f;
    static constexpr float BallHeight = 8.0f;
    static constexpr float BallHold = 0.3f;
    static constexpr float BallFlight = 1.5f;
    static constexpr const char* ChargePath =
        "model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
        "mixamorig:RightShoulder/mixamorig:RightArm/mixamorig:RightForeArm/mixamorig:RightHand/"
        "undeadStaff/ef_charge";

    void Init(CorpseData* data) override;
    float GetMaxHp() override;
    float MoveSpeed() const { return moveSpeed; }
    // Bodies taken by the casts of this life so far.
    int RaisedCount() const { return raisedCount; }

protected:
    const char* EffectPath() const override { return ChargePath; }
    float CastTime() const override { return CastSeconds; }
    void ReleaseSkill() override;

private:
    void LaunchBall(DeadBody* body);

    std::vector<engine::Collider*> results;  // the area query's buffer, sized at Init
    int raisedCount = 0;
};

}  // namespace game

#pragma once
// The laughing one: 2.5 common lives. Every few seconds it stops and laughs through its
// loudspeaker for S seconds (its type's special value): every defender at a window turns to
// it, and no hit hurts it while it laughs.
//
// Template settings: none. The loudspeaker's effect hangs below it in the right hand.
#include "game/zombies/SkillCorpse.h"

namespace game {

class LaughCorpse : public SkillCorpse {
public:
    static constexpr const char* LoudPath =
        "model/mixamorig:Hips/mixamorig:Spine/mixamorig:Spine1/mixamorig:Spine2/"
        "mixamorig:RightShoulder/mixamorig:RightArm/mixamorig:RightForeArm/mixamorig:RightHand/"
        "loudSpeaker/ef_loud";

    void Init(CorpseData* data) override;
    void DoDamage(float attack) override;
    float GetMaxHp() override;
    float ReleaseTime() const { return releaseTime; }
    int LaughCount() const { return laughCount; }

protected:
    const char* EffectPath() const override { return LoudPath; }
    float CastTime() const override { return releaseTime; }
    void ReleaseSkill() override;

private:
    float releaseTime = 0;
    int laughCount = 0;
};

}  // namespace game

/*
 * Builds the laughing zombie on the base's cast cycle: Init sets the length of a laugh,
 * ReleaseSkill starts one, and DoDamage drops hits for as long as the skill state stays Releasing.
 */
#include "game/zombies/LaughCorpse.h"

#include "engine/anim/Animator.h"
#include "game/battle/BaseBuilding.h"
#include "game/battle/LevelScene.h"
#include "game/zombies/CorpseStats.h"

namespace game {

void LaughCorpse::Init(CorpseData* data) {
    SkillCorpse::Init(data);
    // CastTime() hands this to the base Tick, which ends the laugh once its timer has passed it.
    releaseTime = SpecialProperty();
    laughCount = 0;
}

void LaughCorpse::ReleaseSkill() {
    SkillCorpse::ReleaseSkill();
    ++laughCount;
    ++CorpseStats::Instance().Laughs;
    if (anim) anim->Play("zombie_loud", 0, 0.0f);
    if (scene && scene->Building) scene->Building->Laugh(this);
}

void LaughCorpse::DoDamage(float attack) {
    if (skillState == EnumSkillState::Releasing) {
        ++CorpseStats::Instance().HitsLaughedOff;
        return;
    }
    CommonCorpse::DoDamage(attack);
}

float LaughCorpse::GetMaxHp() {
    return CommonCorpse::GetMaxHp() * SpecialLifeFactor;
}

}  // namespace game

/*
 * Runs the cycle CanRelease, Releasing, Cool and back again, driven by Tick and a single timer
 * that starts from zero in each new state. Subclasses supply the effect path and cast time and
 * extend ReleaseSkill, calling this version so that the state changes and the agent stops.
 */
#include "game/zombies/SkillCorpse.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void SkillCorpse::Init(CorpseData* data) {
    CommonCorpse::Init(data);
    engine::Transform* t = transform()->Find(EffectPath());
    effect = t ? t->gameObject()->GetComponent<engine::ParticleSystem>() : nullptr;
    if (effect) effect->Stop(true);  // one that died casting left it on
    skillState = EnumSkillState::CanRelease;
    // With skillInter at 4 the timer starts between -5 and 2, so the first cast is 2 to 9 s of
    // running or hunting away.
    skillTimer = engine::Random::Range(-5.0f, skillInter - 2.0f);
}

void SkillCorpse::ChangeSkillState(EnumSkillState s) {
    skillState = s;
    skillTimer = 0;
}

void SkillCorpse::Tick() {
    CommonCorpse::Tick();
    if (state != EnumCorpseState::KillPeople && state != EnumCorpseState::Run) return;
    skillTimer += engine::Time::deltaTime();
    switch (skillState) {
        case EnumSkillState::CanRelease:
            if (skillTimer > skillInter) {
                skillTimer = 0;
                ReleaseSkill();
            }
            break;
        case EnumSkillState::Releasing:
            if (skillTimer > CastTime()) SkillEnd();
            break;
        case EnumSkillState::Cool:
            if (skillTimer > CoolTime) ChangeSkillState(EnumSkillState::CanRelease);
            break;
    }
}

void SkillCorpse::ReleaseSkill() {
    ChangeSkillState(EnumSkillState::Releasing);
    // Drawn now but used only after cooling down: a draw of 6 puts the next cast about 1 + 6 = 7 s
    // after this one ends.
    skillInter = engine::Random::Range(MinSkillInter, MaxSkillInter);
    SetAgentStopped(true);
    if (effect) effect->Play(true);
}

void SkillCorpse::SkillEnd() {
    PlayRun();
    if (effect) effect->Stop(true);
    SetAgentStopped(false);
    ChangeSkillState(EnumSkillState::Cool);
}

}  // namespace game

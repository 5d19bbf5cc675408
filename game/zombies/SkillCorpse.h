#pragma once
// A zombie with a skill it casts again and again while it runs or hunts: the mage and the
// laughing zombie. The first cast comes at a random moment; each cast stops the zombie for its
// cast time with its effect playing, then a second of cooling down, then a wait of 4 to 8 s
// drawn at the cast. The clock stands still while the zombie climbs and stops for good once it
// is dead or inside the building.
//
// Template settings: none (the effect is looked up by the path the subclass names).
#include "game/zombies/CommonCorpse.h"
#include "game/zombies/EnumSkillState.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class SkillCorpse : public CommonCorpse {
public:
    static constexpr float FirstSkillInter = 4.0f;  // the wait of a newly made zombie
    static constexpr float CoolTime = 1.0f;
    static constexpr float MinSkillInter = 4.0f;
    static constexpr float MaxSkillInter = 8.0f;

    void Init(CorpseData* data) override;
    void Tick() override;

    EnumSkillState SkillState() const { return skillState; }
    void ChangeSkillState(EnumSkillState s);
    float SkillTimer() const { return skillTimer; }
    float SkillInter() const { return skillInter; }
    engine::ParticleSystem* Effect() const { return effect; }

protected:
    // The effect's path below the zombie, and how long a cast lasts.
    virtual const char* EffectPath() const = 0;
    virtual float CastTime() const = 0;
    virtual void ReleaseSkill();
    virtual void SkillEnd();

    EnumSkillState skillState = EnumSkillState::CanRelease;
    float skillTimer = 0;
    float skillInter = FirstSkillInter;  // kept from the last cast when the object is reused
    engine::ParticleSystem* effect = nullptr;
};

}  // namespace game

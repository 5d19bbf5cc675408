#pragma once
// One zombie on the road: it climbs out of the ground, runs along the navigation surface to its
// place at the building, takes hits from bullets and shells, and dies leaving a body behind. A
// zombie that reaches the entrance goes into the building and leaves the road; one that reaches
// a standing place stays there, attacking the wall. The special zombies derive from it.
//
// Zombies are pooled: Init resets everything a previous life set, and the navigation agent, once
// added, stays on the object and is enabled again on reuse. Delayed steps (end of the climb,
// the second look around, the body two seconds after death) belong to one life only: a zombie
// recycled and sent out again before they fire is not touched by them.
//
// Template settings: none (the model is the object's first child, with its Animator).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "game/zombies/EnumCorpseState.h"

namespace engine {
class Animator;
class Collider;
class NavMeshAgent;
}  // namespace engine

namespace game {

class CorpseData;
class LevelScene;
class OutPeoplePos;
class ShieldCorpse;
class TargetPos;

class CommonCorpse : public engine::Component {
public:
    static constexpr float BaseMoveSpeed = 3.0f;
    static constexpr float BaseLife = 3.0f;
    static constexpr float ClampTime = 2.0f;
    // Most special types have this many common lives.
    static constexpr float SpecialLifeFactor = 2.5f;
    // Squared distance at which a zombie has reached where it runs to.
    static constexpr float ArriveSqrDistance = 0.8f;
    // A zombie that has not come this much closer to its place in StuckTime seconds of walking
    // is stuck (its way is blocked, or the crowd at the door holds it) and chooses again.
    static constexpr float StuckProgress = 0.5f;
    static constexpr float StuckTime = 6.0f;

    CommonCorpse();

    virtual void Init(CorpseData* data);
    virtual void SetRun(TargetPos* pos);
    virtual void Stop(bool toStop);
    virtual void Tick();
    virtual void Clear();
    virtual void ArriveTarget();
    virtual void Damage(float attack);
    virtual void Damage(float attack, engine::Vector3 boomPos);
    virtual void DoDamage(float attack);
    virtual void HitMove(engine::Vector3 pos);
    virtual void Death();
    virtual void ChangeState(EnumCorpseState state);
    virtual float GetMaxHp();

    // A defender at `pos` looking along `dir` may shoot this zombie.
    bool CanAttackByPeople(engine::Vector3 pos, engine::Vector3 dir) const;
    // Where the zombie will be after `time` seconds of walking on at the base speed.
    engine::Vector3 GetNextPos(float time) const;
    // A raised zombie: half the life of a new one.
    void Resurrection();
    // The type's special value at its level (0 without a type).
    float SpecialProperty() const;

    void PlayClamp();
    void PlayRun();
    void PlayScream();
    void PlayDeath();
    void PlayWave();
    void PlayIdle();

    CorpseData* Data = nullptr;
    float MaxLife = 0;
    float Life = 0;
    bool IsAlive() const { return Life > 0; }
    EnumCorpseState State() const { return state; }
    TargetPos* Target() const { return target; }
    bool ArrivePos() const { return arrivePos; }
    engine::NavMeshAgent* Agent() const { return agent; }
    float Defense() const { return defense; }
    void SetDefense(float value) { defense = value; }

    // Entering and leaving a shield zombie's aura. Overlapping auras do not add up: inside any
    // of them the zombie has the defence of the aura it entered last.
    void AddShield(ShieldCorpse* shield, float val);
    void RemoveShield(ShieldCorpse* shield);
    float ShieldValue() const { return shieldValue; }
    const std::vector<ShieldCorpse*>& ShieldCorpseList() const { return shieldCorpseList; }
    // The level this zombie runs in: the level scene on screen when it was sent.
    LevelScene* Scene() const { return scene; }

    // The level lets the zombie go without its own clean-up (it ends, or goes away with its
    // places): the zombie forgets both, and nothing it was waiting for happens any more.
    void Retire();

    void OnDestroy() override;
    ~CommonCorpse() override;

protected:
    // Decides anew where to run: an outside defender to hunt, else its place at the building.
    void CheckState();
    // Gives up a place it cannot reach and runs for the entrance (or plans again to it).
    void ChooseAgain();
    void SetAgentEnabled(bool on);
    // Stops or resumes walking while the agent is on (one standing at a wall has none going).
    void SetAgentStopped(bool stopped);
    // A callback after a time of game time that runs only if this life is still going (a
    // delayed call owned by this zombie; f holds plain data only).
    template <class F>
    void AfterSeconds(float seconds, F&& f);

    EnumCorpseState state = EnumCorpseState::Idle;
    float moveSpeed = BaseMoveSpeed;
    TargetPos* target = nullptr;
    bool arrivePos = false;
    engine::NavMeshAgent* agent = nullptr;
    engine::Animator* anim = nullptr;
    engine::Collider* collider = nullptr;
    float defense = 0;
    float shieldValue = 0;
    std::vector<ShieldCorpse*> shieldCorpseList;
    float timer = 0;
    LevelScene* scene = nullptr;
    OutPeoplePos* toKill = nullptr;  // the outside defender being hunted

private:
    void EndClimb();
    void RefreshDefense();

    // The best distance to the place so far, and the walking time since it improved.
    float bestSqrDistance = 0;
    float stuckTimer = 0;
    // Counts lives; a delayed call holds the life it belongs to. The destructor drops the
    // calls still waiting, so none outlives the zombie.
    unsigned life = 0;
};

}  // namespace game

/*
 * Drives one pooled zombie as a small state machine: Init leaves it Idle, SetRun starts the climb,
 * EndClimb hands it to the navigation agent, and CheckState picks between Run and KillPeople. Tick
 * watches for arrival, lack of progress and the end of a hunt, and answers with ArriveTarget,
 * ChooseAgain or CheckState. Damage goes through DoDamage into Death, which waits two seconds
 * before Clear returns the object to the pool. While set, target is a claimed place and scene a
 * level that still counts the zombie, so Death and Clear give each back before nulling it.
 */
#include "game/zombies/CommonCorpse.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/anim/TweenShortcuts.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "game/battle/LevelScene.h"
#include "game/battle/OutPeoplePos.h"
#include "game/battle/SceneMgr.h"
#include "game/battle/TargetPos.h"
#include "game/core/DelayedCalls.h"
#include "game/core/GameLayers.h"
#include "game/core/ObjectPool.h"
#include "game/economy/UpgradeMgr.h"
#include "game/zombies/CorpseData.h"
#include "game/zombies/CorpseStats.h"

namespace game {

namespace {

engine::Vector3 Ground(engine::Vector3 p) {
    return {p.x, 0.0f, p.z};
}

float SqrDistance(engine::Vector3 a, engine::Vector3 b) {
    return (a - b).sqrMagnitude();
}

}  // namespace

CommonCorpse::CommonCorpse() {
    // Room for the auras of a crowd of shield bearers at the door, so none grows per frame.
    shieldCorpseList.reserve(16);
}

CommonCorpse::~CommonCorpse() {
    // The waiting callbacks capture this, so they have to go before the memory does.
    DelayedCalls::Cancel(this);
}

// The callback remembers the value of life at the time of the request and does nothing once the
// counter has moved on. Requested in life 4, it is dropped if Clear has made it 5 before the time
// is up.
template <class F>
void CommonCorpse::AfterSeconds(float seconds, F&& f) {
    DelayedCalls::After(seconds, this, [this, thisLife = life, f = std::forward<F>(f)]() mutable {
        if (life == thisLife) f();
    });
}

void CommonCorpse::Init(CorpseData* data) {
    ++life;  // whatever a previous life left waiting no longer applies
    Data = data;
    scene = SceneMgr::HasInstance() ? SceneMgr::Instance()->CurLevel : nullptr;
    engine::Transform* model = transform()->GetChild(0);
    anim = model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
    // Movement comes from the agent and the tweens; root motion would let the clips move the
    // zombie as well.
    if (anim) anim->applyRootMotion = false;
    collider = GetComponent<engine::Collider>();
    if (collider) collider->isTrigger = true;
    gameObject()->tag = "Corpse";
    gameObject()->layer = GameLayers::Corpse;  // a dialog that showed the model may have moved it
    defense = 0;
    moveSpeed = BaseMoveSpeed;
    shieldValue = 0;
    shieldCorpseList.clear();
    toKill = nullptr;
    target = nullptr;
    arrivePos = false;
    timer = 0;
    stuckTimer = 0;
    // GetMaxHp is virtual, so a derived type gets its own life here. Resurrection has to come
    // after Init, or this line would restore full life.
    MaxLife = Life = GetMaxHp();
    // The agent stays off until EndClimb, so it cannot hold the zombie to the surface while it is
    // still rising.
    SetAgentEnabled(false);
    ChangeState(EnumCorpseState::Idle);
}

// Claims the place with Use and starts the climb. Each claim is matched by one CorpseDeath when
// the place is given up. During ClampUp both Damage overloads and Stop do nothing.
void CommonCorpse::SetRun(TargetPos* pos) {
    target = pos;
    if (target) target->Use();
    ChangeState(EnumCorpseState::ClampUp);
    PlayClamp();
    arrivePos = false;
    engine::DOMoveY(transform(), 0.0f, ClampTime);
    AfterSeconds(ClampTime, [this] { EndClimb(); });
}

// Turns a climbing zombie into a walking one. The height is set to 0 here again, so the result
// does not hang on whether the climb tween has made its last step.
void CommonCorpse::EndClimb() {
    if (!IsAlive() || state == EnumCorpseState::Death) return;
    const engine::Vector3 at = Ground(transform()->position());
    transform()->SetPosition(at);
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (!agent) agent = gameObject()->AddComponent<engine::NavMeshAgent>();
    agent->SetUpdatePosition(true);
    agent->SetUpdateRotation(true);
    agent->SetSpeed(moveSpeed);
    agent->SetAngularSpeed(200);
    agent->SetAcceleration(20);
    agent->SetRadius(0.4f);
    agent->SetHeight(3.5f);
    SetAgentEnabled(true);
    // A reused agent may still hold a position from its previous life; it is moved here before
    // CheckState asks it for a path.
    agent->Warp(at);
    if (state == EnumCorpseState::ClampUp) CheckState();
    // A second look after 2 to 6 seconds lets a running zombie notice a defender who came out
    // after its first choice. One already hunting is left alone.
    AfterSeconds(engine::Random::Range(2.0f, 6.0f), [this] {
        if (state == EnumCorpseState::Run) CheckState();
    });
}

void CommonCorpse::CheckState() {
    if (state == EnumCorpseState::Death || !gameObject()->activeInHierarchy()) return;
    const engine::Vector3 ground = Ground(transform()->position());
    transform()->SetPosition(ground);
    // Keeps the agent's own position in step with the corrected transform, so it does not pull the
    // zombie back.
    if (agent && agent->isActiveAndEnabled()) agent->SetNextPosition(ground);
    const bool walking = agent && agent->isActiveAndEnabled();
    toKill = scene ? scene->GetOutPeople() : nullptr;
    if (!toKill) {
        if (target && walking && !arrivePos) {
            engine::Vector3 dest = target->TargetTran();
            // Spreads the crowd up to 0.8 sideways at the entrance. Even the full offset is 0.64
            // squared, still below ArriveSqrDistance, so Tick can register the arrival.
            if (target->IsEnterPos()) dest.x += engine::Random::Range(-1.0f, 1.0f) * 0.8f;
            agent->SetDestination(dest);
            // Progress is measured from the place itself, without the sideways offset, because
            // Tick measures it that way too.
            bestSqrDistance = SqrDistance(ground, target->TargetTran());
            stuckTimer = 0;
        }
        ChangeState(EnumCorpseState::Run);
    } else {
        if (walking) agent->SetDestination(Ground(toKill->transform()->position()));
        toKill->SetAttack(true);
        ChangeState(EnumCorpseState::KillPeople);
    }
    PlayRun();
}

void CommonCorpse::Tick() {
    if (state == EnumCorpseState::Run && !arrivePos && target) {
        const float d = SqrDistance(transform()->position(), target->TargetTran());
        if (d < ArriveSqrDistance) {
            // Set before the call so that arrival is handled once. At the entrance ArriveTarget
            // ends in Clear, so Tick must return without touching this life's state again.
            arrivePos = true;
            ArriveTarget();
            return;
        }
        // Stuck: no real progress for a while of walking (a stopped zombie is not walking).
        if (agent && !agent->isStopped()) {
            // StuckProgress is a plain distance, so the squares are rooted first. With a best of
            // 10, the zombie must get below 9.5 to reset the timer; creeping to 9.6 still counts
            // as stuck time.
            const float best = std::sqrt(bestSqrDistance);
            if (std::sqrt(d) < best - StuckProgress) {
                bestSqrDistance = d;
                stuckTimer = 0;
            } else {
                stuckTimer += engine::Time::deltaTime();
                if (stuckTimer > StuckTime) ChooseAgain();
            }
        }
    }
    if (state == EnumCorpseState::KillPeople && toKill) {
        if (SqrDistance(Ground(transform()->position()), Ground(toKill->transform()->position())) <
            ArriveSqrDistance) {
            toKill->KillPeople();
            CheckState();
        }
        timer += engine::Time::deltaTime();
        if (timer > 1.0f) {
            timer = 0;
            // Another zombie got there first: choose again.
            if (toKill && !toKill->IsAlive->Value()) CheckState();
        }
    }
}

void CommonCorpse::ChooseAgain() {
    stuckTimer = 0;
    if (!target) return;
    if (!target->IsEnterPos() && scene && scene->EnterPos()) {
        // A standing place it cannot reach goes back to the others; the entrance takes anyone.
        target->CorpseDeath();
        target = scene->EnterPos();
        target->Use();
    }
    CheckState();
}

void CommonCorpse::Stop(bool toStop) {
    if (state != EnumCorpseState::KillPeople && state != EnumCorpseState::Run) return;
    if (agent && agent->isActiveAndEnabled()) agent->SetIsStopped(toStop);
}

// At the entrance the claim is released and target nulled before Clear, which would otherwise
// release it a second time. At a standing place the state stays Run with the agent off, so the
// zombie no longer walks but can still be damaged.
void CommonCorpse::ArriveTarget() {
    SetAgentEnabled(false);
    TargetPos* t = target;
    if (!t) return;
    t->CorpseArrive(this);
    if (t->IsEnterPos()) {
        t->CorpseDeath();
        target = nullptr;
        if (scene) scene->KillCorpse(this);
        Clear();
        return;
    }
    // Turns towards the world origin, flattened so the zombie does not tilt. Standing on the
    // origin gives no direction, and the turn is skipped.
    engine::Vector3 face = engine::Vector3() - transform()->position();
    face.y = 0;
    if (face.sqrMagnitude() > 1e-6f)
        engine::DORotate(transform(), engine::Quaternion::LookRotation(face).eulerAngles(), 0.3f);
    PlayScream();
}

void CommonCorpse::Damage(float attack) {
    if (Life <= 0) return;
    if (state != EnumCorpseState::KillPeople && state != EnumCorpseState::Run) return;
    DoDamage(attack);
}

void CommonCorpse::Damage(float attack, engine::Vector3 boomPos) {
    if (Life <= 0) return;
    if (state != EnumCorpseState::KillPeople && state != EnumCorpseState::Run) return;
    DoDamage(attack);
    // The push follows the damage even when the hit kills. It takes 0.2 s, so the body that Death
    // lays two seconds later lies where the push ended.
    HitMove(boomPos);
}

void CommonCorpse::DoDamage(float attack) {
    if (Life <= 0) return;
    // With defense 0.25 an attack of 2 takes 1.5. Clamping keeps a defense above 1 from turning
    // hits into healing.
    Life -= (1.0f - engine::Mathf::Clamp01(defense)) * attack;
    if (Life <= 0) {
        Life = 0;
        ++CorpseStats::Instance().Killed;
        Death();
    }
}

// Pushes away from the blast, weaker with distance: 3 units at distance 1, 2 units at distance 2,
// none from 4 on. A blast at the zombie's exact position has no direction and moves nothing.
void CommonCorpse::HitMove(engine::Vector3 pos) {
    engine::Vector3 v = transform()->position() - pos;
    const float d = v.magnitude();
    if (d <= 1e-6f) return;
    const float k = 1.0f - engine::Mathf::Clamp01(d * 0.25f);
    engine::DOMove(transform(), transform()->position() + v / d * 4.0f * k, 0.2f);
}

void CommonCorpse::Death() {
    SetAgentEnabled(false);
    PlayDeath();
    // Kept in a local because scene is nulled below, while the delayed step still needs to know
    // which level the zombie died in.
    LevelScene* level = scene;
    if (level) level->KillCorpse(this);
    scene = nullptr;  // out of every list now
    if (target) target->CorpseDeath();
    target = nullptr;
    AfterSeconds(2.0f, [this, level] {
        // The body belongs to the level the zombie died in, while that level is on screen.
        if (level && SceneMgr::Instance()->CurLevel == level)
            level->CreateDeadBody(transform()->position(), transform()->eulerAngles(), Data);
        // Clear waits until here because it nulls Data, which the body needs, and recycles the
        // object that shows the death animation.
        Clear();
    });
    ChangeState(EnumCorpseState::Death);
}

void CommonCorpse::Clear() {
    // Ends the life first, so that callbacks still waiting find a different number and do nothing.
    ++life;
    SetAgentEnabled(false);
    if (scene) scene->KillCorpse(this);  // nothing when the scene has already let it go
    if (target) target->CorpseDeath();
    target = nullptr;
    Data = nullptr;
    scene = nullptr;
    shieldCorpseList.clear();
    ObjectPool::Instance()->Recycle(gameObject());
    Life = 0;
    state = EnumCorpseState::Death;
    if (toKill) toKill->SetAttack(false);
    toKill = nullptr;
}

void CommonCorpse::AddShield(ShieldCorpse* shield, float val) {
    shieldValue = val;
    if (std::find(shieldCorpseList.begin(), shieldCorpseList.end(), shield) ==
        shieldCorpseList.end()) {
        shieldCorpseList.push_back(shield);
        RefreshDefense();
    }
}

void CommonCorpse::RemoveShield(ShieldCorpse* shield) {
    auto it = std::find(shieldCorpseList.begin(), shieldCorpseList.end(), shield);
    if (it != shieldCorpseList.end()) shieldCorpseList.erase(it);
    RefreshDefense();
}

// Inside aura A at 0.3 and then B at 0.5 the defense is 0.5, and it stays 0.5 after leaving either
// one. It drops to 0 when the list is empty.
void CommonCorpse::RefreshDefense() {
    defense = shieldCorpseList.empty() ? 0.0f : shieldValue;
}

float CommonCorpse::SpecialProperty() const {
    return Data ? Data->GetSpecialProperty() : 0.0f;
}

void CommonCorpse::ChangeState(EnumCorpseState s) {
    state = s;
}

float CommonCorpse::GetMaxHp() {
    return (1.0f + UpgradeMgr::Instance()->GetGainAdd(EnumUpgradeItem::ZombieLife)) * BaseLife;
}

void CommonCorpse::Resurrection() {
    MaxLife = Life = GetMaxHp() * 0.5f;
}

bool CommonCorpse::CanAttackByPeople(engine::Vector3 pos, engine::Vector3 dir) const {
    if (state != EnumCorpseState::KillPeople && state != EnumCorpseState::Run) return false;
    const engine::Vector3 me = transform()->position();
    // The defender is lifted to the zombie's height, so only the horizontal direction counts. Less
    // than 80 degrees to either side of dir is in view.
    const engine::Vector3 v = me - engine::Vector3(pos.x, me.y, pos.z);
    if (v.sqrMagnitude() <= 1e-12f) return true;  // standing on the defender: in every direction
    return engine::Vector3::Angle(v.normalized(), dir) < 80.0f;
}

// Walks along the path's corners until the distance is used up. For 2 s at speed 3 that is 6
// units: with legs of 4 and 5, the first leaves 2, and the result lies 2/5 along the second.
engine::Vector3 CommonCorpse::GetNextPos(float time) const {
    const engine::Vector3 from = transform()->position();
    float left = time * BaseMoveSpeed;
    if (agent && agent->isActiveAndEnabled() && agent->hasPath()) {
        const auto& corners = agent->path().corners;
        if (corners.size() >= 2) {
            engine::Vector3 at = from;
            for (std::size_t i = 1; i < corners.size(); ++i) {
                const engine::Vector3 leg = corners[i] - at;
                const float len = leg.magnitude();
                if (len >= left) return at + leg * (len > 0 ? left / len : 0.0f);
                left -= len;
                at = corners[i];
            }
            // A path shorter than the walk: the straight line below takes over.
            left = time * BaseMoveSpeed;
        }
    }
    if (!target) return from;
    engine::Vector3 toTarget = target->TargetTran() - from;
    const float len = toTarget.magnitude();
    if (len <= 1e-6f) return from;
    // Capped at the place itself, so a long time does not predict a point beyond it.
    return from + toTarget * (std::min(left, len) / len);
}

void CommonCorpse::SetAgentStopped(bool stopped) {
    if (agent && agent->isActiveAndEnabled()) agent->SetIsStopped(stopped);
}

void CommonCorpse::SetAgentEnabled(bool on) {
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
    if (agent) agent->SetEnabled(on);
}

void CommonCorpse::PlayClamp() {
    if (anim) anim->Play("zombieClimbOffTop", 0, 0.0f);
}
void CommonCorpse::PlayRun() {
    if (anim) anim->SetTrigger("Run");
}
void CommonCorpse::PlayScream() {
    if (anim)
        anim->Play(engine::Random::value() > 0.5f ? "zombieScream" : "zombieAtkWall", 0, 0.0f);
}
void CommonCorpse::PlayDeath() {
    if (anim) anim->Play("zombieDeath", 0, 0.0f);
}
void CommonCorpse::PlayWave() {
    // A random start within the clip keeps a waving crowd out of step.
    if (anim) anim->Play("zombieWave", 0, engine::Random::Range(0.0f, 0.9f));
}
void CommonCorpse::PlayIdle() {
    if (anim) anim->Play("zombieIdle", 0, 0.0f);
}

void CommonCorpse::Retire() {
    ++life;
    scene = nullptr;
    target = nullptr;
    toKill = nullptr;
}

void CommonCorpse::OnDestroy() {
    // A zombie destroyed with its level (not pooled) leaves every list that counts it now.
    if (scene) scene->KillCorpse(this);
    // Clear, Death and Retire null both pointers, so a zombie that left by one of them is not
    // taken off twice.
    if (target) target->CorpseDeath();
}

}  // namespace game

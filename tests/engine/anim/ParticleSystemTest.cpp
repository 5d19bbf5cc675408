// Particle effects: playing with children, stopping, ending after their duration, looping.
#include <gtest/gtest.h>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

class Particles : public testing_support::RuntimeFixture {
protected:
    ParticleSystem* Make(const char* name, Transform* parent = nullptr, bool onAwake = false) {
        GameObject* go = World::Instance().CreateGameObject(name, parent);
        // The object is off while the component is added, so playOnAwake already has its value
        // when switching on acts on it. Added to an active object, the component could wake before
        // the flag was set.
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->playOnAwake = onAwake;
        go->SetActive(true);
        return p;
    }
};

TEST_F(Particles, PlayWithChildrenPlaysTheTreeAndAOneShotEndsAfterItsDuration) {
    ParticleSystem* root = Make("confetti");
    ParticleSystem* child = Make("sparks", root->transform());
    child->duration = 0.5f;
    root->duration = 2;
    // With false the call stays with this effect; the plain Play below reaches the children too.
    root->Play(false);
    EXPECT_TRUE(root->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    root->Play();
    EXPECT_TRUE(child->isPlaying());
    EXPECT_EQ(root->playCount(), 1);  // playing a playing effect does not restart it
    // 0.6 s is past the child's 0.5 s but not the root's 2 s. Fifteen more frames make 2.1 s.
    Frames(6, 0.1f);
    EXPECT_FALSE(child->isPlaying());
    EXPECT_TRUE(root->isPlaying());
    Frames(15, 0.1f);
    EXPECT_FALSE(root->isPlaying());
}

TEST_F(Particles, LoopsPlayUntilStoppedAndStopReachesChildren) {
    ParticleSystem* fire = Make("fire");
    ParticleSystem* smoke = Make("smoke", fire->transform());
    fire->loop = smoke->loop = true;
    fire->Play();
    Frames(50, 0.1f);
    EXPECT_TRUE(fire->isPlaying());
    // However long a looping effect has played, its time stays below its duration.
    EXPECT_LT(fire->time(), fire->duration);
    // Smoke was started through its parent and is stopped the same way.
    fire->Stop();
    EXPECT_FALSE(fire->isPlaying());
    EXPECT_FALSE(smoke->isPlaying());
}

TEST_F(Particles, PlayOnAwakeStartsWithTheObjectAndDeactivationStops) {
    ParticleSystem* p = Make("flash", nullptr, true);
    EXPECT_TRUE(p->isPlaying());
    p->gameObject()->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    p->Play();  // an inactive effect cannot play
    EXPECT_FALSE(p->isPlaying());
    p->gameObject()->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    // The first activation and the second one count; the Play refused while inactive does not.
    EXPECT_EQ(p->playCount(), 2);
    Time::SetTimeScale(0);
    Frames(30, 0.1f);
    EXPECT_TRUE(p->isPlaying());  // scaled time stands still
}

}  // namespace

// The two singleton bases: made on first use, found in the world, a second one destroyed.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "game/core/SingletonMonoBehavior.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace game {
// The class name is part of what the tests expect: it comes back as the name of the made object
// and at the end of the duplicate warning, so renaming the class means changing both strings.
class TimerUpdateProbe : public SingletonMonoBehavior<TimerUpdateProbe> {};
// The value starts at 0, so a 5 left over from before a reset would show that the old instance had
// survived.
struct CountedManager : Singleton<CountedManager> {
    int value = 0;
};
}  // namespace game

namespace {

class Singletons : public testing_support::RuntimeFixture {};

TEST_F(Singletons, PlainOnesAreMadeOnceAndFreshAfterAReset) {
    CountedManager::Instance()->value = 5;
    EXPECT_EQ(CountedManager::Instance()->value, 5);
    engine::ResetRuntime();
    // HasInstance is asked first, because the Instance call on the next line makes a new one.
    EXPECT_FALSE(CountedManager::HasInstance());
    EXPECT_EQ(CountedManager::Instance()->value, 0);
}

TEST_F(Singletons, ComponentOnesAreMadeOnAnObjectNamedAfterTheType) {
    TimerUpdateProbe* t = TimerUpdateProbe::Instance();
    EXPECT_EQ(t->gameObject()->name, "TimerUpdateProbe");
    EXPECT_EQ(TimerUpdateProbe::Instance(), t);
}

TEST_F(Singletons, ComponentOnesAreFoundInTheWorldAndASecondOneGoes) {
    auto& world = engine::World::Instance();
    // Added by hand, without asking Instance. The last check therefore shows that a component
    // already in the world is taken, not replaced by a made one.
    auto* first = world.CreateGameObject("Launch")->AddComponent<TimerUpdateProbe>();
    engine::LogCapture log;
    engine::GameObject* second = world.CreateGameObject("Other");
    second->AddComponent<TimerUpdateProbe>();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "has instance destory TimerUpdateProbe"));
    Frames(1);
    // The whole second object is gone, not just its component.
    EXPECT_EQ(world.Find("Other"), nullptr);
    EXPECT_EQ(TimerUpdateProbe::Instance(), first);
}

}  // namespace

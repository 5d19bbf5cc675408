// Routines run through CoDelegator: started on the one instance, stopped by routine, handle or
// name, and not cut short by a scene change.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/World.h"
#include "game/core/CoDelegator.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

class Delegated : public testing_support::RuntimeFixture {};

// A routine that counts its steps, one a frame, forever.
std::unique_ptr<engine::Routine> Counter(const std::string& name, int& steps) {
    // The lambda holds steps by reference, so the caller's counter has to stay alive for as long
    // as the routine can still be stepped.
    return engine::MakeRoutine(name, [&steps] {
        ++steps;
        return engine::Yield::NextFrame();
    });
}

TEST_F(Delegated, EachWayOfStoppingStopsOnlyThatRoutine) {
    enum class By { Routine, Handle, Name };
    for (By by : {By::Routine, By::Handle, By::Name}) {
        SCOPED_TRACE(static_cast<int>(by));
        int a = 0, b = 0;
        auto ra = Counter("a", a);
        // The address is taken before the move, since ra is empty once it has handed its routine
        // over; afterwards raw only tells CoDelegator which routine to stop.
        const engine::Routine* raw = ra.get();
        engine::RoutineHandle ha = CoDelegator::Coroutine(std::move(ra));
        CoDelegator::Coroutine(Counter("b", b));
        EXPECT_TRUE(ha);
        EXPECT_EQ(a, 1);  // the first step runs at once
        Frames(2);
        switch (by) {
            case By::Routine:
                CoDelegator::StopCoroutineEx(raw);
                break;
            case By::Handle:
                CoDelegator::StopCoroutineEx(ha);
                break;
            case By::Name:
                CoDelegator::StopCoroutineEx(std::string("a"));
                break;
        }
        Frames(3);
        // Routine a steps once at the start and twice in the first two frames, then stays at 3; b
        // goes on for three more frames: 1 + 2 + 3 = 6.
        EXPECT_EQ(a, 3);
        EXPECT_EQ(b, 6);
        // Routine b has to end inside the pass: its lambda refers to a counter local to this pass,
        // and the next pass starts routines under the same two names.
        CoDelegator::StopCoroutineEx(std::string("b"));
        Frames(1);
    }
    EXPECT_EQ(engine::World::Instance().routines().Count(), 0);
}

TEST_F(Delegated, ARoutineOutlivesASceneChange) {
    engine::Resources::SetRoot(tempDir);
    WriteFile("Scenes/Next.json", R"({"name": "Level"})");
    int steps = 0;
    CoDelegator::Coroutine(Counter("c", steps));
    engine::World::Instance().CreateGameObject("Old");
    ASSERT_TRUE(engine::SceneManager::LoadScene("Scenes/Next"));
    EXPECT_EQ(engine::World::Instance().Find("Old"), nullptr);
    Frames(2);
    EXPECT_EQ(steps, 3);
    // No Launch is made in this test, so the instance sits on an object of its own; after
    // StartGame it shares the Launch object instead.
    EXPECT_EQ(CoDelegator::Instance()->gameObject()->name, "CoDelegator");
}

}  // namespace

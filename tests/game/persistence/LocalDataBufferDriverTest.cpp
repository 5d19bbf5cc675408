// When the cache reaches the store: every 30 s of frames, at pause, focus loss, quit, ShutDown
// and when the driver goes away; never in between.
#include "game/persistence/LocalDataBufferDriver.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"
#include "tests/support/SaveFixture.h"

using engine::PlayerPrefs;
using game::LocalDataBuffer;
using game::LocalDataBufferDriver;

namespace {

class LocalDataBufferDriverTest : public testing_support::SaveFixture {
protected:
    // A quarter second is exact in float, so 120 frames are exactly 30 s.
    static constexpr float kStep = 0.25f;
};

// The driver is made on first use of the cache, and even a read of a missing key counts as use.
// The null check must therefore come before any LocalDataBuffer call.
TEST_F(LocalDataBufferDriverTest, TheFirstSavedValueBringsTheDriver) {
    EXPECT_EQ(engine::World::Instance().Find("LocalDataBufferDriver"), nullptr);
    LocalDataBuffer::GetInt("anything");
    engine::GameObject* go = engine::World::Instance().Find("LocalDataBufferDriver");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<LocalDataBufferDriver>(), LocalDataBufferDriver::Instance());
}

TEST_F(LocalDataBufferDriverTest, ThirtySecondsOfFramesSaveOnceAndStartTheCountAgain) {
    LocalDataBuffer::SetInt("coins", 1);
    Frames(120, kStep);  // exactly 30 s: not yet more than the interval
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    Frames(1, kStep);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
    EXPECT_EQ(LocalDataBufferDriver::Instance()->timer(), 0.f);
    PlayerPrefs::Save();
    EXPECT_EQ(FileValue("coins"), "int:1");

    // The count starts from zero after the save, not from the excess.
    LocalDataBuffer::SetInt("coins", 2);
    // Had the excess 0.25 s been carried over, these 120 frames would reach 30.25 s and save the 2
    // too early. From zero they stop at exactly 30 s and the store keeps the 1.
    Frames(120, kStep);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
    Frames(1, kStep);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 2);
}

TEST_F(LocalDataBufferDriverTest, AStoppedBattleDoesNotStopTheSaves) {
    LocalDataBuffer::SetInt("coins", 1);
    // At a time scale of 0 scaled time stands still, so the save after 121 frames, at 30.25 s,
    // needs a timer that counts unscaled time.
    engine::Time::SetTimeScale(0);
    Frames(121, kStep);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 1);
}

TEST_F(LocalDataBufferDriverTest, TheLifeCycleOfTheAppSavesWhereTheGameCouldBeLost) {
    struct Case {
        const char* what;
        std::function<void()> happen;
        bool saves;
    };
    const Case cases[] = {
        {"pause", [] { engine::App::Pause(true); }, true},
        {"resume", [] { engine::App::Pause(false); }, false},
        {"focus loss", [] { engine::App::Focus(false); }, true},
        {"focus gain", [] { engine::App::Focus(true); }, false},
        {"quit", [] { engine::App::Quit(); }, true},
        {"ShutDown", [] { game::Send::SendMsg(game::SendType::ShutDown); }, true},
        {"LeaveGame", [] { game::Send::SendMsg(game::SendType::LeaveGame); }, false},
        {"driver destroyed",
         [] {
             engine::World::Instance().Destroy(LocalDataBufferDriver::Instance()->gameObject());
             Frames(1);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The text differs per case, so a value left in the store by the case before cannot pass
        // for this one's.
        LocalDataBuffer::SetString("last", c.what);
        c.happen();
        // Comparing two bools checks both directions: a saving event must have put the text in the
        // store, and the others must not have.
        EXPECT_EQ(PlayerPrefs::GetString("last") == c.what, c.saves);
        // Restart writes the cache itself, so it has to follow the check; before it, resume, focus
        // gain and LeaveGame would seem to save.
        Restart();
    }
}

// Nothing here calls SaveAll or PlayerPrefs::Save, so the text in the file shows that ending the
// run flushes both the cache and the store.
TEST_F(LocalDataBufferDriverTest, ARestartWritesWhatTheCacheHeld) {
    LocalDataBuffer::SetDouble("gold", 1234.5);
    Restart();
    EXPECT_EQ(FileValue("gold"), "string:1234.5");
    EXPECT_EQ(LocalDataBuffer::GetDouble("gold"), 1234.5);
}

}  // namespace

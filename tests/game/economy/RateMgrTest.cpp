// The rating prompt: milestones within two minutes of opening (or of the last prompt) are
// dropped, a return to the game starts the wait again, and once the player agrees the phone's
// rating flow opens and no prompt ever comes again, also after a restart.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/NativeRating.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/economy/RateMgr.h"
#include "tests/support/GameFixture.h"

using namespace game;

namespace {

class RateTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Clock::Set(engine::DateTime::FromUnixSeconds(1'800'000'000));
    }
    static void Wait(double seconds) {
        engine::Clock::Advance(engine::TimeSpan::FromSeconds(seconds));
    }
    static RateMgr* Rate() { return RateMgr::Instance(); }
};

TEST_F(RateTest, AMilestoneWithinTwoMinutesIsDroppedAndTheNextOneAfterThemPrompts) {
    Boot();
    Wait(90);
    Rate()->ShowRate();  // the 400th zombie, 90 s in
    EXPECT_EQ(Rate()->RateCount(), 0);
    Wait(40);
    Frames(5);  // nothing comes back to it
    EXPECT_EQ(Rate()->RateCount(), 0);

    Rate()->ShowRate();  // a floor's 180th zombie, 130 s in
    EXPECT_EQ(Rate()->RateCount(), 1);
    Rate()->OpenRateWindow();  // the wait starts again at the prompt
    EXPECT_EQ(Rate()->RateCount(), 1);
    Wait(120);
    Rate()->ShowRate();  // exactly two minutes later
    EXPECT_EQ(Rate()->RateCount(), 2);
    EXPECT_FALSE(Rate()->HasRated());

    engine::PlayerPrefs::Save();  // the counter goes straight to the store
    EXPECT_EQ(FileValue("RateCountKey"), "int:2");
}

TEST_F(RateTest, ReturningToTheGameStartsTheWaitAgain) {
    Boot();
    Wait(300);
    engine::App::Focus(false);
    Wait(600);
    engine::App::Focus(true);
    Wait(60);
    Rate()->ShowRate();
    EXPECT_EQ(Rate()->RateCount(), 0);
    Wait(60);
    Rate()->ShowRate();
    EXPECT_EQ(Rate()->RateCount(), 1);
}

TEST_F(RateTest, AfterThePlayerAgreesThereIsNoPromptEvenAfterARestart) {
    Boot();
    Wait(150);
    Rate()->ShowRate();
    ASSERT_EQ(Rate()->RateCount(), 1);
    engine::LogCapture log;
    Rate()->Rate();  // the window's yes button
    EXPECT_TRUE(Rate()->HasRated());
    EXPECT_EQ(engine::NativeRating::ShowCount(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "NativeRating: rating flow opened"));

    Wait(150);
    Rate()->ShowRate();
    EXPECT_EQ(Rate()->RateCount(), 1);

    engine::App::Quit();
    Restart();
    Boot();
    EXPECT_TRUE(Rate()->HasRated());
    EXPECT_EQ(Rate()->RateCount(), 1);
    Wait(500);
    Rate()->ShowRate();
    EXPECT_EQ(Rate()->RateCount(), 1);
    EXPECT_EQ(engine::NativeRating::ShowCount(), 0);  // a new run has opened nothing yet
    EXPECT_EQ(FileValue("HasRating"), "int:1");
}

}  // namespace

// Device facts that runs and tests set: screen, safe area, model, and the recorded haptic pulses.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "tests/support/RuntimeFixture.h"

using namespace engine;

namespace {

// Sets engine state through static calls on the screen, the device info and the haptics, then
// reads it back to see how it is bounded and what a runtime reset restores. The first test relies
// on the default screen of 1080 by 1920 at its start and comes back to it through the reset. The
// second keeps one running tally of pulses from start to end, so each count includes the pulses
// played before it.
class Device : public testing_support::RuntimeFixture {};

TEST_F(Device, TheSafeAreaFollowsTheScreenUnlessSetAndNeverLeavesIt) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    Screen::SetResolution(1536, 2048);
    EXPECT_EQ(Screen::safeArea(), (Screen::Area{0, 0, 1536, 2048}));
    // The area would end at 100 + 2100 = 2200 on a screen 2048 high, so its height is cut to 2048
    // - 100 = 1948. Origin and width stay as given.
    Screen::SetSafeArea({0, 100, 1536, 2100});  // reaches past the top
    EXPECT_EQ(Screen::safeArea(), (Screen::Area{0, 100, 1536, 1948}));
    // Zero and negative sizes are both raised to 1.
    Screen::SetResolution(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    SystemInfo::SetDeviceModel("iPad8,1");
    // The expected safe area afterwards is the whole default screen, so the one set by hand must
    // be forgotten and not merely clamped again.
    ResetRuntime();
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::safeArea(), (Screen::Area{0, 0, 1080, 1920}));
    EXPECT_EQ(Screen::sleepTimeout(), Screen::SystemSetting);
    EXPECT_EQ(SystemInfo::deviceModel(), "Desktop");
}

TEST_F(Device, HapticPulsesAreCountedKeptInOrderAndLogged) {
    LogCapture log;
    Haptics::Play(HapticType::Success);
    Haptics::Play(HapticType::LightImpact);
    Haptics::Play(HapticType::LightImpact);
    EXPECT_EQ(Haptics::Count(HapticType::LightImpact), 2);
    EXPECT_EQ(Haptics::Count(HapticType::MediumImpact), 0);
    EXPECT_EQ(Haptics::Recent(),
              (std::vector<HapticType>{HapticType::Success, HapticType::LightImpact,
                                       HapticType::LightImpact}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Haptic pulse: Success"));
    // A pulse played while disabled leaves no trace: the total stays at 1 success + 2 light = 3.
    Haptics::SetEnabled(false);
    Haptics::Play(HapticType::MediumImpact);
    EXPECT_EQ(Haptics::TotalCount(), 3);
    Haptics::SetEnabled(true);
    // The recent list is capped at 64 entries while the counts go on, to 100 medium and 3 + 100 =
    // 103 in total.
    for (int i = 0; i < 100; ++i)
        Haptics::Play(HapticType::MediumImpact);
    EXPECT_EQ(Haptics::Recent().size(), 64u);
    EXPECT_EQ(Haptics::Count(HapticType::MediumImpact), 100);
    EXPECT_EQ(Haptics::TotalCount(), 103);
}

}  // namespace

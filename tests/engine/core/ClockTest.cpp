// Calendar arithmetic, the culture-free date text, and a clock that tests can set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Reset.h"

using namespace engine;

// Checks that dates survive arithmetic, text and Unix seconds unchanged, that impossible dates are
// refused, and that the clock can be set, moved and handed back to the system.
TEST(DateTimeTest, FieldsIsoTextAndInvalidDates) {
    DateTime t;
    ASSERT_TRUE(DateTime::FromFields(2024, 2, 29, 23, 59, 58, t));
    EXPECT_EQ(t.ToIsoString(), "2024-02-29 23:59:58");
    // Three seconds after 23:59:58 on a leap day crosses the minute, the hour, the day and the
    // month at once.
    DateTime next = t + TimeSpan::FromSeconds(3);
    EXPECT_EQ(next.ToIsoString(), "2024-03-01 00:00:01");
    EXPECT_EQ(next.Date().ToIsoString(), "2024-03-01 00:00:00");
    EXPECT_EQ(next.DayNumber() - t.DayNumber(), 1);
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParseIso("2024-03-01 00:00:01", parsed));
    EXPECT_EQ(parsed, next);
    EXPECT_EQ(DateTime::FromUnixSeconds(0).ToIsoString(), "1970-01-01 00:00:00");
    // Into a caller's buffer: the same text, cut to fit a short one and still terminated.
    char buf[32];
    EXPECT_EQ(std::string(buf, t.WriteIso(buf, sizeof buf)), "2024-02-29 23:59:58");
    // Room for 5 gives 4 characters and the terminator; the result counts only the characters.
    EXPECT_EQ(t.WriteIso(buf, 5), 4u);
    EXPECT_STREQ(buf, "2024");
    EXPECT_EQ(DateTime::FromUnixSeconds(86400 * 365).ToUnixSeconds(), 86400 * 365);
    // The first five each break one rule: 29 February outside a leap year, month 13, hour 24,
    // slashes for dashes, a two-digit year.
    for (const char* bad : {"2023-02-29 00:00:00", "2024-13-01 00:00:00", "2024-01-01 24:00:00",
                            "2024/01/01 00:00:00", "24-01-01 00:00:00", "", "garbage"})
        EXPECT_FALSE(DateTime::TryParseIso(bad, parsed)) << bad;
}

TEST(ClockTest, ATestCanSetAndMoveTheClock) {
    DateTime utc;
    ASSERT_TRUE(DateTime::FromFields(2026, 12, 23, 22, 30, 0, utc, DateTimeKind::Utc));
    // The offset is in minutes: 120 takes 22:30 UTC to 00:30 local time on the next day.
    Clock::Set(utc, 120);
    EXPECT_EQ(Clock::UtcNow(), utc);
    EXPECT_EQ(Clock::Now().ToIsoString(), "2026-12-24 00:30:00");
    Clock::Advance(TimeSpan::FromSeconds(3600));
    EXPECT_EQ(Clock::Now().ToIsoString(), "2026-12-24 01:30:00");
    ResetRuntime();
    EXPECT_TRUE(Clock::IsSet()) << "a restart does not move the outside world's clock";
    // Since ResetRuntime leaves a set clock alone, this call is what keeps the fixed date from
    // reaching later tests in the same process.
    Clock::UseSystemClock();
    EXPECT_GT(Clock::UtcNow().Year(), 2000);
}

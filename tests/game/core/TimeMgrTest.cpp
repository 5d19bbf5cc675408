// The play clock across runs of the game: open and leave times, active days, seconds played,
// the upload stamp and the time away, all read back from the store file after a restart.
#include "game/core/TimeMgr.h"

#include <gtest/gtest.h>

#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/persistence/LocalSave.h"
#include "tests/support/SaveFixture.h"

using engine::Clock;
using engine::DateTime;
using engine::TimeSpan;
using game::Send;
using game::SendType;
using game::TimeMgr;

namespace {

struct MsgCounter {
    int count = 0;
    void On(const game::MsgArgs&) { ++count; }
    void Listen(SendType type) {
        Send::RegisterMsg(type, engine::MakeHandler(this, &MsgCounter::On));
    }
};

class TimeMgrTest : public testing_support::SaveFixture {
protected:
    static constexpr int kOffsetMinutes = 8 * 60;

    // The phone's clock shows this local time, in a zone eight hours ahead of UTC.
    static void SetLocal(int y, int mo, int d, int h, int mi, int s = 0) {
        DateTime local;
        ASSERT_TRUE(DateTime::FromFields(y, mo, d, h, mi, s, local));
        Clock::Set(local - TimeSpan::FromSeconds(kOffsetMinutes * 60.0), kOffsetMinutes);
    }
    static std::string LocalText() { return Clock::Now().ToIsoString(); }

    // What start-up does: initialise, then announce the open.
    static TimeMgr* Start() {
        TimeMgr* t = TimeMgr::Instance();
        t->Init();
        Send::SendMsg(SendType::OpenGame);
        return t;
    }
    // What a focus loss or quit does.
    static void Leave() {
        Send::SendMsg(SendType::LeaveGame);
        Send::SendMsg(SendType::ShutDown);
    }
    // One frame of the game with the clock ticked, as the main tick does.
    static void Frame(float dt) {
        engine::App::Frame(dt);
        TimeMgr::Instance()->Tick();
    }
};

TEST_F(TimeMgrTest, TheFirstStartEverWritesItsStampsAndSeesNoLeave) {
    SetLocal(2026, 3, 1, 9, 0);
    MsgCounter days;
    days.Listen(SendType::ActiveDaysChange);
    TimeMgr* t = Start();
    EXPECT_EQ(t->ActiveDays(), 1);
    EXPECT_EQ(days.count, 0);
    EXPECT_EQ(t->LeaveGameTime(), TimeMgr::MaxDate());
    EXPECT_LT(t->AwayTime().TotalSeconds(), 0);  // the offline screen pays nothing
    EXPECT_EQ(t->FirstLoginTime(), Clock::Now());
    EXPECT_EQ(t->GameTimePerDay(), 0);
    EXPECT_EQ(t->GameTotalTime(), 0);

    Restart();
    EXPECT_EQ(FileValue("FirstLoginTimeKey"), "string:2026-03-01 09:00:00");
    EXPECT_EQ(FileValue("GameTimePerDaySaveTimeKey"), "string:2026-03-01 09:00:00");
    EXPECT_EQ(FileValue("GameTimePerDayKey"), "int:0");
    EXPECT_EQ(FileValue("OpenGameTimeKey"), "string:2026-03-01 09:00:00");
    EXPECT_EQ(FileValue("LeaveGameTimeKey"), "<none>");

    // Later starts keep the first ones.
    SetLocal(2026, 3, 9, 18, 30);
    t = Start();
    EXPECT_EQ(t->FirstLoginTime().ToIsoString(), "2026-03-01 09:00:00");
    EXPECT_EQ(t->GameTimePerDaySaveTime().ToIsoString(), "2026-03-01 09:00:00");
}

TEST_F(TimeMgrTest, EachCalendarDayWithAnOpenCountsOnce) {
    struct Moment {
        int y, mo, d, h, mi;
    };
    struct Case {
        const char* what;
        Moment left, back;
        int newDays;
    };
    const Case cases[] = {
        {"past midnight", {2026, 3, 1, 23, 50}, {2026, 3, 2, 0, 10}, 1},
        {"three days later", {2026, 3, 1, 12, 0}, {2026, 3, 4, 12, 0}, 1},
        {"a year later", {2026, 12, 31, 22, 0}, {2027, 12, 31, 22, 0}, 1},
        {"same day", {2026, 3, 1, 0, 5}, {2026, 3, 1, 23, 55}, 0},
        {"clock set back a day", {2026, 3, 2, 10, 0}, {2026, 3, 1, 10, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLocal(c.left.y, c.left.mo, c.left.d, c.left.h, c.left.mi);
        Start();
        Leave();
        Restart();

        SetLocal(c.back.y, c.back.mo, c.back.d, c.back.h, c.back.mi);
        MsgCounter days;
        days.Listen(SendType::ActiveDaysChange);
        TimeMgr* t = Start();
        EXPECT_EQ(t->ActiveDays(), 1 + c.newDays);
        EXPECT_EQ(days.count, c.newDays);
        EXPECT_EQ(t->AwayTime().ticks < 0, c.back.d < c.left.d && c.back.y == c.left.y);
        Restart();
        EXPECT_EQ(FileValue("ActiveTimeKey"),
                  c.newDays ? "int:" + std::to_string(1 + c.newDays) : "<none>");

        game::LocalDataBuffer::DeleteAll();
        Restart();
    }
}

TEST_F(TimeMgrTest, SixtySecondsOfPlayCountSlightlyLessThanSixty) {
    SetLocal(2026, 3, 1, 9, 0);
    TimeMgr* t = Start();
    MsgCounter seconds;
    seconds.Listen(SendType::GameTotalTimeChange);
    for (int i = 0; i < 60 * 60; ++i)
        Frame(1.0f / 60.0f);
    // Each counted second drops the frame that went past it.
    EXPECT_LT(t->GameTotalTime(), 60);
    EXPECT_GE(t->GameTotalTime(), 58);
    EXPECT_EQ(seconds.count, static_cast<int>(t->GameTotalTime()));
    const double played = t->GameTotalTime();

    Leave();
    Restart();
    EXPECT_EQ(FileValue("GameTimeKey"), "string:" + std::to_string(static_cast<int>(played)));
    EXPECT_EQ(Start()->GameTotalTime(), played);
}

TEST_F(TimeMgrTest, TheUploadStampGoesStraightToTheStoreEveryThirtySeconds) {
    SetLocal(2026, 3, 1, 9, 0);
    Start();
    // A few frames before the clock is ticked, so the cache's own save (at 30 s of frames)
    // comes a second before the stamp.
    engine::App::Frame(0.25f);
    engine::App::Frame(0.25f);
    engine::App::Frame(0.25f);
    engine::App::Frame(0.25f);
    for (int i = 0; i < 120; ++i)
        Frame(0.25f);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("LastUploadTimeKey"));

    game::LocalDataBuffer::SetInt("cachedOnly", 1);
    Clock::Advance(TimeSpan::FromSeconds(31));
    Frame(0.25f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastUploadTimeKey"), "2026-03-01 09:00:31");
    EXPECT_EQ(TimeMgr::Instance()->LastUploadTime().ToIsoString(), "2026-03-01 09:00:31");
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("cachedOnly"));

    for (int i = 0; i < 120; ++i)
        Frame(0.25f);
    Clock::Advance(TimeSpan::FromSeconds(30));
    Frame(0.25f);
    EXPECT_EQ(engine::PlayerPrefs::GetString("LastUploadTimeKey"), "2026-03-01 09:01:01");
}

TEST_F(TimeMgrTest, TheTimeAwayIsFromTheLastLeaveToTheNextOpen) {
    SetLocal(2026, 3, 1, 9, 0);
    TimeMgr* t = Start();
    Leave();
    Clock::Advance(TimeSpan::FromSeconds(600));
    Send::SendMsg(SendType::OpenGame);
    EXPECT_EQ(t->AwayTime().TotalSeconds(), 600);

    // The same across a restart, with both times read from the file.
    Clock::Advance(TimeSpan::FromSeconds(60));
    Leave();
    Restart();
    Clock::Advance(TimeSpan::FromSeconds(600));
    t = Start();
    EXPECT_EQ(t->AwayTime().TotalSeconds(), 600);
    EXPECT_EQ(t->OpenGameTime().ToIsoString(), "2026-03-01 09:21:00");
    EXPECT_EQ(t->LeaveGameTime().ToIsoString(), "2026-03-01 09:11:00");
    Clock::Advance(TimeSpan::FromSeconds(90));
    EXPECT_EQ(t->GetActiveTime(), 90);
}

// A run killed after playing leaves in the file the leave stamp of the run before it and its own
// upload stamps (written straight to the store, the leave stamp only at a leave): the time away
// is counted from whichever is later, never across the minutes that were played.
TEST_F(TimeMgrTest, TheTimeAwayAfterARunThatNeverLeftCountsFromItsLastUploadStamp) {
    struct Case {
        const char* what;
        const char* leave;   // nullptr: never left
        const char* upload;  // nullptr: no stamp
        double away;         // at 09:40:00; -1 for "never left"
    };
    const Case cases[] = {
        {"killed 20 minutes into a run", "2026-03-01 09:00:00", "2026-03-01 09:20:00", 1200},
        {"left cleanly after its last stamp", "2026-03-01 09:20:10", "2026-03-01 09:20:00", 1190},
        {"left, and never stamped since", "2026-03-01 09:00:00", nullptr, 2400},
        {"never left", nullptr, "2026-03-01 09:20:00", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::PlayerPrefs::DeleteAll();
        if (c.leave) game::LocalSave::SetString("LeaveGameTimeKey", c.leave);
        if (c.upload) game::LocalSave::SetString("LastUploadTimeKey", c.upload);
        Restart();
        SetLocal(2026, 3, 1, 9, 40);
        TimeMgr* t = Start();
        if (c.away < 0)
            EXPECT_EQ(t->LeaveGameTime(), TimeMgr::MaxDate());
        else
            EXPECT_EQ(t->AwayTime().TotalSeconds(), c.away);
        Restart();
    }
}

// Dates in another form (a culture's own, say, from an older build) or outside the calendar
// count as never saved.
TEST_F(TimeMgrTest, ADateThatCannotBeReadCountsAsAbsent) {
    game::LocalSave::SetString("OpenGameTimeKey", "3/1/2026 9:00:00 AM");
    game::LocalSave::SetString("LeaveGameTimeKey", "01.03.2026 09:00:00");
    game::LocalSave::SetString("FirstLoginTimeKey", "2026-02-30 10:00:00");
    game::LocalSave::SetInt("GameTimePerDaySaveTimeKey", 5);
    game::LocalSave::SetInt("ActiveTimeKey", 4);
    Restart();

    SetLocal(2026, 3, 5, 9, 0);
    engine::LogCapture log;
    TimeMgr* t = Start();
    EXPECT_EQ(t->LeaveGameTime(), TimeMgr::MaxDate());
    EXPECT_EQ(t->OpenGameTime(), Clock::Now());
    EXPECT_EQ(t->FirstLoginTime(), Clock::Now());
    EXPECT_EQ(t->GameTimePerDaySaveTime(), Clock::Now());
    EXPECT_EQ(t->ActiveDays(), 4);  // the open counted as now: no new day
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "OpenGameTimeKey"));

    Restart();
    EXPECT_EQ(FileValue("FirstLoginTimeKey"), "string:2026-03-05 09:00:00");
    EXPECT_EQ(FileValue("OpenGameTimeKey"), "string:2026-03-05 09:00:00");
}

TEST_F(TimeMgrTest, ConversionsBetweenTimeStampsAndLocalDates) {
    // 2020-12-31 20:00:00.6 UTC, which is already 2021-01-01 04:00 locally.
    DateTime utc;
    ASSERT_TRUE(DateTime::FromFields(2020, 12, 31, 20, 0, 0, utc, engine::DateTimeKind::Utc));
    Clock::Set(utc + TimeSpan{6'000'000}, kOffsetMinutes);

    EXPECT_EQ(TimeMgr::GetTimeStamp(true), 1609444801);  // rounded to the nearest second
    EXPECT_EQ(TimeMgr::GetTimeStamp(false), 1609444800600);
    EXPECT_DOUBLE_EQ(TimeMgr::GetTimeStamp(), 1609444800.6);
    // Local midnight of the local day, counted as if it were UTC.
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(true), 1609459200);
    EXPECT_EQ(TimeMgr::GetDateTimeStamp(), 1609459200000);

    EXPECT_EQ(TimeMgr::GetDateTime(1609459200).ToIsoString(), "2021-01-01 08:00:00");
    EXPECT_EQ(TimeMgr::GetDateTime("1609459200").ToIsoString(), "2021-01-01 08:00:00");
    EXPECT_EQ(TimeMgr::GetDateTime("-60").ToIsoString(), "1970-01-01 07:59:00");

    for (const char* bad : {"", "12ab", "1.5", " 5", "-", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        engine::LogCapture log;
        EXPECT_EQ(TimeMgr::GetDateTime(bad).ToIsoString(), "1970-01-01 08:00:00");
        EXPECT_EQ(log.entries().size(), 1u);
    }
    engine::LogCapture log;
    EXPECT_EQ(TimeMgr::GetDateTime(400'000'000'000LL).ToIsoString(), "1970-01-01 08:00:00");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "outside the calendar"));
}

}  // namespace

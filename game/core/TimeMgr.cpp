#include "game/core/TimeMgr.h"

#include <limits>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Send.h"
#include "game/persistence/LocalDataBuffer.h"
#include "game/persistence/LocalSave.h"
#include "game/screens/OfflineWindow.h"

namespace game {
namespace {

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

constexpr std::int64_t kTicksPerMs = TimeSpan::TicksPerSecond / 1000;
constexpr std::int64_t kTicksPerMinute = 60 * TimeSpan::TicksPerSecond;

DateTime UnixEpoch() {
    return DateTime::FromUnixSeconds(0, DateTimeKind::Utc);
}

// n / d rounded to the nearest whole number, halves to the even one (d > 0).
std::int64_t RoundedDiv(std::int64_t n, std::int64_t d) {
    std::int64_t q = n / d, r = n % d;
    if (r < 0) {
        r += d;
        --q;
    }
    if (2 * r > d || (2 * r == d && (q & 1))) ++q;
    return q;
}

// How far local time is ahead of UTC now, in whole minutes: the two readings of a running
// clock are a few microseconds apart.
TimeSpan LocalOffset() {
    std::int64_t diff = Clock::Now().ticks - Clock::UtcNow().ticks;
    return {RoundedDiv(diff, kTicksPerMinute) * kTicksPerMinute};
}

// 1970-01-01 00:00 UTC as local time.
DateTime LocalEpoch() {
    return DateTime{UnixEpoch().ticks + LocalOffset().ticks, DateTimeKind::Local};
}

DateTime MinDate() {
    DateTime t;
    DateTime::FromFields(1, 1, 1, 0, 0, 0, t, DateTimeKind::Local);
    return t;
}

}  // namespace

DateTime TimeMgr::MaxDate() {
    DateTime t;
    DateTime::FromFields(9999, 12, 31, 23, 59, 59, t, DateTimeKind::Local);
    t.ticks += TimeSpan::TicksPerSecond - 1;
    return t;
}

std::string TimeMgr::DateToText(DateTime t) {
    return t.ToIsoString();
}

bool TimeMgr::TryReadDate(std::string_view key, DateTime& out) {
    if (!LocalDataBuffer::HasKey(key)) return false;
    std::string text = LocalDataBuffer::GetString(key, "");
    if (DateTime::TryParseIso(text, out, DateTimeKind::Local)) return true;
    if (!text.empty())
        engine::Log::Warning("TimeMgr: \"" + std::string(key) + "\" holds \"" + text +
                             "\", which is not a date; treating it as never saved");
    return false;
}

void TimeMgr::Init() {
    InitData();
    InitMsg();
}

void TimeMgr::InitData() {
    const DateTime now = Clock::Now();
    if (!TryReadDate(OpenGameTimeKey, openGameTime)) openGameTime = now;
    if (!TryReadDate(LeaveGameTimeKey, leaveGameTime)) leaveGameTime = MaxDate();
    // A run that ended without leaving (killed, or the phone's battery gone) left its last leave
    // stamp behind, from before it played. Its upload stamp, written straight to the store every
    // 30 s of play, says when it was last running: the time away counts from the later of the
    // two, so the offline income does not pay for time that was played. A game that never left
    // stays so (no offline offer before a first leave).
    DateTime lastSeen;
    if (leaveGameTime != MaxDate() && TryReadDate(LastUploadTimeKey, lastSeen) &&
        lastSeen > leaveGameTime)
        leaveGameTime = lastSeen;
    if (!TryReadDate(FirstLoginTimeKey, firstLoginTime)) SetFirstLoginTime(now);
    if (!TryReadDate(GameTimePerDaySaveTimeKey, gameTimePerDaySaveTime))
        SetGameTimePerDaySaveTime(now);
    activeDays = LocalDataBuffer::GetInt(ActiveTimeKey, 1);
    gameTotalTime = LocalDataBuffer::GetDouble(GameTimeKey, 0);
    gameTotalTimeExAd = LocalDataBuffer::GetDouble(GameTimeExAdKey, 0);
    RefreshOpenGameTime();
    // Read past the cache, with -1 standing for "never written".
    gameTimePerDay = LocalSave::GetInt(GameTimePerDayKey, -1);
    if (gameTimePerDay == -1) SetGameTimePerDay(0);
}

void TimeMgr::InitMsg() {
    Send::RegisterMsg(SendType::OpenGame, engine::MakeHandler(this, &TimeMgr::OnOpenGame));
    Send::RegisterMsg(SendType::LeaveGame, engine::MakeHandler(this, &TimeMgr::OnLeaveGame));
}

void TimeMgr::ClearMsg() {
    Send::UnregisterMsg(SendType::OpenGame, engine::MakeHandler(this, &TimeMgr::OnOpenGame));
    Send::UnregisterMsg(SendType::LeaveGame, engine::MakeHandler(this, &TimeMgr::OnLeaveGame));
}

void TimeMgr::OnOpenGame(const MsgArgs& /*objs*/) {
    RefreshOpenGameTime();
    if (OfflineWindow* offline = OfflineWindow::Instance()) offline->TryOpen();
}

void TimeMgr::OnLeaveGame(const MsgArgs& /*objs*/) {
    SetLeaveGameTime(Clock::Now());
}

void TimeMgr::RefreshOpenGameTime() {
    const DateTime now = Clock::Now();
    // However many days have passed, the day of this open is one more active day.
    if (now.DayNumber() > openGameTime.DayNumber()) SetActiveDays(activeDays + 1);
    SetOpenGameTime(now);
}

void TimeMgr::Tick() {
    // The frame's game time, the clock the boosts count down on too: while a screen stops the
    // game (time scale 0) neither the play time nor a boost runs.
    const float dt = engine::Time::deltaTime();
    timer += dt;
    if (timer > 1.0f) {
        timer = 0;
        SetGameTotalTime(gameTotalTime + 1);
        Send::SendMsg(SendType::GameTotalTimeChange);
    }
    uploadTimer += dt;
    if (uploadTimer > 30.0f) {
        uploadTimer = 0;
        SetLastUploadTime(Clock::Now());
    }
}

void TimeMgr::SetOpenGameTime(DateTime v) {
    openGameTime = v;
    LocalDataBuffer::SetString(OpenGameTimeKey, DateToText(v));
}

void TimeMgr::SetLeaveGameTime(DateTime v) {
    leaveGameTime = v;
    LocalDataBuffer::SetString(LeaveGameTimeKey, DateToText(v));
}

void TimeMgr::SetFirstLoginTime(DateTime v) {
    firstLoginTime = v;
    LocalDataBuffer::SetString(FirstLoginTimeKey, DateToText(v));
}

void TimeMgr::SetGameTimePerDaySaveTime(DateTime v) {
    gameTimePerDaySaveTime = v;
    LocalDataBuffer::SetString(GameTimePerDaySaveTimeKey, DateToText(v));
}

void TimeMgr::SetLastUploadTime(DateTime v) {
    lastUploadTime = v;
    // Written every 30 s while the game plays: the text is built on the stack.
    char text[32];
    LocalSave::SetString(LastUploadTimeKey, std::string_view(text, v.WriteIso(text, sizeof text)));
}

void TimeMgr::SetActiveDays(int v) {
    activeDays = v;
    LocalDataBuffer::SetInt(ActiveTimeKey, v);
    Send::SendMsg(SendType::ActiveDaysChange);
}

void TimeMgr::SetGameTotalTime(double v) {
    gameTotalTime = v;
    LocalDataBuffer::SetDouble(GameTimeKey, v);
}

void TimeMgr::SetGameTotalTimeExAd(double v) {
    gameTotalTimeExAd = v;
    LocalDataBuffer::SetDouble(GameTimeExAdKey, v);
}

void TimeMgr::SetGameTimePerDay(int v) {
    gameTimePerDay = v;
    LocalDataBuffer::SetInt(GameTimePerDayKey, v);
}

double TimeMgr::GetActiveTime() const {
    return (Clock::Now() - openGameTime).TotalSeconds();
}

std::int64_t TimeMgr::GetTimeStamp(bool bflag) {
    std::int64_t ticks = Clock::UtcNow().ticks - UnixEpoch().ticks;
    return RoundedDiv(ticks, bflag ? TimeSpan::TicksPerSecond : kTicksPerMs);
}

double TimeMgr::GetTimeStamp() {
    return (Clock::UtcNow() - UnixEpoch()).TotalSeconds();
}

DateTime TimeMgr::GetDateTime(std::int64_t timeStamp) {
    const DateTime epoch = LocalEpoch();
    // Keep the sum inside the calendar (and the multiplication inside 64 bits).
    const std::int64_t lo = (MinDate().ticks - epoch.ticks) / TimeSpan::TicksPerSecond;
    const std::int64_t hi = (MaxDate().ticks - epoch.ticks) / TimeSpan::TicksPerSecond;
    if (timeStamp < lo || timeStamp > hi) {
        engine::Log::Error("TimeMgr: time stamp " + std::to_string(timeStamp) +
                           " is outside the calendar");
        return epoch;
    }
    return DateTime{epoch.ticks + timeStamp * TimeSpan::TicksPerSecond, DateTimeKind::Local};
}

DateTime TimeMgr::GetDateTime(std::string_view timeStamp) {
    std::string_view digits = timeStamp;
    bool negative = false;
    if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        negative = digits[0] == '-';
        digits.remove_prefix(1);
    }
    // Twelve digits already pass the end of the calendar; more could overflow.
    bool ok = !digits.empty() && digits.size() <= 12;
    std::int64_t seconds = 0;
    for (char c : ok ? digits : std::string_view()) {
        if (c < '0' || c > '9') {
            ok = false;
            break;
        }
        seconds = seconds * 10 + (c - '0');
    }
    if (!ok) {
        engine::Log::Error("TimeMgr: time stamp \"" + std::string(timeStamp) +
                           "\" is not a whole number of seconds");
        return LocalEpoch();
    }
    return GetDateTime(negative ? -seconds : seconds);
}

std::int64_t TimeMgr::GetDateTimeStamp(bool bflag) {
    std::int64_t days = Clock::Now().DayNumber() - UnixEpoch().DayNumber();
    return days * 86'400 * (bflag ? 1 : 1000);
}

}  // namespace game

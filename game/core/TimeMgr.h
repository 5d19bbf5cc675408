#pragma once
// The wall-clock bookkeeping of the game: when it was last opened and last left (the time away
// that offline income pays for), the first start, the number of distinct days it was opened and
// the seconds played. Dates are saved as local time in one culture-free form
// ("yyyy-MM-dd HH:mm:ss"); a saved date that cannot be read counts as never saved.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"
#include "game/core/MsgArgs.h"
#include "game/core/SingletonMonoBehavior.h"

namespace game {

class TimeMgr : public SingletonMonoBehavior<TimeMgr> {
public:
    static constexpr const char* OpenGameTimeKey = "OpenGameTimeKey";
    static constexpr const char* LeaveGameTimeKey = "LeaveGameTimeKey";
    static constexpr const char* FirstLoginTimeKey = "FirstLoginTimeKey";
    static constexpr const char* ActiveTimeKey = "ActiveTimeKey";
    static constexpr const char* GameTimeKey = "GameTimeKey";
    static constexpr const char* GameTimeExAdKey = "GameTimeExAdKey";
    static constexpr const char* GameTimePerDayKey = "GameTimePerDayKey";
    static constexpr const char* GameTimePerDaySaveTimeKey = "GameTimePerDaySaveTimeKey";
    static constexpr const char* LastUploadTimeKey = "LastUploadTimeKey";

    // The leave time of a game that was never left: the latest date there is.
    static engine::DateTime MaxDate();

    void Init();
    // Once per frame: counts whole seconds of play and stamps the upload time every 30 s.
    void Tick();

    void InitData();
    void InitMsg();
    void ClearMsg();
    void Clear() { ClearMsg(); }

    void OnOpenGame(const MsgArgs& objs);
    void OnLeaveGame(const MsgArgs& objs);
    // Counts a new active day when today is later than the last open, then stamps the open.
    void RefreshOpenGameTime();

    // Each setter keeps the value and writes its key.
    engine::DateTime OpenGameTime() const { return openGameTime; }
    void SetOpenGameTime(engine::DateTime v);
    engine::DateTime LeaveGameTime() const { return leaveGameTime; }
    void SetLeaveGameTime(engine::DateTime v);
    engine::DateTime FirstLoginTime() const { return firstLoginTime; }
    void SetFirstLoginTime(engine::DateTime v);
    engine::DateTime GameTimePerDaySaveTime() const { return gameTimePerDaySaveTime; }
    void SetGameTimePerDaySaveTime(engine::DateTime v);
    // Written straight to the preference store, not through the cache.
    engine::DateTime LastUploadTime() const { return lastUploadTime; }
    void SetLastUploadTime(engine::DateTime v);
    int ActiveDays() const { return activeDays; }
    // Also sends ActiveDaysChange.
    void SetActiveDays(int v);
    double GameTotalTime() const { return gameTotalTime; }
    void SetGameTotalTime(double v);
    double GameTotalTimeExAd() const { return gameTotalTimeExAd; }
    void SetGameTotalTimeExAd(double v);
    int GameTimePerDay() const { return gameTimePerDay; }
    void SetGameTimePerDay(int v);

    // From the last leave to the last open: the time away once OpenGame has been handled;
    // negative when the game was never left (or the phone's clock went back).
    engine::TimeSpan AwayTime() const { return openGameTime - leaveGameTime; }

    // Seconds from the last open to now.
    double GetActiveTime() const;
    // Unix time now, in whole seconds (bflag) or milliseconds, rounded to the nearest.
    static std::int64_t GetTimeStamp(bool bflag);
    // Unix time now in seconds, with the fraction.
    static double GetTimeStamp();
    // Local date and time of a Unix time in seconds. A time outside the calendar is logged and
    // gives the epoch.
    static engine::DateTime GetDateTime(std::int64_t timeStamp);
    // The same for whole seconds given as text; text that is not a whole number is logged and
    // gives the epoch.
    static engine::DateTime GetDateTime(std::string_view timeStamp);
    // Today's local midnight counted from 1970-01-01, in milliseconds (seconds if bflag).
    static std::int64_t GetDateTimeStamp(bool bflag = false);

    // Writes and reads the saved date form.
    static std::string DateToText(engine::DateTime t);
    static bool TryReadDate(std::string_view key, engine::DateTime& out);

private:
    engine::DateTime openGameTime;
    engine::DateTime leaveGameTime;
    engine::DateTime firstLoginTime;
    engine::DateTime gameTimePerDaySaveTime;
    int activeDays = 1;
    double gameTotalTime = 0;
    double gameTotalTimeExAd = 0;
    float timer = 0;
    int gameTimePerDay = 0;
    engine::DateTime lastUploadTime;
    float uploadTimer = 0;
};

}  // namespace game

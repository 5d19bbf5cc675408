#pragma once
// A calendar instant in 100 ns ticks since 0001-01-01 00:00, and a span between two of them.
// Wall-clock values come from Clock; game time never does.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct TimeSpan {
    std::int64_t ticks = 0;

    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerDay = 86'400 * TicksPerSecond;

    static constexpr TimeSpan FromSeconds(double s) {
        return {static_cast<std::int64_t>(s * static_cast<double>(TicksPerSecond))};
    }
    static constexpr TimeSpan FromDays(double d) { return FromSeconds(d * 86400.0); }
    constexpr double TotalSeconds() const {
        return static_cast<double>(ticks) / static_cast<double>(TicksPerSecond);
    }
    constexpr double TotalMinutes() const { return TotalSeconds() / 60.0; }
    constexpr double TotalHours() const { return TotalSeconds() / 3600.0; }
    constexpr double TotalDays() const { return TotalSeconds() / 86400.0; }
    constexpr std::int64_t Days() const { return ticks / TicksPerDay; }
    constexpr auto operator<=>(const TimeSpan&) const = default;
};

enum class DateTimeKind { Unspecified, Utc, Local };

struct DateTime {
    std::int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    // Fails (returns false) for fields outside the calendar.
    static bool FromFields(int year, int month, int day, int hour, int minute, int second,
                           DateTime& out, DateTimeKind kind = DateTimeKind::Unspecified);
    static DateTime FromUnixSeconds(std::int64_t seconds, DateTimeKind kind = DateTimeKind::Utc);
    std::int64_t ToUnixSeconds() const;

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    // Midnight of the same day.
    DateTime Date() const;
    // Days since 0001-01-01.
    std::int64_t DayNumber() const { return ticks / TimeSpan::TicksPerDay; }

    // "yyyy-MM-dd HH:mm:ss", the one culture-free form the game writes.
    std::string ToIsoString() const;
    // The same text into a caller's buffer, for the saves that run while the game plays and must
    // not allocate. Returns its length; 32 bytes hold any date.
    std::size_t WriteIso(char* out, std::size_t size) const;
    // Reads exactly what ToIsoString writes; anything else fails.
    static bool TryParseIso(const std::string& text, DateTime& out,
                            DateTimeKind kind = DateTimeKind::Local);

    DateTime operator+(TimeSpan s) const { return {ticks + s.ticks, kind}; }
    DateTime operator-(TimeSpan s) const { return {ticks - s.ticks, kind}; }
    TimeSpan operator-(DateTime o) const { return {ticks - o.ticks}; }
    bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

}  // namespace engine

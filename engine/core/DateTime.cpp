/*
 * Converts between tick counts and calendar fields, Unix seconds and ISO text. Both directions go
 * through a day number: DaysFromCivil and CivilFromDays count from 1970, and kUnixEpochDays shifts
 * that to the year 1 origin of the ticks. Parsing checks only the shape of the text and leaves the
 * calendar check to FromFields, while writing reads the fields back from the ticks. The kind is
 * carried along and never changes the arithmetic.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

namespace engine {
namespace {

// Equals kUnixEpochDays * 86400 * TicksPerSecond; the two constants must agree.
constexpr std::int64_t kUnixEpochTicks = 621'355'968'000'000'000;

// Days between 0001-01-01 and 1970-01-01.
constexpr std::int64_t kUnixEpochDays = 719'162;

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the very end.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: 1 March gives 0, 1 January gives (153 * 10 + 2) / 5 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era is 400 years, or 146097 days, and 719468 is the day number of 1970-01-01 counted from
    // 0000-03-01. For that date era is 4, yoe 369 and doe 135080, so 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On the last day of an era, doe 146096, this
    // is (146096 - 100 + 4 - 1) / 365 = 399, where a plain division would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Undoes the March-based year: January and February go back to the following calendar year.
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

}  // namespace

bool DateTime::FromFields(int year, int month, int day, int hour, int minute, int second,
                          DateTime& out, DateTimeKind kind) {
    // The month is tested before the day because DaysInMonth indexes its table with it. On failure
    // `out` is left untouched.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59)
        return false;
    std::int64_t days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) +
        kUnixEpochDays;
    std::int64_t secs = days * 86400 + hour * 3600 + minute * 60 + second;
    out = {secs * TimeSpan::TicksPerSecond, kind};
    return true;
}

DateTime DateTime::FromUnixSeconds(std::int64_t seconds, DateTimeKind kind) {
    return {kUnixEpochTicks + seconds * TimeSpan::TicksPerSecond, kind};
}

std::int64_t DateTime::ToUnixSeconds() const {
    std::int64_t t = ticks - kUnixEpochTicks;
    // Rounds down before 1970 as well: one tick before the epoch gives -1, where plain division
    // would give 0.
    return t >= 0 ? t / TimeSpan::TicksPerSecond
                  : -((-t + TimeSpan::TicksPerSecond - 1) / TimeSpan::TicksPerSecond);
}

int DateTime::Year() const {
    int y, m, d;
    CivilFromDays(DayNumber() - kUnixEpochDays, y, m, d);
    return y;
}
int DateTime::Month() const {
    int y, m, d;
    CivilFromDays(DayNumber() - kUnixEpochDays, y, m, d);
    return m;
}
int DateTime::Day() const {
    int y, m, d;
    CivilFromDays(DayNumber() - kUnixEpochDays, y, m, d);
    return d;
}
int DateTime::Hour() const {
    return static_cast<int>((ticks % TimeSpan::TicksPerDay) / (3600 * TimeSpan::TicksPerSecond));
}
int DateTime::Minute() const {
    return static_cast<int>((ticks / (60 * TimeSpan::TicksPerSecond)) % 60);
}
int DateTime::Second() const {
    return static_cast<int>((ticks / TimeSpan::TicksPerSecond) % 60);
}

DateTime DateTime::Date() const {
    return {DayNumber() * TimeSpan::TicksPerDay, kind};
}

std::size_t DateTime::WriteIso(char* out, std::size_t size) const {
    int y, m, d;
    CivilFromDays(DayNumber() - kUnixEpochDays, y, m, d);
    int n = std::snprintf(out, size, "%04d-%02d-%02d %02d:%02d:%02d", y, m, d, Hour(), Minute(),
                          Second());
    // snprintf returns the length the full text needs, so a short buffer reports size - 1, the
    // characters it really holds before the terminator.
    if (n < 0 || size == 0) return 0;
    return static_cast<std::size_t>(n) < size ? static_cast<std::size_t>(n) : size - 1;
}

std::string DateTime::ToIsoString() const {
    char buf[64];
    return std::string(buf, WriteIso(buf, sizeof buf));
}

bool DateTime::TryParseIso(const std::string& text, DateTime& out, DateTimeKind kind) {
    // The length test comes first, so the fixed positions read here and in num stay inside the
    // text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' ||
        text[13] != ':' || text[16] != ':')
        return false;
    auto num = [&](size_t pos, size_t len, int& v) {
        v = 0;
        for (size_t i = pos; i < pos + len; ++i) {
            if (text[i] < '0' || text[i] > '9') return false;
            v = v * 10 + (text[i] - '0');
        }
        return true;
    };
    int y, mo, d, h, mi, s;
    if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d) || !num(11, 2, h) || !num(14, 2, mi) ||
        !num(17, 2, s))
        return false;
    // Digits alone don't make a date: "2023-02-30 00:00:00" gets this far and is refused here.
    return FromFields(y, mo, d, h, mi, s, out, kind);
}

}  // namespace engine

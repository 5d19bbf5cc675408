#include "game/core/ToolMgr.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/UtilityText.h"
#include "game/refdata/RefUnits.h"

namespace game {

namespace {
constexpr double kMaxFinite = std::numeric_limits<double>::max();
}  // namespace

std::string ToolMgr::GetCoinString(const std::string& prefix, double coin,
                                   const std::string& suffix, int point) {
    // One builder for every call: this runs ten times a second while income flows.
    static std::string builder = [] {
        std::string b;
        b.reserve(64);
        return b;
    }();
    builder.clear();
    // A coin amount that is no number shows as nothing; an endless one as the largest there is,
    // which the division below brings down like any other.
    if (std::isnan(coin)) coin = 0;
    if (std::isinf(coin)) coin = coin > 0 ? kMaxFinite : -kMaxFinite;
    int k = 0;
    const char* unit = "";
    if (coin >= 1000) {
        while (coin >= 1000) {
            coin /= 1000;
            ++k;
        }
        const auto& units = RefUnits::cacheMap();
        if (k < units.Count())
            if (const RefUnits* row = units.Find(k - 1)) unit = row->Part.c_str();
    }
    int decimals = point > 0 ? point : (k == 0 ? 0 : 1);
    if (!prefix.empty()) builder += prefix;
    char numberFormat[4] = {'F', static_cast<char>('0' + (decimals > 9 ? 9 : decimals)), 0, 0};
    Utility::Text::AppendValue(builder, coin, numberFormat);
    builder += unit;
    if (!suffix.empty()) builder += suffix;
    return builder;
}

std::string ToolMgr::FormatTimeTwo(double time) {
    if (!(time > 0)) time = 0;  // negative and NaN count as nothing left
    // The longest span the clock holds; more (or an endless time) shows as that.
    constexpr double kMaxSeconds = 922'337'203'685.0;
    if (time > kMaxSeconds) time = kMaxSeconds;
    return FormatTwo(engine::TimeSpan::FromSeconds(time));
}

std::string ToolMgr::FormatTwo(engine::TimeSpan span) {
    std::int64_t total = span.ticks / engine::TimeSpan::TicksPerSecond;
    int hours = static_cast<int>((total / 3600) % 24);  // whole days are not shown
    int minutes = static_cast<int>((total / 60) % 60);
    int seconds = static_cast<int>(total % 60);
    char buf[16];
    if (hours == 0)
        std::snprintf(buf, sizeof buf, "%02d:%02d", minutes, seconds);
    else
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", hours, minutes, seconds);
    return buf;
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Reads `count` bytes written as hex pairs; false when a character is not a hex digit.
bool HexBytes(const std::string& s, int count, float* out) {
    if (static_cast<int>(s.size()) < count * 2) return false;
    for (int i = 0; i < count; ++i) {
        int hi = HexDigit(s[2 * i]), lo = HexDigit(s[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        out[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return true;
}

}  // namespace

engine::Color ToolMgr::HexToColor(const std::string& hex) {
    float c[4];
    if (!HexBytes(hex, 4, c)) {
        engine::Log::Error("HexToColor: '" + hex + "' is not eight hexadecimal digits");
        return engine::Color::white();
    }
    return {c[0], c[1], c[2], c[3]};
}

engine::Color ToolMgr::HtmlToColor(const std::string& str) {
    float c[4] = {1, 1, 1, 1};
    bool ok = (str.size() == 6 && HexBytes(str, 3, c)) || (str.size() == 8 && HexBytes(str, 4, c));
    if (!ok) {
        engine::Log::Error("HtmlToColor: '#" + str + "' is not an HTML colour");
        return engine::Color::white();
    }
    return {c[0], c[1], c[2], c[3]};
}

engine::Vector3 ToolMgr::BezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1,
                                     engine::Vector3 p2, engine::Vector3 p3) const {
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

}  // namespace game

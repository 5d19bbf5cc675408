#pragma once
// The toolbox: coin amounts with magnitude units, clock texts of durations, colours from hex
// texts, a few numeric helpers and a shuffle.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "engine/core/Vector3.h"
#include "game/core/Singleton.h"

namespace game {

class ToolMgr : public Singleton<ToolMgr> {
public:
    void Init() {}
    void Clear() {}

    static std::string GetCoinString(double coin) { return GetCoinString("", coin, "", 0); }
    static std::string GetCoinString(double coin, int point) {
        return GetCoinString("", coin, "", point);
    }
    static std::string GetCoinString(const std::string& prefix, double coin,
                                     const std::string& suffix, int point);

    static std::string FormatTimeTwo(float time) {
        return FormatTimeTwo(static_cast<double>(time));
    }
    static std::string FormatTimeTwo(double time);

    // Eight hexadecimal digits RRGGBBAA; a shorter or non-hex text gives white, logged.
    static engine::Color HexToColor(const std::string& hex);
    // An HTML colour without its "#": RRGGBB or RRGGBBAA; anything else gives white, logged.
    static engine::Color HtmlToColor(const std::string& str);

    static double Lerp(double a, double b, double t) {
        return t <= 0 ? a : (t >= 1 ? b : a + (b - a) * t);
    }
    static double Abs(double v) { return v < 0 ? -v : v; }
    static double Pow(double d, int p) { return p <= 0 ? 1.0 : Pow(d, p - 1) * d; }
    engine::Vector3 BezierPoint(float t, engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 p2,
                                engine::Vector3 p3) const;

    // Shuffles in place: each index swaps with a drawn one, redrawn once from one side of the
    // list when the first draw hit the index itself.
    template <class V>
    static void RandomSort(std::vector<V>& list) {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            int j = engine::Random::Range(0, count);
            if (j == i)
                j = i > count / 2 ? engine::Random::Range(0, i) : engine::Random::Range(i, count);
            std::swap(list[i], list[j]);
        }
    }

private:
    static std::string FormatTwo(engine::TimeSpan span);
};

}  // namespace game

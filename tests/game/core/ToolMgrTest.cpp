// Coin texts with units, clock texts of durations, colours and the numeric helpers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/core/ToolMgr.h"
#include "game/refdata/RefUnits.h"
#include "tests/support/RuntimeFixture.h"

using namespace game;

namespace {

class ToolMgrTest : public testing_support::RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        // Three units: K, M, B. Magnitudes up to 1000^2 get one.
        const char* parts[] = {"K", "M", "B"};
        // The ids start at 0, so K, the unit for thousands, is row 0. The map takes ownership of
        // each row.
        for (int i = 0; i < 3; ++i) {
            auto u = std::make_unique<RefUnits>();
            u->UnitsID = i;
            u->Part = parts[i];
            RefUnits::cacheMap().Set(i, std::move(u));
        }
    }
};

TEST_F(ToolMgrTest, CoinTextsCarryTheirUnit) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // The unit is chosen before rounding, so 999999 becomes 999.999 and prints as 1000.0K, not
    // 1.0M. The decimals argument shapes numbers without a unit (12.3456 with 2 gives 12.35); with
    // a unit, 1500 keeps one decimal even when 0 is passed. Infinity gives the same text as the
    // largest double, about 1.797e308, divided down to 179.8. Negative infinity is not divided, so
    // only the start of its long text is compared.
    const Case cases[] = {
        {ToolMgr::GetCoinString(950), "950"},
        {ToolMgr::GetCoinString(999), "999"},
        {ToolMgr::GetCoinString(1000), "1.0K"},
        {ToolMgr::GetCoinString(1500), "1.5K"},
        {ToolMgr::GetCoinString(999999), "1000.0K"},
        {ToolMgr::GetCoinString(2345678), "2.3M"},
        {ToolMgr::GetCoinString("+", 12.3456, "", 2), "+12.35"},
        {ToolMgr::GetCoinString("", 1500, "/s", 0), "1.5K/s"},
        // Past the last unit row that counts, the divided number shows without a unit.
        {ToolMgr::GetCoinString(5e9), "5.0"},
        {ToolMgr::GetCoinString(0), "0"},
        // What no balance should ever hold still gives a text, and at once.
        {ToolMgr::GetCoinString(std::nan("")), "0"},
        {ToolMgr::GetCoinString(std::numeric_limits<double>::infinity()), "179.8"},
        {ToolMgr::GetCoinString(std::numeric_limits<double>::max()), "179.8"},
        {ToolMgr::GetCoinString(-std::numeric_limits<double>::infinity()).substr(0, 5), "-1797"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST_F(ToolMgrTest, DurationsAsClockTexts) {
    // Hours appear only from 3600 seconds on: 3599 is still 59:59, while 3725 is 1 hour, 2 minutes
    // and 5 seconds. Negative durations read as zero.
    EXPECT_EQ(ToolMgr::FormatTimeTwo(0.0f), "00:00");
    EXPECT_EQ(ToolMgr::FormatTimeTwo(-5.0f), "00:00");
    EXPECT_EQ(ToolMgr::FormatTimeTwo(90.0), "01:30");
    EXPECT_EQ(ToolMgr::FormatTimeTwo(3599.0), "59:59");
    EXPECT_EQ(ToolMgr::FormatTimeTwo(3600.0), "01:00:00");
    EXPECT_EQ(ToolMgr::FormatTimeTwo(3725.0), "01:02:05");
    EXPECT_EQ(ToolMgr::FormatTimeTwo(90000.0), "01:00:00") << "whole days are dropped";
    // Past the longest span the clock holds, the text is that span's, never a negative one.
    EXPECT_EQ(ToolMgr::FormatTimeTwo(9.2e11), "03:33:20");
    for (double huge : {9.23e11, 1e19, 1e300, std::numeric_limits<double>::infinity()})
        EXPECT_EQ(ToolMgr::FormatTimeTwo(huge), "02:48:04") << huge;
    EXPECT_EQ(ToolMgr::FormatTimeTwo(std::nan("")), "00:00");
}

TEST_F(ToolMgrTest, ColoursAndNumbers) {
    // Pairs of digits in the order red, green, blue, alpha. HtmlToColor below gets only six digits
    // and fills in full alpha.
    engine::Color c = ToolMgr::HexToColor("AB9FB7FF");
    EXPECT_FLOAT_EQ(c.r, 0xAB / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    engine::Color g = ToolMgr::HtmlToColor("5EE95B");
    EXPECT_FLOAT_EQ(g.g, 0xE9 / 255.0f);
    EXPECT_FLOAT_EQ(g.a, 1.0f);
    engine::LogCapture log;
    // One text is too short and the other is not hexadecimal. Both give white and log one entry
    // each.
    EXPECT_EQ(ToolMgr::HexToColor("12"), engine::Color::white());
    EXPECT_EQ(ToolMgr::HtmlToColor("zzzzzz"), engine::Color::white());
    EXPECT_EQ(log.entries().size(), 2u);

    // The fraction is held to 0..1: without that, 1.5 would give 5 and -1 would give 0.
    EXPECT_EQ(ToolMgr::Lerp(2, 4, 1.5), 4);
    EXPECT_EQ(ToolMgr::Lerp(2, 4, -1), 2);
    EXPECT_EQ(ToolMgr::Lerp(2, 4, 0.5), 3);
    EXPECT_EQ(ToolMgr::Pow(1.5, 0), 1);
    EXPECT_EQ(ToolMgr::Pow(10, 3), 1000);
    // At 0.5 the four points weigh 1/8, 3/8, 3/8 and 1/8, so x is 3/8 + 1/8 = 0.5 and y is 3/8 +
    // 3/8 = 0.75.
    engine::Vector3 mid =
        ToolMgr::Instance()->BezierPoint(0.5f, {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0});
    EXPECT_FLOAT_EQ(mid.x, 0.5f);
    EXPECT_FLOAT_EQ(mid.y, 0.75f);
}

TEST_F(ToolMgrTest, ShufflesKeepEveryElement) {
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    // Shuffles in place. Only the elements are compared, not whether the order changed, since a
    // shuffle may give back the order it was given.
    ToolMgr::RandomSort(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> one{9};
    ToolMgr::RandomSort(one);
    EXPECT_EQ(one, std::vector<int>{9});
}

}  // namespace

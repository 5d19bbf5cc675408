// Composite formatting of keys and texts: placeholders, alignment, numeric formats, and what a
// bad format does.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/TuskitException.h"
#include "game/core/UtilityText.h"

using game::TuskitException;
using game::Utility::Text;

namespace {

// Checks composite formatting and number parsing by comparing finished strings. Good formats are
// compared with a table of expected texts, and general formatting is taken through text and back.
// Bad input splits two ways: a null format throws, while a malformed one comes back unchanged with
// a log entry. Tests that look at the log open a LogCapture before the call they judge.
TEST(UtilityText, PlaceholdersAndNumericFormats) {
    struct Case {
        std::string got;
        const char* expected;
    };
    // Numeric rows sit on edges: 2.5 and 0.25 are exact halves in binary, so they show the
    // rounding rule itself, and -0.001 loses its sign once it rounds to zero. Plain doubles switch
    // to an exponent at 1e15, while fifteen digits are still written out. The padding of 等级 to 4
    // adds two spaces, so width counts characters, not UTF-8 bytes.
    const Case cases[] = {
        {Text::Format("CorpseData_Item{0}", 3), "CorpseData_Item3"},
        {Text::Format("LayerLife_Building_{0}_LayerIndex_{1}", 2, 5),
         "LayerLife_Building_2_LayerIndex_5"},
        {Text::Format("RewardTimeKey_type{0}", "DoubleCoin"), "RewardTimeKey_typeDoubleCoin"},
        {Text::Format("{2}{1}{0}", "a", "b", "c"), "cba"},
        {Text::Format("{0:F0}", 2.5), "3"},
        {Text::Format("{0:F1}", 2.345678), "2.3"},
        {Text::Format("{0:F1}", 0.25), "0.3"},  // a half rounds away from zero
        {Text::Format("{0:F2}", 12.3456), "12.35"},
        {Text::Format("{0:F1}", 999.95), "1000.0"},
        {Text::Format("{0:F2}", -0.001), "0.00"},
        {Text::Format("{0:F2}", 7), "7.00"},
        {Text::Format("概率 +{0:p0}", 0.25f), "概率 +25%"},
        {Text::Format("{0:P1}", 0.1234), "12.3%"},
        {Text::Format("{0:N0}", 1234567.0), "1,234,567"},
        {Text::Format("{0:D3}", 7), "007"},
        {Text::Format("{0}", 0.1), "0.1"},
        {Text::Format("{0}", 1.0 / 3.0), "0.333333333333333"},
        {Text::Format("{0}", 1e15), "1E+15"},
        {Text::Format("{0}", 123456789012345.0), "123456789012345"},
        {Text::Format("{0}", 0.0001), "0.0001"},
        {Text::Format("{0}", 0.00001), "1E-05"},
        {Text::Format("{0}", 2.5f), "2.5"},
        {Text::Format("{0}", true), "True"},
        {Text::Format("[{0,5}]", 42), "[   42]"},
        {Text::Format("[{0,-5}]", 42), "[42   ]"},
        {Text::Format("[{0,4}]", "等级"), "[  等级]"},
        {Text::Format("{{{0}}}", 1), "{1}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(UtilityText, GeneralFormatRoundTripsFifteenDigits) {
    const double values[] = {0,     1,       -2.5,          3.14159265358979,
                             1e300, -1e-300, 123456.789e10, 0.1 + 0.2};
    for (double v : values) {
        std::string s = Text::FormatGeneral(v, 15);
        double back = 0;
        ASSERT_TRUE(Text::TryParseDouble(s, back)) << s;
        // Texts are compared rather than bits: 0.1 + 0.2 prints as 0.3 and parses to a slightly
        // different double, yet prints the same again.
        EXPECT_EQ(Text::FormatGeneral(back, 15), s);
        // The tolerance is relative, so for 0 it is 0 and the value must come back exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14);
    }
    EXPECT_EQ(Text::FormatGeneral(0.12345678901234567, 15), "0.123456789012346");
    double out = 0;
    // The whole string has to be a number: a leading space or a trailing letter is enough to
    // refuse it.
    for (const char* bad : {"", "1,5", "abc", "1.5x", " 1"})
        EXPECT_FALSE(Text::TryParseDouble(bad, out)) << bad;
}

TEST(UtilityText, MissingFormatThrowsAndMalformedOnesComeBackLogged) {
    EXPECT_THROW(
        {
            try {
                Text::Format(static_cast<const char*>(nullptr), 1);
            } catch (const TuskitException& e) {
                EXPECT_STREQ(e.what(), "Format is invalid");
                // Thrown again so that EXPECT_THROW sees it; the inner catch is there only to
                // check the message.
                throw;
            }
        },
        TuskitException);
    // "{1}" is well formed but asks for a second argument, and only one is passed.
    for (const char* bad : {"{0", "{1}", "}", "{x}", "{0,}"}) {
        engine::LogCapture log;
        EXPECT_EQ(Text::Format(bad, 5), bad);
        EXPECT_EQ(log.entries().size(), 1u) << bad;
    }
}

TEST(UtilityText, AnAlignmentPastALineIsClampedWithAWarning) {
    // The second width does not fit even in 64 bits, so reading it must survive overflow; the
    // third is just one past the limit.
    for (const char* wide : {"{0,2000000000}", "{0,-99999999999999999999}", "{0,1025}"}) {
        engine::LogCapture log;
        const std::string text = Text::Format(wide, 7);
        EXPECT_EQ(text.size(), 1024u) << wide;
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "pads wider than 1024")) << wide;
    }
    // The limit itself is allowed: 1023 spaces and the digit, with nothing logged.
    engine::LogCapture log;
    EXPECT_EQ(Text::Format("{0,1024}", 7).size(), 1024u);
    EXPECT_TRUE(log.entries().empty());
}

}  // namespace

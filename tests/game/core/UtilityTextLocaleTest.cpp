// Numbers come out the same whatever language the C library was switched to: saves and keys
// are read back on phones set to any language.
#include <gtest/gtest.h>

#include "game/core/UtilityText.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/RuntimeFixture.h"

using game::Utility::Text;

namespace {

class UtilityTextLocale : public testing_support::RuntimeFixture {};

TEST_F(UtilityTextLocale, NumbersIgnoreADecimalCommaLocale) {
    testing_support::CommaLocale comma(tempDir / "locale");
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    EXPECT_EQ(Text::Format("{0:F2}", 1234.5), "1234.50");
    EXPECT_EQ(Text::Format("{0:N2}", 1234567.891), "1,234,567.89");
    EXPECT_EQ(Text::Format("{0:P1}", 0.1234), "12.3%");
    EXPECT_EQ(Text::Format("{0}", 0.1), "0.1");
    EXPECT_EQ(Text::FormatGeneral(1e20 / 3.0, 15), "3.33333333333333E+19");
    double v = 0;
    EXPECT_TRUE(Text::TryParseDouble("1234.5678", v));
    EXPECT_EQ(v, 1234.5678);
}

}  // namespace

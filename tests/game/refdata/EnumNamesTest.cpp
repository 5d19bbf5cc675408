/*
 * Checks that enumeration values and their texts convert both ways. The round trip walks each
 * enumeration's own list of values, so a value added to that list is covered without a new test,
 * while the second test pins the borders of parsing: letter case, signs, undeclared numbers and
 * unknown names.
 */
#include "game/refdata/EnumNames.h"

#include <gtest/gtest.h>

#include "game/refdata/EnumCorpseType.h"
#include "game/refdata/EnumUpgradeItem.h"
#include "game/refdata/EnumUpgradeType.h"
#include "game/refdata/RewardType.h"
#include "game/refdata/TaskAddWay.h"
#include "game/refdata/TaskTarget.h"

namespace game {
namespace {

template <class E>
void ExpectRoundTrip() {
    for (const auto& [value, name] : EnumNames<E>::values) {
        EXPECT_EQ(ParseEnum<E>(name), value) << name;
        // Two names listed for one value would fail here, since the value can give back only one
        // of them.
        EXPECT_EQ(EnumName(value), name);
        EXPECT_EQ(ParseEnum<E>(std::to_string(static_cast<int>(value))), value) << name;
    }
}

TEST(EnumNames, EveryValueParsesByItsNameAndNumber) {
    ExpectRoundTrip<EnumCorpseType>();
    ExpectRoundTrip<EnumUpgradeItem>();
    ExpectRoundTrip<EnumUpgradeType>();
    ExpectRoundTrip<TaskTarget>();
    ExpectRoundTrip<TaskAddWay>();
    ExpectRoundTrip<RewardType>();
}

TEST(EnumNames, NumbersAndLetterCase) {
    EXPECT_EQ(ParseEnum<EnumUpgradeItem>("zombielife"), EnumUpgradeItem::ZombieLife);
    EXPECT_EQ(ParseEnum<EnumUpgradeItem>("LOWERUNLOCKCOST"), EnumUpgradeItem::LowerUnlockCost);
    // A leading plus sign is accepted, but a number must still belong to a declared value, as 6
    // and -1 show below.
    EXPECT_EQ(ParseEnum<RewardType>("+5"), RewardType::DoubleSpeed);
    EXPECT_FALSE(ParseEnum<RewardType>("6").has_value());
    EXPECT_FALSE(ParseEnum<RewardType>("-1").has_value());
    EXPECT_FALSE(ParseEnum<TaskAddWay>("0").has_value());
    EXPECT_FALSE(ParseEnum<RewardType>("Double Get").has_value());
    EXPECT_FALSE(ParseEnum<RewardType>("").has_value());
    // A cast can produce a value with no name; it yields an empty text, not the number.
    EXPECT_EQ(EnumName(static_cast<RewardType>(42)), "");
    EXPECT_EQ(EnumTypeName<TaskTarget>(), "TaskTarget");
}

}  // namespace
}  // namespace game

// The saved-value cache: reads and writes stay in memory until SaveAll, and what SaveAll writes
// is the save format the next run reads back from the file.
#include "game/persistence/LocalDataBuffer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/persistence/LocalSave.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/SaveFixture.h"

using engine::PlayerPrefs;
using game::LocalDataBuffer;
using game::LocalSave;

namespace {

class LocalDataBufferTest : public testing_support::SaveFixture {
protected:
    // Saves the cache and commits the store, as the end of a frame would.
    static void SaveToFile() {
        // The order matters: SaveAll fills the store from the cache, and only then can the commit
        // carry those values to the file.
        LocalDataBuffer::SaveAll();
        PlayerPrefs::Save();
    }
};

TEST_F(LocalDataBufferTest, WritesStayInTheCacheUntilSaved) {
    LocalDataBuffer::SetInt("k", 3);
    SaveToFile();
    Restart();

    // The restart emptied the cache while the file kept the 3, so from here the cache and the
    // store can be told apart by their values.
    LocalDataBuffer::SetInt("k", 5);
    EXPECT_EQ(LocalDataBuffer::GetInt("k", 0), 5);
    EXPECT_TRUE(LocalDataBuffer::HasKey("k"));
    // A crash now would leave the previous value: neither the store nor its file has the 5.
    EXPECT_EQ(PlayerPrefs::GetInt("k", 0), 3);
    EXPECT_EQ(FileValue("k"), "int:3");

    SaveToFile();
    EXPECT_EQ(FileValue("k"), "int:5");
}

TEST_F(LocalDataBufferTest, EachKindIsWrittenInTheSaveFormat) {
    LocalDataBuffer::SetInt("i", -42);
    LocalDataBuffer::SetBool("yes", true);
    LocalDataBuffer::SetBool("no", false);
    LocalDataBuffer::SetFloat("f", 2.5f);
    LocalDataBuffer::SetString("s", "zombie horde");
    // The sum is 0.30000000000000004 as a double. Fifteen significant digits round that to 0.3, so
    // the value read back after the restart equals the literal 0.3 and not the sum.
    LocalDataBuffer::SetDouble("d", 0.1 + 0.2);
    SaveToFile();

    EXPECT_EQ(FileValue("i"), "int:-42");
    EXPECT_EQ(FileValue("yes"), "int:1");
    EXPECT_EQ(FileValue("no"), "int:0");
    EXPECT_EQ(FileValue("f"), "float:2.5");
    EXPECT_EQ(FileValue("s"), "string:zombie horde");
    EXPECT_EQ(FileValue("d"), "string:0.3");

    Restart();
    EXPECT_EQ(LocalDataBuffer::GetInt("i"), -42);
    EXPECT_TRUE(LocalDataBuffer::GetBool("yes"));
    // The default is true so that a lost key would fail here; with the usual false it would look
    // like the stored 0.
    EXPECT_FALSE(LocalDataBuffer::GetBool("no", true));
    EXPECT_EQ(LocalDataBuffer::GetFloat("f"), 2.5f);
    EXPECT_EQ(LocalDataBuffer::GetString("s"), "zombie horde");
    EXPECT_EQ(LocalDataBuffer::GetDouble("d"), 0.3);
}

// Doubles keep 15 significant digits in one culture-free form: "." decimals always, an exponent
// with E, a sign and two digits from 1e15 up and below 1e-4.
TEST_F(LocalDataBufferTest, DoublesAreSavedAsFifteenDigitTextAndReadBackRounded) {
    struct Case {
        double value;
        const char* text;
        double readBack;
    };
    // The rows sit on the edges of the format. 999999999999999 has fifteen digits and stays plain,
    // while 1e15 needs a sixteenth and switches to an exponent; 0.0001 is the last power of ten
    // written plainly. In 123456789012345678 the digits after the fifteenth are rounded, giving
    // 1.23456789012346E+17.
    const Case cases[] = {
        {0.12345678901234567, "0.123456789012346", 0.123456789012346},
        {1.0 / 3.0, "0.333333333333333", 0.333333333333333},
        {123456789012345678.0, "1.23456789012346E+17", 1.23456789012346e17},
        {1e15, "1E+15", 1e15},
        {999999999999999.0, "999999999999999", 999999999999999.0},
        {0.0001, "0.0001", 0.0001},
        {0.00001234, "1.234E-05", 1.234e-5},
        {-2.5, "-2.5", -2.5},
        {1234567.891, "1234567.891", 1234567.891},
        {0.0, "0", 0.0},
        {std::numeric_limits<double>::infinity(), "Infinity",
         std::numeric_limits<double>::infinity()},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        LocalDataBuffer::SetDouble("d" + std::to_string(i), cases[i].value);
    // Within the run the cache gives back every digit.
    EXPECT_EQ(LocalDataBuffer::GetDouble("d0"), 0.12345678901234567);
    SaveToFile();
    Restart();
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string key = "d" + std::to_string(i);
        SCOPED_TRACE(cases[i].text);
        EXPECT_EQ(FileValue(key), std::string("string:") + cases[i].text);
        // No row reads back as -1, so a key that is missing or a text that fails to parse shows up
        // as a mismatch.
        EXPECT_EQ(LocalDataBuffer::GetDouble(key, -1), cases[i].readBack);
    }
}

// A phone whose language writes decimal commas writes and reads the same save as any other.
TEST_F(LocalDataBufferTest, DoublesIgnoreThePhonesLanguage) {
    // The comma locale lives until the test ends, so it covers both the writing before the restart
    // and the parsing after it.
    testing_support::CommaLocale comma(tempDir / "locale");
    if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma";
    // Without this check the test could pass under a locale that uses a point and prove nothing.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    LocalDataBuffer::SetDouble("gold", 1234.5678);
    // This value takes the exponent form, so both ways of writing a double are tried under the
    // comma locale.
    LocalDataBuffer::SetDouble("big", 1e20 / 3.0);
    SaveToFile();
    Restart();
    EXPECT_EQ(FileValue("gold"), "string:1234.5678");
    EXPECT_EQ(FileValue("big"), "string:3.33333333333333E+19");
    EXPECT_EQ(LocalDataBuffer::GetDouble("gold"), 1234.5678);
    EXPECT_EQ(LocalDataBuffer::GetDouble("big"), 3.33333333333333e19);
}

TEST_F(LocalDataBufferTest, OnlyAStoredOneReadsAsTrue) {
    struct Case {
        int stored;
        bool expected;
    };
    // Each key is read with a default of true, so the false expected for 0, 2 and -1 comes from
    // the stored number. The default applies only when the key is absent, as the last two checks
    // show.
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases)
        LocalSave::SetInt("b" + std::to_string(c.stored), c.stored);
    Restart();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(LocalDataBuffer::GetBool("b" + std::to_string(c.stored), true), c.expected);
        EXPECT_EQ(LocalSave::GetBool("b" + std::to_string(c.stored), true), c.expected);
    }
    EXPECT_TRUE(LocalDataBuffer::GetBool("missing", true));
    EXPECT_TRUE(LocalSave::GetBool("missing", true));
}

// A default is handed back but never cached. If the first call kept its 7.5, the second would not
// get 1, HasKey would turn true, and the save would write a key nobody set.
TEST_F(LocalDataBufferTest, AMissingKeyGivesEachCallItsOwnDefaultAndLeavesNoTrace) {
    EXPECT_EQ(LocalDataBuffer::GetDouble("missing", 7.5), 7.5);
    EXPECT_EQ(LocalDataBuffer::GetDouble("missing", 1), 1);
    EXPECT_EQ(LocalDataBuffer::GetInt("missing", 4), 4);
    EXPECT_EQ(LocalDataBuffer::GetString("missing", "x"), "x");
    EXPECT_FALSE(LocalDataBuffer::HasKey("missing"));
    SaveToFile();
    EXPECT_EQ(FileValue("missing"), "<none>");
}

// A stored zero or empty text is a value, not a missing key.
TEST_F(LocalDataBufferTest, StoredZerosAndEmptyTextAreValues) {
    LocalDataBuffer::SetInt("i", 0);
    LocalDataBuffer::SetFloat("f", 0.f);
    LocalDataBuffer::SetString("s", "");
    LocalDataBuffer::SetDouble("d", 0.0);
    SaveToFile();
    Restart();
    // The defaults from here on differ from the stored values, so treating zero or empty text as
    // absent would return 9 or "nine" instead.
    EXPECT_EQ(LocalDataBuffer::GetInt("i", 9), 0);
    EXPECT_EQ(LocalDataBuffer::GetFloat("f", 9.f), 0.f);
    EXPECT_EQ(LocalDataBuffer::GetString("s", "nine"), "");
    EXPECT_EQ(LocalDataBuffer::GetDouble("d", 9.0), 0.0);
}

TEST_F(LocalDataBufferTest, HasKeySeesTheCacheBeforeAnySave) {
    LocalDataBuffer::SetBool("onlyCached", false);
    EXPECT_TRUE(LocalDataBuffer::HasKey("onlyCached"));
    EXPECT_FALSE(PlayerPrefs::HasKey("onlyCached"));
}

// The int 5 is invisible to GetFloat, and the double 2.5 leaves it in place, yet both share one
// name in the store. SaveAll writes the kinds in a fixed order, so the double replaces the int
// there and only one of them outlives the run.
TEST_F(LocalDataBufferTest, KindsHaveSeparateCachesAndTheLaterWrittenKindWins) {
    LocalDataBuffer::SetInt("k", 5);
    EXPECT_EQ(LocalDataBuffer::GetFloat("k", 1.5f), 1.5f);
    LocalDataBuffer::SetDouble("k", 2.5);
    EXPECT_EQ(LocalDataBuffer::GetInt("k"), 5);
    SaveToFile();
    // Written int first, double last.
    EXPECT_EQ(FileValue("k"), "string:2.5");
}

// Reading a key as the wrong kind must not let SaveAll overwrite what the store holds.
TEST_F(LocalDataBufferTest, AKeyStoredAsAnotherKindIsNotDestroyedByAWrongRead) {
    LocalSave::SetInt("coins", 7);
    LocalSave::SetString("name", "Rex");
    Restart();
    EXPECT_EQ(LocalDataBuffer::GetDouble("coins", 1.0), 1.0);
    EXPECT_EQ(LocalDataBuffer::GetString("coins", "x"), "x");
    EXPECT_EQ(LocalDataBuffer::GetInt("name", 3), 3);
    EXPECT_EQ(LocalDataBuffer::GetFloat("name", 3.f), 3.f);
    // The four wrong reads must have left no cache entries. A cached default of 1.0 for "coins",
    // for instance, would now be written as text over the int 7.
    SaveToFile();
    EXPECT_EQ(FileValue("coins"), "int:7");
    EXPECT_EQ(FileValue("name"), "string:Rex");
}

TEST_F(LocalDataBufferTest, ADoubleThatIsNotANumberReadsAsTheDefaultAndStaysAsItWas) {
    // A decimal comma is not accepted, and the leading 12 is not taken as a partial result: the
    // whole text has to be a number.
    LocalSave::SetString("d", "12,5");
    Restart();
    // The capture has to exist before the read, since the warning is logged during it.
    engine::LogCapture log;
    EXPECT_EQ(LocalDataBuffer::GetDouble("d", 4.0), 4.0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"d\""));
    SaveToFile();
    EXPECT_EQ(FileValue("d"), "string:12,5");
}

// Every cached entry is written, even one that was only read: whatever changed the store
// behind the cache's back is put back to what the cache holds.
TEST_F(LocalDataBufferTest, SaveAllPutsBackWhatTheStoreLostOrChanged) {
    LocalDataBuffer::SetInt("i", 5);
    LocalDataBuffer::SetBool("b", true);
    // Negative zero compares equal to 0.f, so a save that skipped values equal to the stored ones
    // would leave the 0.f written below. Only the sign bit tells them apart.
    LocalDataBuffer::SetFloat("f", -0.f);
    LocalDataBuffer::SetString("s", "a");
    LocalDataBuffer::SetDouble("d", 1.5);
    LocalDataBuffer::SetString("t", "\x01");  // what a wrong-kind read would answer
    SaveToFile();
    // LocalSave writes to the store without touching the cache. The changes cover a new value,
    // another kind, an equal-comparing float, an empty text, and "1.50", which is the same number
    // as 1.5 but not the same text.
    LocalSave::SetInt("t", 3);
    LocalSave::SetInt("i", 9);
    LocalSave::SetString("b", "1");
    LocalSave::SetFloat("f", 0.f);
    LocalSave::SetString("s", "");
    LocalSave::SetString("d", "1.50");
    SaveToFile();
    EXPECT_EQ(FileValue("i"), "int:5");
    EXPECT_EQ(FileValue("b"), "int:1");
    EXPECT_TRUE(std::signbit(PlayerPrefs::GetFloat("f", 1.f)));
    EXPECT_EQ(FileValue("s"), "string:a");
    EXPECT_EQ(FileValue("d"), "string:1.5");
    EXPECT_EQ(FileValue("t"), "string:\x01");

    // This clears the store alone. The cache still holds its entries, so the next save brings them
    // back, unlike LocalDataBuffer::DeleteAll, which empties both.
    LocalSave::DeleteAll();
    SaveToFile();
    EXPECT_EQ(FileValue("i"), "int:5");
    EXPECT_EQ(FileValue("d"), "string:1.5");
}

TEST_F(LocalDataBufferTest, DeleteAllEmptiesTheCachesAndTheFile) {
    LocalDataBuffer::SetInt("i", 1);
    LocalDataBuffer::SetDouble("d", 2);
    SaveToFile();
    // These three exist only in the cache, while "i" and "d" are also in the file, so the deletion
    // has to reach both places.
    LocalDataBuffer::SetString("s", "cached only");
    LocalDataBuffer::SetBool("b", true);
    LocalDataBuffer::SetFloat("f", 3.f);

    LocalDataBuffer::DeleteAll();
    auto expectDefaults = [] {
        EXPECT_EQ(LocalDataBuffer::GetInt("i", -1), -1);
        EXPECT_EQ(LocalDataBuffer::GetDouble("d", -1), -1);
        EXPECT_EQ(LocalDataBuffer::GetString("s", "def"), "def");
        EXPECT_FALSE(LocalDataBuffer::GetBool("b"));
        EXPECT_EQ(LocalDataBuffer::GetFloat("f", -1.f), -1.f);
        EXPECT_FALSE(LocalDataBuffer::HasKey("i"));
    };
    expectDefaults();
    // Restart writes whatever the cache holds, so a surviving entry, or a default kept by the
    // first round of reads, would come back in the second round.
    Restart();
    expectDefaults();
    EXPECT_EQ(FileValue("i"), "<none>");
}

TEST_F(LocalDataBufferTest, ANumberKeyIsItsText) {
    // The number overload stores under the text "7", so a value written with either form of key is
    // found by the other, in the cache and in LocalSave alike.
    LocalSave::SetInt(7, 70);
    Restart();
    EXPECT_EQ(LocalDataBuffer::GetInt("7"), 70);
    EXPECT_EQ(LocalDataBuffer::GetInt(7), 70);
    EXPECT_EQ(LocalSave::GetInt(7), 70);
}

}  // namespace

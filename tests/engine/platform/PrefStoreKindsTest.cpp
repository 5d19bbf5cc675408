// Each kind keeps its value exactly, in memory and through the file; a key read as another kind,
// or not there at all, gives the caller's default.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace {

using engine::PrefStore;
using Kind = PrefStore::Kind;
using namespace std::string_literals;

// Defaults that no case stores, so a default coming back cannot pass for a value.
constexpr int kIntDefault = -424242;
constexpr float kFloatDefault = -4242.5f;
const std::string kStringDefault = "<default>";

// One expected value tagged with its kind. Only the member that matches kind carries meaning; the
// other two stay at zero or empty, so code that uses a case has to look at kind first.
struct KindCase {
    const char* name;
    Kind kind;
    int i = 0;
    float f = 0.f;
    std::string s;
};

KindCase Int(const char* name, int v) {
    return {name, Kind::Int, v, 0.f, {}};
}
KindCase Float(const char* name, float v) {
    return {name, Kind::Float, 0, v, {}};
}
// A plain literal passed here ends at its first NUL, because that is how std::string is built from
// a const char*. A value with NULs inside needs the s suffix, as in "a\0b\0"s, which keeps all
// four bytes.
KindCase String(const char* name, std::string v) {
    return {name, Kind::String, 0, 0.f, std::move(v)};
}

void Store(PrefStore& store, const std::string& key, const KindCase& c) {
    switch (c.kind) {
        case Kind::Int:
            store.SetInt(key, c.i);
            break;
        case Kind::Float:
            store.SetFloat(key, c.f);
            break;
        case Kind::String:
            store.SetString(key, c.s);
            break;
    }
}

bool SameFloat(float a, float b) {
    // Bit for bit: -0 stays -0, and NaN is only ever NaN.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    // Comparing with == would call 0.f and -0.f equal. Copied into integers they differ:
    // 0x00000000 against 0x80000000. memcpy reads the bits without breaking the aliasing rules.
    std::uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Reads the key through all three getters: the one for the case's kind must give the value, the
// other two the caller's default. For Int 7 that means 7, -4242.5 and "<default>". A failed ASSERT
// leaves only this helper, so the calling test goes on to its next case.
void ExpectHolds(const PrefStore& store, const std::string& key, const KindCase& c,
                 const char* when) {
    SCOPED_TRACE(std::string(c.name) + ", " + when);
    EXPECT_TRUE(store.HasKey(key));
    Kind kind{};
    ASSERT_TRUE(store.TryGetKind(key, kind));
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(store.GetInt(key, kIntDefault), c.kind == Kind::Int ? c.i : kIntDefault);
    float f = store.GetFloat(key, kFloatDefault);
    EXPECT_TRUE(SameFloat(f, c.kind == Kind::Float ? c.f : kFloatDefault)) << f;
    EXPECT_EQ(store.GetString(key, kStringDefault), c.kind == Kind::String ? c.s : kStringDefault);
}

// A case's position gives its key, from key0 to key18, so storing and checking must walk the array
// in the same order. The zeros and the empty string show that such a value is told apart from a
// missing key, and the string "12" must not be parsed by GetInt. The UTF-8 literal is split before
// its last letter because e is a hex digit and would be taken into the \x9F escape.
const KindCase kCases[] = {
    Int("int zero", 0),
    Int("int negative", -1),
    Int("int min", std::numeric_limits<int>::min()),
    Int("int max", std::numeric_limits<int>::max()),
    Float("float zero", 0.f),
    Float("float negative zero", -0.f),
    Float("float tenth", 0.1f),
    Float("float max", std::numeric_limits<float>::max()),
    Float("float smallest subnormal", std::numeric_limits<float>::denorm_min()),
    Float("float infinity", std::numeric_limits<float>::infinity()),
    Float("float minus infinity", -std::numeric_limits<float>::infinity()),
    Float("float NaN", std::numeric_limits<float>::quiet_NaN()),
    String("string empty", ""),
    String("string text", "GameCoin"),
    String("string UTF-8",
           "Zombie \xF0\x9F\xA7\x9F stra\xC3\x9F"
           "e"),
    String("string with NUL", "a\0b\0"s),
    String("string SQL", "'); DROP TABLE prefs; --"),
    String("string 100 KB", std::string(100 * 1024, 'z')),
    String("string number", "12"),
};

class PrefStoreKinds : public ::testing::Test {
protected:
    prefs_test::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefStoreKinds, EveryKindKeepsItsValueInMemoryAndThroughTheFile) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    int n = 0;
    for (const KindCase& c : kCases)
        Store(store, "key" + std::to_string(n++), c);
    // Counting starts over so that each case meets the key it was stored under. Nothing is
    // committed yet, so these reads must see staged values.
    n = 0;
    for (const KindCase& c : kCases)
        ExpectHolds(store, "key" + std::to_string(n++), c, "staged");
    ASSERT_TRUE(store.Commit());
    store.Close();

    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    // Catches rows lost or added on the way, which the per-key checks below could not all show.
    EXPECT_EQ(reopened.Count(), std::size(kCases));
    n = 0;
    for (const KindCase& c : kCases)
        ExpectHolds(reopened, "key" + std::to_string(n++), c, "reopened");
}

// Three kinds give nine pairs, same kind twice included. The key number is 3 * first + second, so
// float followed by string is pair5.
TEST_F(PrefStoreKinds, AnotherKindReplacesTheValueAndTheOldKindReadsAsDefault) {
    // Every ordered pair of kinds on one key: the later set wins, in memory and in the file.
    const KindCase values[] = {Int("int", 7), Float("float", 2.5f), String("string", "7")};
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    int n = 0;
    for (const KindCase& first : values)
        for (const KindCase& second : values) {
            std::string key = "pair" + std::to_string(n++);
            Store(store, key, first);
            // Puts the first value in the file, so the second has to replace an existing row and
            // not just an earlier staged write. It also commits the previous pair's second value.
            ASSERT_TRUE(store.Commit());
            Store(store, key, second);
            ExpectHolds(store, key, second, first.name);
        }
    // The last pair's second value has no later round to commit it.
    ASSERT_TRUE(store.Commit());
    store.Close();
    ASSERT_TRUE(store.Open(file));
    n = 0;
    for (const KindCase& first : values)
        for (const KindCase& second : values)
            ExpectHolds(store, "pair" + std::to_string(n++), second, first.name);
}

TEST_F(PrefStoreKinds, MissingKeysGiveEachCallersDefaultAndLeaveNoRow) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("missing", 7), 7);
    // A different default for the same key shows that the first one was not remembered.
    EXPECT_EQ(store.GetInt("missing", 1), 1);
    EXPECT_EQ(store.GetInt("missing"), 0);
    EXPECT_EQ(store.GetFloat("missing", 7.5f), 7.5f);
    EXPECT_EQ(store.GetFloat("missing"), 0.f);
    EXPECT_EQ(store.GetString("missing", "x"), "x");
    EXPECT_EQ(store.GetString("missing"), "");
    EXPECT_FALSE(store.HasKey("missing"));
    EXPECT_FALSE(store.HasStagedChanges());
    ASSERT_TRUE(store.Commit());
    store.Close();
    // Opened after Close, this looks at the table directly, so a row left behind by a read would
    // be counted.
    prefs_test::RawDb raw(file);
    EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs"), "0");
}

TEST_F(PrefStoreKinds, AnyKeyIsStoredAsDataNeverAsSql) {
    const std::string keys[] = {"",
                                "with space",
                                "'; DROP TABLE prefs; --",
                                "\"quoted\"",
                                "?1",
                                "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",
                                "nul\0inside"s,
                                std::string(5000, 'k')};
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    int n = 0;
    for (const std::string& key : keys)
        store.SetInt(key, ++n);
    ASSERT_TRUE(store.Commit());
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Count(), std::size(keys));
    n = 0;
    // Stored values run from 1 to 8, so the default of -1 cannot pass for one. A failure prints
    // the key's length, since one key is 5000 letters long.
    for (const std::string& key : keys)
        EXPECT_EQ(store.GetInt(key, -1), ++n) << key.size();
    // A key differing only after a NUL is another key.
    EXPECT_FALSE(store.HasKey("nul"));
}

TEST_F(PrefStoreKinds, ValueTooLargeForTheFileIsRefusedAndSavingGoesOn) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetString("save", "old");
    ASSERT_TRUE(store.Commit());
    engine::LogCapture log;
    // A value of exactly kMaxBytes is already refused, while the key below is one byte over.
    store.SetString("save", std::string(PrefStore::kMaxBytes, 'x'));
    store.SetInt(std::string(PrefStore::kMaxBytes + 1, 'k'), 1);
    store.SetInt("coins", 5);
    EXPECT_EQ(log.Count("not set"), 2);
    // A refused set leaves the earlier value in place instead of clearing the key.
    EXPECT_EQ(store.GetString("save"), "old");
    ASSERT_TRUE(store.Commit());
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Count(), 2u);
    EXPECT_EQ(store.GetString("save"), "old");
    EXPECT_EQ(store.GetInt("coins"), 5);
}

TEST_F(PrefStoreKinds, DeletesReachTheFile) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("keep", 1);
    store.SetString("drop", "x");
    store.SetFloat("drop too", 1.f);
    ASSERT_TRUE(store.Commit());

    store.DeleteKey("drop");
    store.DeleteKey("never there");
    // This key already has a row in the file, so the delete after it must remove that row and not
    // merely drop the staged value.
    store.SetFloat("drop too", 2.f);
    store.DeleteKey("drop too");  // set and deleted in one commit: gone
    // This key was never committed, so its delete finds no row, and the commit must still succeed.
    store.SetInt("born and gone", 3);
    store.DeleteKey("born and gone");
    EXPECT_FALSE(store.HasKey("drop"));
    EXPECT_EQ(store.GetString("drop", "d"), "d");
    ASSERT_TRUE(store.Commit());
    store.Close();
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_EQ(store.GetInt("keep"), 1);

    store.DeleteAll();
    EXPECT_EQ(store.Count(), 0u);
    EXPECT_FALSE(store.HasKey("keep"));
    store.SetInt("after", 5);  // set after the wipe, in the same commit: kept
    ASSERT_TRUE(store.Commit());
    store.Close();
    ASSERT_TRUE(store.Open(file));
    // The wipe has to reach the file before the set that followed it; the other way round, this
    // count would be 0.
    EXPECT_EQ(store.Count(), 1u);
    EXPECT_FALSE(store.HasKey("keep"));
    EXPECT_EQ(store.GetInt("after"), 5);
}

}  // namespace

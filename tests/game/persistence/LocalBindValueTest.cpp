// Bound values: listeners on every assignment, the cache written last, keys bound once per run,
// and the value found again after a restart.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "game/persistence/KeyUsedException.h"
#include "game/persistence/LocalBindBoolValue.h"
#include "game/persistence/LocalBindDoubleValue.h"
#include "game/persistence/LocalBindFloatValue.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/persistence/LocalBindStringValue.h"
#include "game/persistence/LocalDataBuffer.h"
#include "tests/support/SaveFixture.h"

using namespace game;

namespace {

// What each kind starts at, what it is set to, and how the file holds the latter.
template <class V>
struct Kind;
template <>
struct Kind<LocalBindIntValue> {
    static int Def() { return 5; }
    static int Set() { return 9; }
    static const char* File() { return "int:9"; }
};
template <>
struct Kind<LocalBindFloatValue> {
    static float Def() { return 0.5f; }
    static float Set() { return 2.25f; }
    static const char* File() { return "float:2.25"; }
};
template <>
struct Kind<LocalBindDoubleValue> {
    static double Def() { return 5.0; }
    static double Set() { return 1e20 / 3.0; }
    static const char* File() { return "string:3.33333333333333E+19"; }
};
template <>
struct Kind<LocalBindBoolValue> {
    static bool Def() { return true; }
    static bool Set() { return false; }
    static const char* File() { return "int:0"; }
};
template <>
struct Kind<LocalBindStringValue> {
    static std::string Def() { return "five"; }
    static std::string Set() { return "nine"; }
    static const char* File() { return "string:nine"; }
};

template <class V>
class BoundValueKinds : public testing_support::SaveFixture {};
using AllKinds = ::testing::Types<LocalBindIntValue, LocalBindFloatValue, LocalBindDoubleValue,
                                  LocalBindBoolValue, LocalBindStringValue>;
TYPED_TEST_SUITE(BoundValueKinds, AllKinds);

TYPED_TEST(BoundValueKinds, StartAtTheDefaultThenAtWhatWasSaved) {
    using K = Kind<TypeParam>;
    {
        TypeParam v("K", K::Def());
        EXPECT_EQ(v.Value(), K::Def());
        v.SetValue(K::Set());
        EXPECT_EQ(v.Value(), K::Set());
        LocalDataBuffer::SaveAll();
    }
    this->Restart();
    EXPECT_EQ(this->FileValue("K"), K::File());
    TypeParam again("K", K::Def());
    if constexpr (std::is_same_v<TypeParam, LocalBindDoubleValue>)
        EXPECT_EQ(again.Value(), 3.33333333333333e19);  // fifteen digits survive
    else
        EXPECT_EQ(again.Value(), K::Set());
}

TYPED_TEST(BoundValueKinds, AValueWithoutAKeyNeverTouchesTheStore) {
    using K = Kind<TypeParam>;
    TypeParam a(typename TypeParam::Unsaved{}, K::Def());
    TypeParam b(typename TypeParam::Unsaved{}, K::Def());
    a.SetValue(K::Set());
    EXPECT_EQ(a.Value(), K::Set());
    EXPECT_EQ(b.Value(), K::Def());
    EXPECT_FALSE(a.NeedLocalSave());
    // The cache was never used, so its driver was never made.
    EXPECT_EQ(engine::World::Instance().Find("LocalDataBufferDriver"), nullptr);
}

// Records every call, in order, with what the listener saw.
struct Recorder {
    explicit Recorder(LocalBindIntValue* v) : value(v) {}
    LocalBindIntValue* value;
    std::vector<std::string> calls;

    void OnChange(int v) {
        calls.push_back("new " + std::to_string(v) + " value " + std::to_string(value->Value()) +
                        " cache " + std::to_string(LocalDataBuffer::GetInt("coins", -1)));
    }
    void OnDifference(int old, int v) {
        calls.push_back("diff " + std::to_string(old) + "->" + std::to_string(v));
    }
    void Throw(int) { throw std::runtime_error("listener failed"); }
};

class BoundValueTest : public testing_support::SaveFixture {};

TEST_F(BoundValueTest, ListenersRunInOrderBeforeTheCacheIsWrittenEvenForTheSameValue) {
    LocalBindIntValue coins("coins", 1);
    Recorder r{&coins};
    coins.AddListener(engine::MakeHandler(&r, &Recorder::OnDifference));
    coins.AddListener(engine::MakeHandler(&r, &Recorder::OnChange));
    coins.SetValue(3);
    coins.SetValue(3);
    const std::vector<std::string> expected = {
        // Plain listeners first, whatever the order they were added in; they see the new value
        // in the variable and the old one in the cache.
        "new 3 value 3 cache -1",
        "diff 1->3",
        "new 3 value 3 cache 3",
        "diff 3->3",
    };
    EXPECT_EQ(r.calls, expected);
    EXPECT_EQ(LocalDataBuffer::GetInt("coins"), 3);
}

TEST_F(BoundValueTest, ExecuteNowCallsOnlyTheNewListenerWithTheCurrentValue) {
    LocalBindIntValue coins("coins", 7);
    Recorder r{&coins};
    coins.AddListener(engine::MakeHandler(&r, &Recorder::OnChange));
    coins.AddListener(engine::MakeHandler(&r, &Recorder::OnDifference), true);
    coins.AddListener(engine::MakeHandler(&r, &Recorder::OnChange), true);
    const std::vector<std::string> expected = {"diff 7->7", "new 7 value 7 cache -1"};
    EXPECT_EQ(r.calls, expected);
}

TEST_F(BoundValueTest, RemovalTakesOneOccurrenceOfTheSameObjectAndMethod) {
    LocalBindIntValue coins(LocalBindIntValue::Unsaved{}, 0);
    Recorder a{&coins}, b{&coins};
    coins.AddListener(engine::MakeHandler(&a, &Recorder::OnChange));
    coins.AddListener(engine::MakeHandler(&a, &Recorder::OnChange));
    coins.AddListener(engine::MakeHandler(&b, &Recorder::OnChange));
    coins.AddListener(engine::MakeHandler(&a, &Recorder::OnDifference));
    coins.SetValue(1);
    EXPECT_EQ(a.calls.size(), 3u);
    EXPECT_EQ(b.calls.size(), 1u);

    coins.RemoveListener(engine::MakeHandler(&a, &Recorder::OnChange));
    // A difference listener is another list: removing it as a plain one would do nothing.
    coins.RemoveListener(engine::MakeHandler(&b, &Recorder::OnDifference));
    a.calls.clear();
    b.calls.clear();
    coins.SetValue(2);
    EXPECT_EQ(a.calls.size(), 2u);  // once plain, once with the difference
    EXPECT_EQ(b.calls.size(), 1u);

    coins.RemoveListener(engine::MakeHandler(&a, &Recorder::OnChange));
    coins.RemoveListener(engine::MakeHandler(&a, &Recorder::OnChange));  // none left: nothing
    coins.RemoveListener(engine::MakeHandler(&a, &Recorder::OnDifference));
    a.calls.clear();
    coins.SetValue(3);
    EXPECT_TRUE(a.calls.empty());
}

TEST_F(BoundValueTest, AListenerThatThrowsStopsTheRestAndTheCacheWrite) {
    LocalBindIntValue coins("coins", 1);
    Recorder r{&coins};
    coins.AddListener(engine::MakeHandler(&r, &Recorder::Throw));
    coins.AddListener(engine::MakeHandler(&r, &Recorder::OnChange));
    EXPECT_THROW(coins.SetValue(4), std::runtime_error);
    EXPECT_EQ(coins.Value(), 4);
    EXPECT_TRUE(r.calls.empty());
    EXPECT_EQ(LocalDataBuffer::GetInt("coins", -1), -1);
}

TEST_F(BoundValueTest, AKeyIsBoundOncePerRun) {
    LocalDataBuffer::SetInt("Level", 3);
    LocalDataBuffer::SaveAll();
    Restart();
    LocalBindIntValue first("Level", 1);
    try {
        LocalBindFloatValue second("Level", 2.f);
        FAIL() << "a second binding of the key was allowed";
    } catch (const KeyUsedException& e) {
        EXPECT_STREQ(e.what(), "the key:[Level] has be used!");
        EXPECT_EQ(e.key(), "Level");
    }
    // A key used without a binding is not taken, and a new run frees every key.
    LocalBindIntValue other("Other", 0);
    Restart();
    LocalBindIntValue again("Level", 1);
    EXPECT_EQ(again.Value(), 3);
}

TEST_F(BoundValueTest, ATextArgumentIsAlwaysTheKey) {
    // A literal must never turn into a bool default or an unsaved text.
    LocalBindBoolValue sound("SoundOn");
    LocalBindStringValue name("PlayerName");
    EXPECT_TRUE(sound.NeedLocalSave());
    EXPECT_EQ(sound.SaveKey(), "SoundOn");
    EXPECT_FALSE(sound.Value());
    EXPECT_TRUE(name.NeedLocalSave());
    EXPECT_EQ(name.Value(), "");
    LocalBindBoolValue unsaved(true);
    EXPECT_FALSE(unsaved.NeedLocalSave());
    EXPECT_TRUE(unsaved.Value());
}

struct TextRecorder {
    explicit TextRecorder(LocalBindStringValue* v) : value(v) {}
    LocalBindStringValue* value;
    std::vector<std::string> seen;
    void OnChange(const std::string& v) {
        seen.push_back(v);
        if (v == "first") value->SetValue("nested");
    }
    void OnDifference(const std::string& old, const std::string& v) {
        seen.push_back(old + "->" + v);
    }
};

// A listener that assigns again must not change what the listeners after it are told, nor leave
// the cache behind the variable.
TEST_F(BoundValueTest, AssigningFromAListenerDoesNotChangeWhatLaterListenersSee) {
    LocalBindStringValue name("name", "start");
    TextRecorder r{&name};
    name.AddListener(engine::MakeHandler(&r, &TextRecorder::OnChange));
    name.AddListener(engine::MakeHandler(&r, &TextRecorder::OnDifference));
    name.SetValue("first");
    const std::vector<std::string> expected = {"first", "nested", "first->nested", "start->first"};
    EXPECT_EQ(r.seen, expected);
    EXPECT_EQ(name.Value(), "nested");
    // The save follows the variable, not the outer assignment that finished last.
    EXPECT_EQ(LocalDataBuffer::GetString("name"), "nested");
    name.SetValue(name.Value());  // its own text
    EXPECT_EQ(name.Value(), "nested");
}

}  // namespace

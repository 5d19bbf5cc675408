// A save file that is not a valid store is reported in one line, set aside under a timestamped
// name with everything it held, and replaced by a fresh store that works.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;

// Makes bad save files of many kinds, opens a store on each, and checks that the open succeeds,
// logs one error, moves the old content aside unchanged and leaves an empty store in its place.
// The list of bad files feeds one parameterized test, while the other tests cover companion files,
// clashing names and files that must not count as bad. Both groups share BadFileFixture, whose
// clock stands at 2026-01-02 03:04:05 UTC and so gives the ending 20260102-030405.
constexpr const char* kAside = "prefs.db.corrupt-20260102-030405";

// A real store with enough rows to span many pages, closed so that all of it sits in the file.
void WriteGoodStore(const fs::path& file, int keys = 400) {
    PrefStore store;
    store.Open(file);
    // 400 values of 200 letters make at least 80,000 bytes, well over the 20,000 that the damaged
    // page case asks for.
    for (int i = 0; i < keys; ++i)
        store.SetString("key" + std::to_string(i),
                        std::string(200, static_cast<char>('a' + i % 26)));
    store.Close();
}

// Changes the file through plain SQL, past the store's own code. Some cases call it with no file
// there yet and so start from a new database.
void Tamper(const fs::path& file, const std::string& sql) {
    prefs_test::RawDb raw(file);
    raw.Exec(sql);
}

// The function receives a path where nothing exists yet and leaves the bad content there. The name
// becomes part of the test's name, so names must still differ once their spaces and signs are
// replaced.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

// GoogleTest finds this overload by the parameter's type and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const BadFile& bad, std::ostream* out) {
    *out << bad.name;
}

const BadFile kBadFiles[] = {
    {"random bytes",
     [](const fs::path& f) {
         // The fixed seed gives the same bytes on each run, so a failure can be repeated.
         std::mt19937 rng(7);
         std::string bytes(8192, '\0');
         for (char& c : bytes)
             c = static_cast<char>(rng());
         prefs_test::WriteBytes(f, bytes);
     }},
    {"text file", [](const fs::path& f) { prefs_test::WriteBytes(f, "coins=100\nlevel=2\n"); }},
    {"SQLite header only",
     [](const fs::path& f) {
         WriteGoodStore(f);
         // An SQLite file header is 100 bytes long, so the file begins like a real database but
         // its first page is cut short.
         prefs_test::WriteBytes(f, prefs_test::ReadBytes(f).substr(0, 100));
     }},
    {"truncated store",
     [](const fs::path& f) {
         WriteGoodStore(f);
         std::string bytes = prefs_test::ReadBytes(f);
         // The header survives whole, while half of the pages it speaks of are gone.
         prefs_test::WriteBytes(f, bytes.substr(0, bytes.size() / 2));
     }},
    {"damaged page",
     [](const fs::path& f) {
         WriteGoodStore(f);
         std::string bytes = prefs_test::ReadBytes(f);
         // Scribble over the middle of the file, past the schema on the first page.
         ASSERT_GT(bytes.size(), 20000u);
         for (std::size_t i = bytes.size() / 2; i < bytes.size() / 2 + 3000; ++i)
             bytes[i] = static_cast<char>(0xA5);
         prefs_test::WriteBytes(f, bytes);
     }},
    {"another program's database",
     [](const fs::path& f) { Tamper(f, "CREATE TABLE scores (player TEXT, points INTEGER)"); }},
    {"prefs table of another shape",
     [](const fs::path& f) { Tamper(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value)"); }},
    {"row of an unknown kind",
     [](const fs::path& f) {
         WriteGoodStore(f, 3);
         Tamper(f,
                "PRAGMA ignore_check_constraints = ON;"
                "INSERT INTO prefs VALUES ('flag', 'bool', 1)");
     }},
    {"int row holding text",
     [](const fs::path& f) {
         WriteGoodStore(f, 3);
         Tamper(f, "INSERT INTO prefs VALUES ('coins', 'int', 'lots')");
     }},
    {"int row out of range",
     [](const fs::path& f) {
         WriteGoodStore(f, 3);
         // This is 2 to the power of 40: SQLite's 64-bit integers hold it, a 32-bit int does not.
         Tamper(f, "INSERT INTO prefs VALUES ('coins', 'int', 1099511627776)");
     }},
    {"folder in its place", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
};

// The clock stands still, so the set-aside name is known in advance.
class BadFileFixture {
protected:
    BadFileFixture() {
        engine::DateTime t;
        engine::DateTime::FromFields(2026, 1, 2, 3, 4, 5, t, engine::DateTimeKind::Utc);
        engine::Clock::Set(t);
    }
    // The clock is shared by the whole process, so without this later tests would stay at the
    // fixed time.
    ~BadFileFixture() { engine::Clock::UseSystemClock(); }

    // The store works: it takes a value, commits it, and gives it back from the file.
    void ExpectFreshWorkingStore(PrefStore& store) {
        EXPECT_TRUE(store.IsFileOpen());
        // The new store starts empty: nothing is carried over, even from a bad file that still had
        // good rows.
        EXPECT_EQ(store.Count(), 0u);
        store.SetInt("after", 42);
        ASSERT_TRUE(store.Commit());
        store.Close();
        ASSERT_TRUE(store.Open(file));
        EXPECT_EQ(store.GetInt("after"), 42);
    }

    // Must stay above file, whose initializer uses it; members are built in the order they are
    // declared.
    prefs_test::TempDir dir;
    fs::path file = dir / "prefs.db";
};

// BadFileFixture is not a GoogleTest class itself, so it can be added both to this parameterized
// suite and to the plain one below.
class PrefStoreCorruptFile : public ::testing::TestWithParam<BadFile>, protected BadFileFixture {};

TEST_P(PrefStoreCorruptFile, IsReportedOnceSetAsideAndReplaced) {
    GetParam().make(file);
    // Both facts are taken before Open moves the file away. The folder case has no bytes to
    // compare and is known later by the folder inside it.
    const bool wasFile = fs::is_regular_file(file);
    const std::string original = wasFile ? prefs_test::ReadBytes(file) : std::string();

    LogCapture log;
    PrefStore store;
    EXPECT_TRUE(store.Open(file));

    // An assertion and not an expectation, because front() on an empty list is undefined.
    ASSERT_EQ(log.entries().size(), 1u);
    const auto& line = log.entries().front();
    EXPECT_EQ(line.level, LogLevel::Error);
    EXPECT_NE(line.message.find(file.string()), std::string::npos) << line.message;
    EXPECT_NE(line.message.find("not a valid store"), std::string::npos) << line.message;
    EXPECT_NE(line.message.find(kAside), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find('\n'), std::string::npos);

    const fs::path aside = dir / kAside;
    ASSERT_TRUE(fs::exists(aside));
    if (wasFile)
        EXPECT_EQ(prefs_test::ReadBytes(aside), original);
    else
        EXPECT_TRUE(fs::is_directory(aside / "inside"));

    ExpectFreshWorkingStore(store);
    store.Close();
    // The store was closed and opened again in between, so the replacement must open without a
    // second complaint.
    EXPECT_EQ(log.entries().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BadFiles, PrefStoreCorruptFile, ::testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                             // GoogleTest takes only letters, digits and underscores here:
                             // "another program's database" becomes another_program_s_database.
                             // The cast is needed because isalnum is undefined for negative
                             // values.
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

class PrefStoreSetAside : public ::testing::Test, protected BadFileFixture {};

TEST_F(PrefStoreSetAside, TakesItsLogFilesAlong) {
    prefs_test::WriteBytes(file, "not a database, not at all, no.");
    // SQLite finds these companions by the database's name. Left behind, they could be taken for
    // the fresh store's own, and what they hold would be lost to the file they belong to.
    prefs_test::WriteBytes(dir / "prefs.db-wal", "a log that belongs to it");
    prefs_test::WriteBytes(dir / "prefs.db-journal", "and a journal");

    LogCapture log;
    PrefStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_EQ(log.Count("not a valid store"), 1);
    EXPECT_EQ(prefs_test::ReadBytes(dir / (std::string(kAside) + "-wal")),
              "a log that belongs to it");
    EXPECT_EQ(prefs_test::ReadBytes(dir / (std::string(kAside) + "-journal")), "and a journal");
    EXPECT_FALSE(fs::exists(dir / "prefs.db-journal"));
    ExpectFreshWorkingStore(store);
}

TEST_F(PrefStoreSetAside, NeverOverwritesAnEarlierSetAsideFile) {
    // Three bad files within the same second: three names, three contents kept.
    LogCapture log;
    const char* contents[] = {"first bad file", "second bad file", "third bad file"};
    for (const char* content : contents) {
        // The store of the previous pass has been destroyed, so its fresh file can be overwritten
        // with bad content. The clock does not move, so all three ask for the same name: the first
        // gets it, the others add -1 and -2.
        prefs_test::WriteBytes(file, content);
        PrefStore store;
        store.Open(file);
    }
    EXPECT_EQ(log.Count("not a valid store"), 3);
    EXPECT_EQ(prefs_test::ReadBytes(dir / kAside), "first bad file");
    EXPECT_EQ(prefs_test::ReadBytes(dir / (std::string(kAside) + "-1")), "second bad file");
    EXPECT_EQ(prefs_test::ReadBytes(dir / (std::string(kAside) + "-2")), "third bad file");
}

TEST_F(PrefStoreSetAside, EmptyFileIsANewStoreNotABadOne) {
    // A zero-length file is what a crash right after creating the store leaves behind.
    prefs_test::WriteBytes(file, "");
    LogCapture log;
    PrefStore store;
    // To SQLite a file of zero bytes is an empty database, so there is nothing to report or to set
    // aside.
    EXPECT_TRUE(store.Open(file));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(fs::exists(dir / kAside));
    ExpectFreshWorkingStore(store);
}

TEST_F(PrefStoreSetAside, GoodStoreWithExtraTablesIsKept) {
    WriteGoodStore(file, 2);
    // An additional table is no fault as long as prefs is there and sound; the database with only
    // a scores table is refused because prefs is missing.
    Tamper(file, "CREATE TABLE notes (text TEXT)");
    LogCapture log;
    PrefStore store;
    EXPECT_TRUE(store.Open(file));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(store.Count(), 2u);
}

}  // namespace

// Writes stay in memory until Commit, and one Commit is one transaction however many keys it
// carries; a Commit with nothing staged runs no SQL at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace {

using engine::PrefStore;

// Watches a store's own connection: every statement it starts and every transaction it commits.
class SqlWatch {
public:
    explicit SqlWatch(sqlite3* db) : db_(db) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &SqlWatch::OnStatement, this);
        sqlite3_commit_hook(db_, &SqlWatch::OnCommit, this);
    }
    ~SqlWatch() {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        sqlite3_commit_hook(db_, nullptr, nullptr);
    }
    std::vector<std::string> statements;
    int commits = 0;

private:
    static int OnStatement(unsigned, void* self, void*, void* sql) {
        static_cast<SqlWatch*>(self)->statements.emplace_back(static_cast<const char*>(sql));
        return 0;
    }
    static int OnCommit(void* self) {
        ++static_cast<SqlWatch*>(self)->commits;
        return 0;
    }
    sqlite3* db_;
};

class PrefStoreStaging : public ::testing::Test {
protected:
    prefs_test::TempDir dir;
    std::filesystem::path file = dir / "prefs.db";
};

TEST_F(PrefStoreStaging, NothingReachesTheFileBeforeCommit) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("committed", 1);
    ASSERT_TRUE(store.Commit());

    store.SetInt("committed", 2);
    store.SetString("staged", "s");
    store.DeleteKey("committed");
    store.SetInt("committed", 3);
    EXPECT_TRUE(store.HasStagedChanges());
    {
        // Another reader of the file sees the last commit, not the staged writes.
        prefs_test::RawDb raw(file);
        EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'committed'"), "1");
        EXPECT_EQ(raw.Query("SELECT count(*) FROM prefs WHERE key = 'staged'"), "0");
    }
    ASSERT_TRUE(store.Commit());
    EXPECT_FALSE(store.HasStagedChanges());
    prefs_test::RawDb raw(file);
    EXPECT_EQ(raw.Query("SELECT value FROM prefs WHERE key = 'committed'"), "3");
    EXPECT_EQ(raw.Query("SELECT kind || ':' || value FROM prefs WHERE key = 'staged'"), "string:s");
}

TEST_F(PrefStoreStaging, OneCommitIsOneTransaction) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    for (int i = 0; i < 300; ++i)
        store.SetInt("old" + std::to_string(i), i);
    ASSERT_TRUE(store.Commit());

    SqlWatch watch(store.Connection());
    for (int i = 0; i < 500; ++i)
        store.SetFloat("new" + std::to_string(i), static_cast<float>(i));
    for (int i = 0; i < 100; ++i)
        store.DeleteKey("old" + std::to_string(i));
    store.SetInt("old100", -1);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(watch.commits, 1);
    ASSERT_FALSE(watch.statements.empty());
    EXPECT_EQ(watch.statements.front(), "BEGIN IMMEDIATE");
    EXPECT_EQ(watch.statements.back(), "COMMIT");
    // One statement per changed key between them, each with its key bound, never spelled out.
    EXPECT_EQ(watch.statements.size(), 2u + 500 + 100 + 1);
    for (const std::string& sql : watch.statements)
        EXPECT_EQ(sql.find("new1"), std::string::npos) << sql;

    // A wipe with writes after it is one transaction too.
    watch.commits = 0;
    store.DeleteAll();
    store.SetInt("fresh", 1);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(watch.commits, 1);
    prefs_test::RawDb raw(file);
    EXPECT_EQ(raw.Query("SELECT group_concat(key) FROM prefs"), "fresh");
}

TEST_F(PrefStoreStaging, CommitWithNothingStagedRunsNoSql) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Commit());

    SqlWatch watch(store.Connection());
    for (int frame = 0; frame < 100; ++frame)
        ASSERT_TRUE(store.Commit());
    // Reads are answered from memory, so a frame that only reads costs nothing either.
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_FALSE(store.HasKey("b"));
    ASSERT_TRUE(store.Commit());
    EXPECT_TRUE(watch.statements.empty());
    EXPECT_EQ(watch.commits, 0);

    // Writing the value a key already holds still counts as a change: the file is not read to
    // find out, and the write is cheap.
    store.SetInt("a", 1);
    ASSERT_TRUE(store.Commit());
    EXPECT_EQ(watch.commits, 1);
}

TEST_F(PrefStoreStaging, CloseCommitsWhatIsStaged) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        store.SetInt("a", 1);
        store.SetString("b", "two");
    }  // closed by its destructor
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    EXPECT_EQ(store.GetInt("a"), 1);
    EXPECT_EQ(store.GetString("b"), "two");
}

}  // namespace

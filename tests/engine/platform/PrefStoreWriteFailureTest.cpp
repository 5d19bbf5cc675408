// When the file cannot be written (removed, disk full, folder out of reach) the game keeps its
// values in memory, says so once, and the next commit that can write brings the file up to date.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;

int Errors(const LogCapture& log) {
    int n = 0;
    for (const auto& e : log.entries())
        if (e.level == LogLevel::Error) ++n;
    return n;
}

class PrefStoreWriteFailure : public ::testing::Test {
protected:
    prefs_test::TempDir dir;
    fs::path file = dir / "prefs.db";
};

TEST_F(PrefStoreWriteFailure, FileRemovedWhileOpenIsWrittenAgainWhole) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("before", 1);
    store.SetString("also before", "x");
    ASSERT_TRUE(store.Commit());

    for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
        fs::remove(dir / name);
    LogCapture log;
    store.SetInt("after", 2);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "removed or replaced"));
    store.Close();

    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_EQ(reopened.GetInt("before"), 1);
    EXPECT_EQ(reopened.GetString("also before"), "x");
    EXPECT_EQ(reopened.GetInt("after"), 2);
}

TEST_F(PrefStoreWriteFailure, FileReplacedWhileOpenIsNotWrittenIntoTheOldOne) {
    PrefStore store;
    ASSERT_TRUE(store.Open(file));
    store.SetInt("mine", 1);
    ASSERT_TRUE(store.Commit());
    // Someone restores an older save over ours while the game runs.
    fs::path other = dir / "other.db";
    {
        PrefStore older;
        older.Open(other);
        older.SetInt("theirs", 5);
    }
    fs::rename(other, file);

    LogCapture log;
    store.SetInt("mine", 2);
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(Errors(log), 1);
    store.Close();
    PrefStore reopened;
    ASSERT_TRUE(reopened.Open(file));
    // Memory is what the game believes; the file now says the same.
    EXPECT_EQ(reopened.GetInt("mine"), 2);
    EXPECT_FALSE(reopened.HasKey("theirs"));
}

// Runs `body` in a child process and expects it to exit 0; the child may change limits that the
// test process must not.
template <class Body>
void InChild(Body body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(body());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "child failed at check " << WEXITSTATUS(status);
}

TEST_F(PrefStoreWriteFailure, DiskFullKeepsValuesAndLogsOnceUntilItClears) {
    InChild([&]() -> int {
        PrefStore store;
        if (!store.Open(file)) return 1;
        store.SetInt("early", 1);
        if (!store.Commit()) return 2;

        // The disk is full: no file of this process may grow by a byte.
        signal(SIGXFSZ, SIG_IGN);
        rlimit original{};
        getrlimit(RLIMIT_FSIZE, &original);
        rlimit full = original;
        full.rlim_cur = 0;
        if (setrlimit(RLIMIT_FSIZE, &full) != 0) return 3;

        LogCapture log;
        for (int frame = 0; frame < 5; ++frame) {
            store.SetInt("late", 100 + frame);
            store.SetString("big", std::string(20000, static_cast<char>('a' + frame)));
            if (store.Commit()) return 4;
        }
        if (Errors(log) != 1) return 5;
        if (store.GetInt("late") != 104 || store.GetInt("early") != 1) return 6;

        setrlimit(RLIMIT_FSIZE, &original);
        if (!store.Commit()) return 7;
        if (Errors(log) != 1) return 8;
        if (!log.Contains(LogLevel::Info, "saved")) return 9;
        store.Close();
        return 0;
    });
    PrefStore reopened;
    LogCapture log;
    ASSERT_TRUE(reopened.Open(file));
    EXPECT_TRUE(log.entries().empty());
    EXPECT_EQ(reopened.GetInt("early"), 1);
    EXPECT_EQ(reopened.GetInt("late"), 104);
    EXPECT_EQ(reopened.GetString("big"), std::string(20000, 'e'));
}

TEST_F(PrefStoreWriteFailure, FolderOutOfReachAtOpenJoinsTheFileWhenItAppears) {
    // A file where the save folder should be: the folder cannot be made.
    fs::path blocker = dir / "saves";
    prefs_test::WriteBytes(blocker, "in the way");
    fs::path target = blocker / "prefs.db";

    LogCapture log;
    PrefStore store;
    EXPECT_FALSE(store.Open(target));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot be opened"));
    EXPECT_TRUE(fs::is_regular_file(blocker)) << "nothing may be moved aside for this";

    store.SetInt("coins", 10);
    store.SetInt("stale", 1);
    store.DeleteKey("gone");
    EXPECT_FALSE(store.Commit());
    EXPECT_FALSE(store.Commit());
    EXPECT_EQ(Errors(log), 1);
    EXPECT_EQ(store.GetInt("coins"), 10);

    // The folder comes back with a store of its own in it.
    fs::remove(blocker);
    {
        PrefStore earlier;
        earlier.Open(target);
        earlier.SetInt("coins", 3);
        earlier.SetInt("level", 2);
        earlier.SetInt("gone", 9);
    }
    EXPECT_TRUE(store.Commit());
    EXPECT_EQ(Errors(log), 1);
    // What the game wrote meanwhile wins; the rest of the file joins it.
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_FALSE(store.HasKey("gone"));
    store.Close();

    ASSERT_TRUE(store.Open(target));
    EXPECT_EQ(store.GetInt("coins"), 10);
    EXPECT_EQ(store.GetInt("level"), 2);
    EXPECT_EQ(store.GetInt("stale"), 1);
    EXPECT_FALSE(store.HasKey("gone"));
}

}  // namespace

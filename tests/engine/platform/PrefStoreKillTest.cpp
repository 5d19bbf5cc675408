// A process killed at any moment, in the middle of a commit or not, leaves the store as it was
// before that commit or after it. A child commits in a loop; the parent kills it at random moments
// and checks every reopened store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace {

using engine::PrefStore;

constexpr int kKeys = 200;
constexpr int kRounds = 30;

std::string KeyName(int i) {
    return "key" + std::to_string(i);
}

// Every commit sets every key to the same n, so a store that shows two different values holds
// half a commit. After each commit the child reports n through the pipe.
[[noreturn]] void WriteForever(const std::filesystem::path& file, int report) {
    PrefStore store;
    store.Open(file);
    int n = store.GetInt("n");
    for (;;) {
        ++n;
        for (int i = 0; i < kKeys; ++i)
            store.SetInt(KeyName(i), n);
        // Something of another kind and size too, so pages split and the log grows unevenly.
        store.SetString("text", std::string(static_cast<std::size_t>(n % 3000), 't'));
        store.SetInt("n", n);
        if (!store.Commit()) _exit(3);
        if (write(report, &n, sizeof n) != sizeof n) _exit(4);
    }
}

TEST(PrefStoreKill, KilledWriterLeavesAWholeCommitEveryTime) {
    prefs_test::TempDir dir;
    const auto file = dir / "prefs.db";
    std::mt19937 rng(20261223);
    std::uniform_int_distribution<int> delayUs(0, 30000);

    int reported = 0;  // the last n the child said it committed
    int lastSeen = 0;
    int roundsWithProgress = 0;
    int roundsAheadOfReport = 0;  // killed after the commit landed but before the child said so
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriteForever(file, fds[1]);
        }
        close(fds[1]);
        // Even rounds kill at any moment, opening and recovery included; odd rounds wait for
        // the writer's first commit, so that they land in the thick of its commits.
        int n = 0;
        const bool inCommits = round % 2 == 1;
        if (inCommits && read(fds[0], &n, sizeof n) == sizeof n) reported = n;
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the writer stopped on its own, code " << WEXITSTATUS(status);
        while (read(fds[0], &n, sizeof n) == sizeof n)
            reported = n;
        close(fds[0]);

        engine::LogCapture log;
        PrefStore store;
        ASSERT_TRUE(store.Open(file));
        EXPECT_TRUE(log.entries().empty()) << log.entries().front().message;
        const int stored = store.GetInt("n");
        // Never behind what was reported committed, never more than the one commit in flight.
        ASSERT_GE(stored, reported);
        ASSERT_LE(stored, reported + 1);
        ASSERT_GE(stored, lastSeen);
        if (stored == reported + 1) ++roundsAheadOfReport;
        if (stored > lastSeen) ++roundsWithProgress;
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(store.GetInt(KeyName(i), 0), stored) << KeyName(i);
        ASSERT_EQ(store.GetString("text"),
                  std::string(static_cast<std::size_t>(stored % 3000), 't'));
        reported = lastSeen = stored;
    }
    // The writer got somewhere in every round that waited for it.
    EXPECT_GE(roundsWithProgress, kRounds / 2);
    RecordProperty("final_n", lastSeen);
    RecordProperty("rounds_ahead_of_report", roundsAheadOfReport);
}

}  // namespace

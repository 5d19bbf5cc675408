// A save that this process may not read or write is never taken for a broken one: it stays where
// it is, byte for byte. One that can be read but not written is played from, with one warning.
// And while commits fail, the frames wait longer and longer between attempts.
//
// Permissions mean nothing to root, so as root each case runs in a child that has become the
// unprivileged user "nobody".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PrefStore;

constexpr uid_t kNobody = 65534;

int Count(const LogCapture& log, LogLevel level) {
    int n = 0;
    for (const auto& e : log.entries())
        if (e.level == level) ++n;
    return n;
}

bool AnythingSetAside(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find("corrupt") != std::string::npos) return true;
    return false;
}

void WriteStore(const fs::path& file) {
    PrefStore store;
    store.Open(file);
    store.SetInt("GameLevel", 3);
    store.SetString("GameCoin", "1234.5");
    store.Close();
}

struct Case {
    const char* name;
    mode_t folderMode;
    bool withFile;
    mode_t fileMode;
    bool readOnly;     // loaded and played from; otherwise out of reach, kept in memory
    const char* says;  // what the one line says
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

const Case kCases[] = {
    {"unreadable file", 0777, true, 0000, false, "cannot read it"},
    {"read-only file", 0777, true, 0444, true, "the file cannot be written"},
    {"read-only folder", 0555, true, 0666, true, "its folder cannot be written"},
    {"missing file in a read-only folder", 0555, false, 0, false, "cannot create it"},
};

class PrefStorePermission : public ::testing::TestWithParam<Case> {
protected:
    prefs_test::TempDir dir;
    fs::path file = dir / "prefs.db";

    // Runs `body` as an unprivileged user; its return value is the number of the failed check,
    // 0 when all passed.
    void AsUnprivileged(const std::function<int()>& body) {
        if (geteuid() != 0) {
            EXPECT_EQ(body(), 0);
            return;
        }
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(100);
            _exit(body());
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFEXITED(status)) << "child died with signal " << WTERMSIG(status);
        if (WEXITSTATUS(status) == 100) GTEST_SKIP() << "cannot become an unprivileged user";
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed at check " << WEXITSTATUS(status);
    }
};

TEST_P(PrefStorePermission, IsKeptAsItIsAndNeverCalledInvalid) {
    const Case& c = GetParam();
    if (c.withFile) {
        WriteStore(file);
        ASSERT_EQ(chmod(file.c_str(), c.fileMode), 0);
    }
    ASSERT_EQ(chmod(dir.path().c_str(), c.folderMode), 0);
    const std::string before = c.withFile ? prefs_test::ReadBytes(file) : std::string();

    AsUnprivileged([&]() -> int {
        LogCapture log;
        PrefStore store;
        const bool opened = store.Open(file);
        if (!store.IsOpen()) return 1;
        if (opened != c.readOnly || store.IsReadOnly() != c.readOnly) {
            for (const auto& e : log.entries())
                std::fprintf(stderr, "%s\n", e.message.c_str());
            return 2;
        }
        if (log.entries().size() != 1) return 3;
        const auto& line = log.entries()[0];
        if (line.message.find(c.says) == std::string::npos) return 4;
        if (line.message.find("not a valid store") != std::string::npos) return 5;
        if (c.readOnly) {
            if (line.level != LogLevel::Warning) return 6;
            if (line.message.find("progress will not be kept") == std::string::npos) return 7;
            if (store.GetInt("GameLevel") != 3 || store.GetString("GameCoin") != "1234.5") return 8;
        } else if (line.level != LogLevel::Error) {
            return 9;
        }
        // Play goes on in memory; saving neither succeeds nor says more.
        for (int frame = 0; frame < 5; ++frame) {
            store.SetInt("GameLevel", 4 + frame);
            if (store.Commit()) return 10;
        }
        if (store.GetInt("GameLevel") != 8) return 11;
        if (log.entries().size() != 1) return 12;
        store.Close();
        return 0;
    });

    chmod(dir.path().c_str(), 0700);
    EXPECT_FALSE(AnythingSetAside(dir.path()));
    if (c.withFile) {
        chmod(file.c_str(), 0600);
        EXPECT_EQ(prefs_test::ReadBytes(file), before) << "the save is left as it was";
    } else {
        EXPECT_FALSE(fs::exists(file));
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, PrefStorePermission, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

// A folder that cannot be made: every frame's commit would try to reopen the store. Attempts come
// a second after the first failure, then 2, 4, 8... seconds apart, at most a minute; a save asked
// for outright (quit) tries at once.
TEST(PrefStoreBackOff, FramesWaitLongerAndLongerBetweenAttempts) {
    struct Case {
        double clearsAt;  // when the folder can be made
        double savedAt;   // the attempt that finds it: 0, 1, 3, 7, 15, 31, 63, 123, 183, 243...
    };
    for (const Case& c : {Case{2.0, 3.0}, Case{40.0, 63.0}, Case{200.0, 243.0}}) {
        SCOPED_TRACE(c.clearsAt);
        prefs_test::TempDir dir;
        const fs::path blocker = dir / "saves";
        prefs_test::WriteBytes(blocker, "in the way");
        LogCapture log;
        PrefStore store;
        store.Open(blocker / "prefs.db");
        double saved = -1;
        for (int frame = 0; frame < 60 * 300 && saved < 0; ++frame) {
            const double now = frame / 60.0;
            if (now == c.clearsAt) fs::remove(blocker);
            store.SetInt("coins", frame);
            if (store.CommitWhenDue(now)) saved = now;
        }
        EXPECT_EQ(saved, c.savedAt);
        EXPECT_EQ(Count(log, LogLevel::Error), 1) << "one line for the whole run of failures";
    }

    prefs_test::TempDir dir;
    const fs::path blocker = dir / "saves";
    prefs_test::WriteBytes(blocker, "in the way");
    PrefStore store;
    store.Open(blocker / "prefs.db");
    store.SetInt("coins", 1);
    EXPECT_FALSE(store.CommitWhenDue(0.0));
    fs::remove(blocker);
    EXPECT_FALSE(store.CommitWhenDue(0.5)) << "not due yet";
    EXPECT_TRUE(store.Commit()) << "quit saves whatever the wait";
}

}  // namespace

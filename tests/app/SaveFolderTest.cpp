// The executable and its save folder: one copy of the game per folder, a folder named on the
// command line that cannot be used is a usage error, and the system's stop signals end the run
// the way a phone's quit does, with the game saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/RunExecutable.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProcessResult;
using testing_support::RunFloorfall;

// A headless run of the game in the background, its output going to a file.
class Background {
public:
    Background(const fs::path& saveDir, const fs::path& output) : output_(output) {
        pid_ = fork();
        if (pid_ == 0) {
            std::FILE* out = std::freopen(output.c_str(), "w", stdout);
            if (!out || dup2(fileno(stdout), STDERR_FILENO) < 0) _exit(99);
            execl(FLOORFALL_EXECUTABLE, FLOORFALL_EXECUTABLE, "--headless", "--frames",
                  "1000000000", "--save-dir", saveDir.c_str(), static_cast<char*>(nullptr));
            _exit(98);
        }
    }
    ~Background() {
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits until the game has started (its log says the managers are up).
    bool WaitForStart() {
        for (int i = 0; i < 400; ++i) {
            if (Output().find("init over") != std::string::npos) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    // Sends the signal and returns the exit status (-1 when it did not exit normally).
    int Stop(int signal) {
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(output_);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    fs::path output_;
    pid_t pid_ = -1;
    bool waited_ = false;
};

class SaveFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("floorfall-savefolder-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Whether the store file holds the key.
    static bool StoreHolds(const fs::path& file, const char* key) {
        sqlite3* db = nullptr;
        bool found = false;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v2(db, "SELECT 1 FROM prefs WHERE key = ?1", -1, &stmt, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC);
                found = sqlite3_step(stmt) == SQLITE_ROW;
                sqlite3_finalize(stmt);
            }
        }
        sqlite3_close(db);
        return found;
    }
    static int Lines(const std::string& text) {
        int n = 0;
        for (char c : text)
            n += c == '\n';
        return n;
    }

    fs::path dir;
};

TEST_F(SaveFolderTest, ASecondCopyOnTheSameFolderSaysSoInOneLineAndExits) {
    Background first(dir / "saves", dir / "first.log");
    ASSERT_TRUE(first.WaitForStart()) << first.Output();

    ProcessResult second =
        RunFloorfall("--headless --frames 5 --save-dir " + (dir / "saves").string());
    EXPECT_EQ(second.code, 1) << second.output;
    EXPECT_EQ(Lines(second.output), 1) << second.output;
    EXPECT_NE(second.output.find("already running on " + (dir / "saves").string()),
              std::string::npos)
        << second.output;

    // Another folder is another game.
    ProcessResult other =
        RunFloorfall("--headless --frames 5 --save-dir " + (dir / "other").string());
    EXPECT_EQ(other.code, 0) << other.output;
    EXPECT_EQ(first.Stop(SIGTERM), 128 + SIGTERM);

    // Once the first has gone, the folder is free again.
    ProcessResult after =
        RunFloorfall("--headless --frames 5 --save-dir " + (dir / "saves").string());
    EXPECT_EQ(after.code, 0) << after.output;
}

TEST_F(SaveFolderTest, StopSignalsQuitAsAPhoneDoesAndKeepTheSave) {
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path saves = dir / ("saves" + std::to_string(signal));
        Background run(saves, dir / ("run" + std::to_string(signal) + ".log"));
        ASSERT_TRUE(run.WaitForStart()) << run.Output();
        EXPECT_FALSE(StoreHolds(saves / "prefs.db", "LeaveGameTimeKey"));
        EXPECT_EQ(run.Stop(signal), 128 + signal) << run.Output();
        EXPECT_NE(run.Output().find("stopped by signal " + std::to_string(signal)),
                  std::string::npos)
            << run.Output();
        // The leave time is written only by the quit: the quit-time save has run.
        EXPECT_TRUE(StoreHolds(saves / "prefs.db", "LeaveGameTimeKey"));
    }
}

TEST_F(SaveFolderTest, AnExplicitFolderThatCannotBeUsedIsAUsageErrorTheDefaultOnePlaysOn) {
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    const fs::path unusable = dir / "blocker" / "saves";
    ProcessResult r = RunFloorfall("--headless --frames 5 --save-dir " + unusable.string());
    EXPECT_EQ(r.code, 2) << r.output;
    EXPECT_EQ(Lines(r.output), 1) << r.output;
    EXPECT_NE(r.output.find("--save-dir " + unusable.string() + " cannot be used"),
              std::string::npos)
        << r.output;

    // The default folder under the same file: the store says so once, and the game plays on from
    // memory.
    ProcessResult d =
        RunFloorfall("--headless --frames 5", "XDG_DATA_HOME=" + (dir / "blocker").string());
    EXPECT_EQ(d.code, 0) << d.output;
    EXPECT_NE(d.output.find("ran 5 frames headless"), std::string::npos) << d.output;
    int storeErrors = 0;
    for (size_t at = d.output.find("[error] Preference store"); at != std::string::npos;
         at = d.output.find("[error] Preference store", at + 1))
        ++storeErrors;
    EXPECT_EQ(storeErrors, 1) << d.output;
}

}  // namespace

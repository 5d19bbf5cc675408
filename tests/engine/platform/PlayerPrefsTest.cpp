// The game's preferences survive a restart: the runtime reset closes the store, and the next use
// reads the file again, as a new process would.
#include "engine/platform/PlayerPrefs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/platform/PrefStore.h"
#include "tests/engine/platform/PrefsTestSupport.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::PlayerPrefs;

// Checks that preferences reach the disk and are read back from it. The store belongs to the
// process and is opened on first use in the folder set at that time, while a runtime reset commits
// what is staged and closes it, so a reset followed by a read stands for a new run of the game.
// The fixture sets a temp folder before each of its tests, then resets and gives the folder back.
// The frame test has no fixture and does the same by hand.
void Restart() {
    engine::ResetRuntime();
}

// Sets an environment variable for the length of a test, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied into a string because the pointer from getenv may not survive the change made
        // below. An empty optional means the variable was not set, which the destructor tells
        // apart from one set to an empty text.
        if (const char* old = getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::SetSaveDirectory(dir / "saves"); }
    void TearDown() override {
        // The store is closed before the folder goes back to the default, and before the temp
        // folder object ends with the fixture.
        Restart();
        PlayerPrefs::SetSaveDirectory({});
    }
    prefs_test::TempDir dir;
};

TEST_F(PlayerPrefsTest, ValuesComeBackFromTheFileAfterARestart) {
    PlayerPrefs::SetInt("GameCoin", 1500);
    PlayerPrefs::SetFloat("Volume", 0.75f);
    PlayerPrefs::SetString("LastTime", "2026-01-02 03:04:05");
    PlayerPrefs::SetInt("Temp", 1);
    PlayerPrefs::DeleteKey("Temp");
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_regular_file(dir / "saves" / "prefs.db"));

    Restart();
    // Proof that the restart reads the file: change it behind the game's back first.
    {
        // The inner scope ends this connection before PlayerPrefs opens the file again.
        prefs_test::RawDb raw(PlayerPrefs::SaveFile());
        raw.Exec("UPDATE prefs SET value = 1600 WHERE key = 'GameCoin'");
    }
    EXPECT_EQ(PlayerPrefs::GetInt("GameCoin"), 1600);
    EXPECT_EQ(PlayerPrefs::GetFloat("Volume"), 0.75f);
    EXPECT_EQ(PlayerPrefs::GetString("LastTime"), "2026-01-02 03:04:05");
    EXPECT_FALSE(PlayerPrefs::HasKey("Temp"));
    EXPECT_EQ(PlayerPrefs::GetInt("Temp", -1), -1);
}

TEST_F(PlayerPrefsTest, RestartCommitsWhatTheLastFrameStaged) {
    PlayerPrefs::SetInt("GameCoin", 10);
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("GameCoin"), 10);
}

TEST_F(PlayerPrefsTest, DeleteAllSurvivesARestart) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetString("b", "x");
    PlayerPrefs::Save();
    Restart();
    // This is the first use after the restart, so it must open the file and clear what the earlier
    // run left there, not just values in memory.
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("c", 3);
    PlayerPrefs::Save();
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_EQ(PlayerPrefs::GetInt("c"), 3);
}

TEST_F(PlayerPrefsTest, CloseAtTheEndOfARunLeavesOnlyTheStore) {
    PlayerPrefs::SetInt("GameCoin", 5);
    PlayerPrefs::Save();
    // Staged but not saved, so the 6 read back at the end shows that Close commits.
    PlayerPrefs::SetInt("GameCoin", 6);
    PlayerPrefs::Close();
    // Listed while the store is closed; the GetInt at the end opens it again.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir / "saves"))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"prefs.db"});
    EXPECT_EQ(PlayerPrefs::GetInt("GameCoin"), 6);
}

TEST_F(PlayerPrefsTest, SaveBeforeAnyUseOpensNothing) {
    Restart();
    // With no store open, saving counts as a success and does not even create the folder.
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_FALSE(fs::exists(dir / "saves"));
}

TEST_F(PlayerPrefsTest, ChangingTheFolderSavesTheOldStoreAndOpensTheNewOne) {
    PlayerPrefs::SetInt("where", 1);
    // The 1 is only staged at this point, so the change of folder has to commit it to the old
    // store for it to be found there later.
    PlayerPrefs::SetSaveDirectory(dir / "other");
    EXPECT_FALSE(PlayerPrefs::HasKey("where"));
    PlayerPrefs::SetInt("where", 2);
    PlayerPrefs::SetSaveDirectory(dir / "saves");
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 1);
    PlayerPrefs::SetSaveDirectory(dir / "other");
    EXPECT_EQ(PlayerPrefs::GetInt("where"), 2);
}

TEST_F(PlayerPrefsTest, DefaultFolderFollowsXdgDataHomeThenHome) {
    PlayerPrefs::SetSaveDirectory({});
    const fs::path xdg = dir / "xdg";
    const fs::path home = dir / "home";
    {
        ScopedEnv x("XDG_DATA_HOME", xdg.c_str());
        ScopedEnv h("HOME", home.c_str());
        EXPECT_EQ(PlayerPrefs::SaveDirectory(), xdg / "floorfall");
        PlayerPrefs::SetInt("k", 1);
        EXPECT_TRUE(PlayerPrefs::Save());
        EXPECT_TRUE(fs::is_regular_file(xdg / "floorfall" / "prefs.db"));
        // Closes the store under xdg while the variables still point there, so that the last part
        // of the test opens a new one under home.
        Restart();
    }
    // Unset, empty and relative values are all treated as no value, and the folder under HOME is
    // used.
    struct Case {
        const char* xdg;
        fs::path expected;
    } const cases[] = {
        {nullptr, home / ".local/share/floorfall"},
        {"", home / ".local/share/floorfall"},
        {"relative/data", home / ".local/share/floorfall"},  // not absolute: not a valid value
    };
    for (const Case& c : cases) {
        ScopedEnv x("XDG_DATA_HOME", c.xdg);
        ScopedEnv h("HOME", home.c_str());
        EXPECT_EQ(PlayerPrefs::SaveDirectory(), c.expected) << (c.xdg ? c.xdg : "unset");
    }
    ScopedEnv h("HOME", home.c_str());
    ScopedEnv x("XDG_DATA_HOME", nullptr);
    PlayerPrefs::SetInt("k", 2);
    EXPECT_TRUE(PlayerPrefs::Save());
    EXPECT_TRUE(fs::is_regular_file(home / ".local/share/floorfall/prefs.db"));
    // Runs before the two ScopedEnv objects put the real variables back, so the store is closed
    // while HOME is still the temp one.
    Restart();
}

}  // namespace

namespace {

// The frame's writes reach the file when the frame ends, without anyone calling Save.
TEST(PlayerPrefsFrame, AFrameCommitsWhatItWrote) {
    testing_support::TempDir temp("prefs-frame");
    const std::filesystem::path& dir = temp.path();
    // Closes any store that an earlier test left open, so that the value below goes to the new
    // folder.
    engine::ResetRuntime();
    engine::PlayerPrefs::SetSaveDirectory(dir);
    engine::PlayerPrefs::SetInt("frame", 42);
    engine::App::Frame(1.0f / 60.0f);
    {
        // A second store sees only what is in the file. Asking PlayerPrefs would prove nothing,
        // since it also returns values that are merely staged.
        engine::PrefStore other;
        other.Open(dir / "prefs.db");
        EXPECT_EQ(other.GetInt("frame", 0), 42);
    }
    engine::ResetRuntime();
    engine::PlayerPrefs::SetSaveDirectory({});
}

}  // namespace

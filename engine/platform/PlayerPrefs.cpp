#include "engine/platform/PlayerPrefs.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/core/App.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSync.h"
#include "engine/platform/PrefStore.h"

namespace engine {
namespace {

struct PrefsState {
    PrefStore store;
    std::filesystem::path directory;  // empty: the default
};

PrefsState& State() {
    // Never destroyed: a commit from a static destructor could run after the log is gone. The app
    // saves at quit, and the reset below closes the store between runs in one process.
    static PrefsState& state = *new PrefsState;
    // A restart closes the store; its next use reads the file again, as a new process would.
    static ResetHook hook([] { state.store.Close(); });
    // What a frame wrote is committed when the frame ends, in one transaction.
    static const bool committing = [] {
        // While the file cannot be written, the frames wait between attempts (see
        // PrefStore::CommitWhenDue); a save asked for outright (quit) always tries.
        App::AddStageHandler(FrameStage::Commit, [] {
            if (!state.store.IsOpen()) return;
            const bool staged = state.store.HasStagedChanges();
            if (state.store.CommitWhenDue(Time::unscaledTime()) && staged) FileSync::Changed();
        });
        return true;
    }();
    (void)committing;
    return state;
}

PrefStore& Store() {
    PrefsState& s = State();
    if (!s.store.IsOpen()) s.store.Open(PlayerPrefs::SaveFile());
    return s.store;
}

std::filesystem::path DefaultDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // Relative values are invalid by the XDG rules and would land wherever the game was started.
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "floorfall";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    std::filesystem::path base = home && *home ? std::filesystem::path(home) : ".";
    return base / ".local" / "share" / "floorfall";
}

}  // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Store().GetInt(key, defaultValue);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Store().GetFloat(key, defaultValue);
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Store().GetString(key, defaultValue);
}

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}

bool PlayerPrefs::HoldsString(std::string_view key, std::string_view value) {
    return Store().HoldsString(key, value);
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}

void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}

bool PlayerPrefs::Save() {
    // Called every frame: a store never used has nothing to write and is not opened for it.
    PrefStore& store = State().store;
    if (!store.IsOpen()) return true;
    const bool staged = store.HasStagedChanges();
    const bool saved = store.Commit();
    if (staged && saved) FileSync::Changed();
    return saved;
}

void PlayerPrefs::Close() {
    PrefStore& store = State().store;
    const bool staged = store.HasStagedChanges();
    store.Close();
    if (staged) FileSync::Changed();
}

void PlayerPrefs::SetSaveDirectory(std::filesystem::path directory) {
    PrefsState& s = State();
    if (directory == s.directory) return;
    s.store.Close();
    s.directory = std::move(directory);
}

std::filesystem::path PlayerPrefs::SaveDirectory() {
    const PrefsState& s = State();
    return s.directory.empty() ? DefaultDirectory() : s.directory;
}

std::filesystem::path PlayerPrefs::SaveFile() {
    return SaveDirectory() / "prefs.db";
}

}  // namespace engine

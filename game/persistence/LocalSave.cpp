/*
 * Passes each call straight to the preference store, so a write skips LocalDataBuffer's cache. A
 * key that cache also holds is overwritten by its next SaveAll.
 */
#include "game/persistence/LocalSave.h"

#include "engine/platform/PlayerPrefs.h"

namespace game {

using engine::PlayerPrefs;

int LocalSave::GetInt(std::string_view key, int defaultValue) {
    return PlayerPrefs::GetInt(key, defaultValue);
}

float LocalSave::GetFloat(std::string_view key, float defaultValue) {
    return PlayerPrefs::GetFloat(key, defaultValue);
}

std::string LocalSave::GetString(std::string_view key, std::string_view defaultValue) {
    return PlayerPrefs::GetString(key, defaultValue);
}

bool LocalSave::GetBool(std::string_view key, bool defaultValue) {
    // The default travels as 1 or 0, so a missing key compares back to it; a stored 2 gives false
    // whatever the default.
    return PlayerPrefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}

bool LocalSave::HasKey(std::string_view key) {
    return PlayerPrefs::HasKey(key);
}

void LocalSave::SetInt(std::string_view key, int value) {
    PlayerPrefs::SetInt(key, value);
}

void LocalSave::SetFloat(std::string_view key, float value) {
    PlayerPrefs::SetFloat(key, value);
}

void LocalSave::SetString(std::string_view key, std::string_view value) {
    PlayerPrefs::SetString(key, value);
}

void LocalSave::SetBool(std::string_view key, bool value) {
    PlayerPrefs::SetInt(key, value ? 1 : 0);
}

// Leaves LocalDataBuffer's cache filled, so its entries return with the next SaveAll.
void LocalSave::DeleteAll() {
    PlayerPrefs::DeleteAll();
}

}  // namespace game

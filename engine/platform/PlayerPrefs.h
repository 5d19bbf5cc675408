#pragma once
// The game's door to its saved preferences: one store in the save folder, opened at first use.
// Writes are kept in memory until the commit at the end of every frame (spaced out while the file
// cannot be written) or Save; a frame's writes therefore reach the file together or not at all.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    // Whether the key holds exactly this string, without copying what it holds.
    static bool HoldsString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits what is staged in one transaction; nothing staged costs nothing. True when the file
    // holds every change.
    static bool Save();
    // Saves and lets go of the file; the next use opens it again. For the very end of a run: the
    // file is left tidy, with no write-ahead log beside it.
    static void Close();

    // Where the store lives: set by the command line, else $XDG_DATA_HOME/floorfall, else
    // ~/.local/share/floorfall. An empty path returns to that default. Changing it saves and
    // closes the store that is open; the next use opens the one in the new folder. The folder is
    // created when the store opens. It is not reset with the runtime: a restart finds its files
    // where it left them.
    static void SetSaveDirectory(std::filesystem::path directory);
    static std::filesystem::path SaveDirectory();
    // SaveDirectory() / "prefs.db".
    static std::filesystem::path SaveFile();
};

}  // namespace engine

#pragma once
// The cache in front of the preference store through which nearly all saved state goes: reads
// fill the cache, writes stay in it, and SaveAll writes the whole cache to the store at the
// moments LocalDataBufferDriver chooses (every 30 s, pause, focus loss, quit, ShutDown).
//
// Store encodings, which are the save format: int, float and string as themselves; bool as the
// integer 1 or 0 (only 1 reads as true); double as text with 15 significant digits in one fixed
// form ("." decimals, "E+15" exponents), so a phone whose language changes still reads its save.
#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/UtilityText.h"

namespace game {

class LocalDataBuffer {
public:
    // Each kind has its own cache: a key cached as int is not found by GetFloat. A default is
    // never cached, so a later read with another default returns that other default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static double GetDouble(std::string_view key, double defaultValue = 0.0);

    // A number used as a key reads and writes under its text form.
    template <class T>
    requires(std::is_arithmetic_v<T>&& std::is_constructible_v<FormatArg, T>) static int GetInt(
        T obj, int defaultValue = 0) {
        return GetInt(KeyOf(obj), defaultValue);
    }

    // Writes stay in the cache until the next SaveAll.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static void SetDouble(std::string_view key, double value);

    // Any cache, then the store.
    static bool HasKey(std::string_view key);

    // Every cached entry to the store, kind by kind: int, bool, float, string, double. A key
    // cached under two kinds ends up as the one written later.
    static void SaveAll();
    // Empties every cache and the store.
    static void DeleteAll();

    // The double encoding, shared with whoever reads the store directly.
    static std::string EncodeDouble(double value) {
        return Utility::Text::FormatGeneral(value, 15);
    }
    static bool DecodeDouble(std::string_view text, double& out) {
        return Utility::Text::TryParseDouble(text, out);
    }

private:
    template <class T>
    static std::string KeyOf(T obj) {
        return Utility::Text::Format("{0}", obj);
    }
};

}  // namespace game

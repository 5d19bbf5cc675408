#pragma once
// Saved settings that go straight to the preference store, past the cache: a few settings are
// written the moment they change. Bools are the integer 1 or 0, as in the cache.
#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/UtilityText.h"

namespace game {

class LocalSave {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = "");
    // True only for a stored 1.
    static bool GetBool(std::string_view key, bool defaultValue = false);
    static bool HasKey(std::string_view key);

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void SetBool(std::string_view key, bool value);
    static void DeleteAll();

    // A number used as a key reads and writes under its text form.
    template <class T>
    requires(std::is_arithmetic_v<T>&& std::is_constructible_v<FormatArg, T>) static int GetInt(
        T obj, int defaultValue = 0) {
        return GetInt(Utility::Text::Format("{0}", obj), defaultValue);
    }
    template <class T>
    requires(std::is_arithmetic_v<T>&& std::is_constructible_v<FormatArg, T>) static void SetInt(
        T obj, int value) {
        SetInt(Utility::Text::Format("{0}", obj), value);
    }
};

}  // namespace game

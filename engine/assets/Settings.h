#pragma once
// A component's settings in a template, read with defaults. A value of the wrong type is an
// error that names the template file and the place of the value in it.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace engine {

class Settings {
public:
    Settings(const nlohmann::json& json, std::string where);

    bool Has(const char* key) const;
    float Float(const char* key, float def = 0) const;
    int Int(const char* key, int def = 0) const;
    bool Bool(const char* key, bool def = false) const;
    std::string String(const char* key, const std::string& def = {}) const;
    Vector2 Vec2(const char* key, Vector2 def = {}) const;
    Vector3 Vec3(const char* key, Vector3 def = {}) const;
    // [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
    Color ColorValue(const char* key, Color def = Color::white()) const;
    std::vector<float> Floats(const char* key) const;
    std::vector<std::string> Strings(const char* key) const;
    // A nested object or the elements of an array, with their place in the file.
    Settings Child(const char* key) const;
    std::vector<Settings> Array(const char* key) const;

    const nlohmann::json& raw() const { return *json_; }
    const std::string& where() const { return where_; }
    [[noreturn]] void Fail(const std::string& message) const;
    [[noreturn]] void Fail(const char* key, const std::string& message) const;

private:
    const nlohmann::json* Find(const char* key) const;
    const nlohmann::json* json_;
    std::string where_;
};

}  // namespace engine

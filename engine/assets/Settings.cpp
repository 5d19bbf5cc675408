/*
 * Reads typed values out of one JSON object, giving the caller's default when a key is absent and
 * throwing TemplateError when a value has the wrong type, length or range. The readers look keys
 * up through Find and report through Fail, which puts the place held in where_ in front of the
 * message. Child and Array return further Settings with a longer place, so an error deep in a tree
 * still names its position. The JSON is held by pointer, not copied, so it must outlive this
 * object and every Settings made from it.
 */
#include "engine/assets/Settings.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/assets/TemplateError.h"

namespace engine {

Settings::Settings(const nlohmann::json& j, std::string where)
    : json_(&j), where_(std::move(where)) {}

const nlohmann::json* Settings::Find(const char* key) const {
    // On a value that is not an object every key counts as absent, so the readers return their
    // defaults instead of failing.
    if (!json_->is_object()) return nullptr;
    auto it = json_->find(key);
    // An explicit null is found like any other value, so a reader rejects it rather than falling
    // back to the default.
    return it == json_->end() ? nullptr : &*it;
}

bool Settings::Has(const char* key) const {
    return Find(key) != nullptr;
}

void Settings::Fail(const std::string& message) const {
    throw TemplateError(where_ + ": " + message);
}

void Settings::Fail(const char* key, const std::string& message) const {
    throw TemplateError(where_ + ", \"" + key + "\": " + message);
}

float Settings::Float(const char* key, float def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (!v->is_number()) Fail(key, "expected a number");
    // A double past float's range would turn into an endless number on the way.
    const double d = v->get<double>();
    if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        Fail(key, "number out of range");
    return static_cast<float>(d);
}

int Settings::Int(const char* key, int def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    // A number written as 2.0 is refused as well, because the parser stores it as floating point.
    if (!v->is_number_integer()) Fail(key, "expected a whole number");
    // Read wide and checked: a narrowing read would wrap 4294967297 round to 1.
    const bool fits =
        v->is_number_unsigned()
            ? v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
            : v->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                  v->get<std::int64_t>() <= std::numeric_limits<int>::max();
    // Unsigned values are compared separately because 18446744073709551615 read as signed would be
    // -1 and would pass the check.
    if (!fits) Fail(key, "whole number out of range");
    return static_cast<int>(v->get<std::int64_t>());
}

bool Settings::Bool(const char* key, bool def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (!v->is_boolean()) Fail(key, "expected true or false");
    return v->get<bool>();
}

std::string Settings::String(const char* key, const std::string& def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (!v->is_string()) Fail(key, "expected a string");
    return v->get<std::string>();
}

std::vector<float> Settings::Floats(const char* key) const {
    std::vector<float> out;
    const nlohmann::json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) Fail(key, "expected an array of numbers");
    for (const nlohmann::json& e : *v) {
        if (!e.is_number()) Fail(key, "expected an array of numbers");
        const double d = e.get<double>();
        if (std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
            Fail(key, "number out of range");
        out.push_back(static_cast<float>(d));
    }
    return out;
}

std::vector<std::string> Settings::Strings(const char* key) const {
    std::vector<std::string> out;
    const nlohmann::json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) Fail(key, "expected an array of strings");
    for (const nlohmann::json& e : *v) {
        if (!e.is_string()) Fail(key, "expected an array of strings");
        out.push_back(e.get<std::string>());
    }
    return out;
}

Vector2 Settings::Vec2(const char* key, Vector2 def) const {
    // Floats returns an empty list for an absent key, which the length check would reject, so
    // absence is settled first.
    if (!Has(key)) return def;
    std::vector<float> f = Floats(key);
    if (f.size() != 2) Fail(key, "expected [x, y]");
    return {f[0], f[1]};
}

Vector3 Settings::Vec3(const char* key, Vector3 def) const {
    if (!Has(key)) return def;
    std::vector<float> f = Floats(key);
    if (f.size() != 3) Fail(key, "expected [x, y, z]");
    return {f[0], f[1], f[2]};
}

Color Settings::ColorValue(const char* key, Color def) const {
    const nlohmann::json* v = Find(key);
    if (!v) return def;
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        // The lengths include the '#', so 7 means six digits and 9 means eight. Checking every
        // digit here keeps stoul from throwing or stopping early, and eight hex digits still fit
        // in 32 bits.
        bool ok = !s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9) &&
                  s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto bits = static_cast<std::uint32_t>(std::stoul(s.substr(1), nullptr, 16));
        return Color::FromHex(bits, s.size() == 9);
    }
    // Anything that is not a string must be an array of numbers, which Floats checks. With three
    // numbers alpha is 1, so [1, 0, 0] is opaque red.
    std::vector<float> f = Floats(key);
    if (f.size() != 3 && f.size() != 4) Fail(key, "expected [r, g, b] or [r, g, b, a]");
    return {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

Settings Settings::Child(const char* key) const {
    const nlohmann::json* v = Find(key);
    // Static because the returned Settings keeps a pointer to it; a local object would be gone by
    // the time the caller reads from it.
    static const nlohmann::json empty = nlohmann::json::object();
    if (!v) return Settings(empty, where_ + "." + key);
    if (!v->is_object()) Fail(key, "expected an object");
    return Settings(*v, where_ + "." + key);
}

std::vector<Settings> Settings::Array(const char* key) const {
    std::vector<Settings> out;
    const nlohmann::json* v = Find(key);
    if (!v) return out;
    if (!v->is_array()) Fail(key, "expected an array");
    // Elements are not checked for type here. The index goes into the place, so the second element
    // of "items" ends in ".items[1]".
    for (size_t i = 0; i < v->size(); ++i)
        out.emplace_back((*v)[i], where_ + "." + key + "[" + std::to_string(i) + "]");
    return out;
}

}  // namespace engine

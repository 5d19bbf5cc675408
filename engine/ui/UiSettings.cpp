/*
 * Checks and reads component settings, and translates between objects and the slash-separated
 * paths that name them. FindPath and PathBetween are counterparts: one resolves a path below a
 * transform, the other builds it for saving.
 */
#include "engine/ui/UiSettings.h"

#include <cctype>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine::ui_settings {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
    // With equal lengths assured, one index can walk both strings.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

void CheckKeys(const Settings& s, std::initializer_list<const char*> known) {
    const nlohmann::json& j = s.raw();
    if (!j.is_object()) return;
    for (auto it = j.begin(); it != j.end(); ++it) {
        // The "type" key is accepted for any component, so callers need not list it.
        if (it.key() == "type") continue;
        bool ok = false;
        for (const char* k : known)
            if (it.key() == k) ok = true;
        if (!ok) s.Fail("unknown setting \"" + it.key() + "\"");
    }
}

int Enum(const Settings& s, const char* key, std::initializer_list<const char*> names, int def) {
    if (!s.Has(key)) return def;
    const nlohmann::json& v = s.raw()[key];
    int count = static_cast<int>(names.size());
    // Only whole numbers count as an index: with three names 0 to 2 pass and 3 fails, while 1.0
    // falls through to the last Fail.
    if (v.is_number_integer()) {
        int n = v.get<int>();
        if (n < 0 || n >= count) s.Fail(key, "no such value " + std::to_string(n));
        return n;
    }
    if (v.is_string()) {
        std::string text = v.get<std::string>();
        int i = 0;
        for (const char* name : names) {
            if (SameLetters(text, name)) return i;
            ++i;
        }
        std::string all;
        for (const char* name : names)
            all += (all.empty() ? "" : ", ") + std::string(name);
        s.Fail(key, "\"" + text + "\" is not one of " + all);
    }
    // No return follows, so this function relies on Fail not returning.
    s.Fail(key, "expected a name or a number");
}

// A value outside the list, negative ones included, gives an empty string.
const char* EnumName(std::initializer_list<const char*> names, int value) {
    int i = 0;
    for (const char* name : names)
        if (i++ == value) return name;
    return "";
}

GameObject* FindPath(const Transform* from, std::string_view path) {
    if (!from) return nullptr;
    if (path.empty()) return from->gameObject();
    Transform* t = from->Find(path);
    return t ? t->gameObject() : nullptr;
}

std::string PathBetween(const Transform* from, const Transform* to) {
    if (!from || !to || from == to) return {};
    std::vector<const Transform*> chain;
    // Climbs from the target, so the chain runs from the bottom up. For Panel/Row/Mark seen from
    // Panel it holds Mark, then Row.
    for (const Transform* t = to; t && t != from; t = t->parent())
        chain.push_back(t);
    // If the climb ended at a root instead of at `from`, the last parent is null and there is no
    // path.
    if (chain.empty() || chain.back()->parent() != from) return {};
    std::string path;
    // Walks the chain backwards to put the topmost name first, giving "Row/Mark".
    for (size_t i = chain.size(); i-- > 0;) {
        if (!path.empty()) path += '/';
        path += chain[i]->gameObject()->name;
    }
    return path;
}

void Put(nlohmann::json& out, const char* key, Vector2 v) {
    out[key] = nlohmann::json::array({v.x, v.y});
}

}  // namespace engine::ui_settings

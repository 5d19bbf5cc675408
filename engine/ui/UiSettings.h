#pragma once
// Small readers shared by the UI components' template settings: a check that every key is one
// the component knows (a misspelt setting is an error, not a silent default), enumerations read
// by name in any letter case or by number, and child paths resolved once the object exists.
#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/assets/Settings.h"
#include "engine/core/Vector2.h"

namespace engine {

class Transform;
class GameObject;

namespace ui_settings {

// Fails on the first key that is neither "type" nor one of `known`.
void CheckKeys(const Settings& s, std::initializer_list<const char*> known);

// An enumeration setting: one of `names` (any letter case) or its index as a number.
int Enum(const Settings& s, const char* key, std::initializer_list<const char*> names, int def);
const char* EnumName(std::initializer_list<const char*> names, int value);

// The object at a slash-separated path below `from`; an empty path is `from` itself.
GameObject* FindPath(const Transform* from, std::string_view path);
// The path from `from` down to `to`, empty when `to` is `from`; "" also when `to` is not below
// `from` (then the caller cannot save the reference as a path).
std::string PathBetween(const Transform* from, const Transform* to);

void Put(nlohmann::json& out, const char* key, Vector2 v);

}  // namespace ui_settings
}  // namespace engine

/*
 * Keeps two tables, one from a name to the factory that builds a component and one from a C++ type
 * back to its name. Add fills both, Create and Has read the first, and NameOf reads the second. An
 * unknown name gives null.
 */
#include "engine/assets/ComponentRegistry.h"

#include <map>
#include <unordered_map>

namespace engine {
namespace {

struct Registry {
    std::map<std::string, ComponentRegistry::Factory, std::less<>> byName;
    std::unordered_map<std::type_index, std::string> names;
};

// Types are code, not run state: the registry is not reset with the runtime.
Registry& Get() {
    static Registry registry;
    return registry;
}

}  // namespace

void ComponentRegistry::Add(const std::string& name, std::type_index type, Factory factory) {
    // A repeated name replaces the earlier factory. A type added under two names can be built by
    // either, but NameOf reports the later one.
    Get().byName[name] = std::move(factory);
    Get().names[type] = name;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto& r = Get().byName;
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second();
}

bool ComponentRegistry::Has(std::string_view name) {
    return Get().byName.find(name) != Get().byName.end();
}

const std::string& ComponentRegistry::NameOf(const Component& c) {
    static const std::string none;
    auto& n = Get().names;
    auto it = n.find(std::type_index(typeid(c)));
    return it == n.end() ? none : it->second;
}

}  // namespace engine

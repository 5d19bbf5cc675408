#pragma once
// Builds components by the type names templates use. Each module registers its components once
// at start-up (engine/compose's RegisterEngineComponents, and the game's own).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/Component.h"

namespace engine {

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(const std::string& name) {
        Add(name, typeid(T), [] { return std::make_unique<T>(); });
    }
    static void Add(const std::string& name, std::type_index type, Factory factory);
    static std::unique_ptr<Component> Create(std::string_view name);
    static bool Has(std::string_view name);
    // The registered name of a component's type; empty for an unregistered one.
    static const std::string& NameOf(const Component& c);
};

}  // namespace engine

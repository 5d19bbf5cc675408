#pragma once
// The short name of a type ("TimerUpdate" for game::TimerUpdate), as the object of a component
// singleton is named.
#include <string>
#include <typeinfo>

namespace game {

std::string ShortTypeName(const std::type_info& type);
// The name with its namespaces ("game::TimerUpdate").
std::string FullTypeName(const std::type_info& type);

template <class T>
const std::string& ShortTypeName() {
    static const std::string name = ShortTypeName(typeid(T));
    return name;
}

}  // namespace game

/*
 * Turns a type's mangled name into readable text with the C++ ABI's demangler; the short name is
 * cut out of the full one.
 */
#include "game/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace game {

std::string FullTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler returns malloc'd memory, so it must be released with std::free, not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : type.name();
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = FullTypeName(type);
    // Drop namespaces, but not the "::" inside template arguments.
    size_t templ = full.find('<');
    // The search runs backwards from the first '<': a::Box<b::C> gives Box<b::C>.
    size_t cut = full.rfind("::", templ == std::string::npos ? full.size() : templ);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace game

#pragma once
// Enumerations whose names appear in tables, keys and texts: each one declares its table of names
// once (a specialisation of EnumNames<E>), and parsing and formatting go through that table.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace game {

// Specialised beside each enumeration:
//   template <> struct EnumNames<EnumCorpseType> {
//       static constexpr std::string_view typeName = "EnumCorpseType";
//       static constexpr std::array<std::pair<EnumCorpseType, std::string_view>, 8> values{...};
//   };
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::typeName;
    EnumNames<E>::values;
};

namespace enum_detail {

constexpr char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// A whole decimal number with an optional sign, nothing else around it.
constexpr std::optional<long long> ParseWholeNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return std::nullopt;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
        if (value > (1LL << 40)) return std::nullopt;
    }
    return negative ? -value : value;
}

}  // namespace enum_detail

// The value named by `text` in any letter case, or by its number. Only defined values are
// accepted: a number that names no value is refused like an unknown name, so nothing downstream
// ever meets an enumeration value the game does not know.
template <NamedEnum E>
constexpr std::optional<E> ParseEnum(std::string_view text) {
    for (const auto& [value, name] : EnumNames<E>::values)
        if (enum_detail::EqualsIgnoreCase(name, text)) return value;
    if (auto number = enum_detail::ParseWholeNumber(text)) {
        for (const auto& [value, name] : EnumNames<E>::values)
            if (static_cast<long long>(value) == *number) return value;
    }
    return std::nullopt;
}

// The declared name of a value; empty for a value outside the table.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>::values)
        if (v == value) return name;
    return {};
}

template <NamedEnum E>
constexpr std::string_view EnumTypeName() {
    return EnumNames<E>::typeName;
}

}  // namespace game

#pragma once
// The base of every record class: the row being read and the typed readers of its cells. A
// reader never fails a row; a bad cell is reported and the field takes its zero value.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "game/refdata/EnumNames.h"
#include "game/refdata/RefRow.h"
#include "game/refdata/RefText.h"

namespace game {

// The kinds a list element or a key can have.
template <class T>
concept RefValueKind =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> ||
    std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::string> || NamedEnum<T>;

class RefBase {
public:
    virtual ~RefBase() = default;

    virtual std::string GetFirstKeyName() const { return "refbase"; }
    // Record classes call this first, then read their columns in table order.
    virtual void LoadByLine(const RefRow& _value, int _line) {
        lineValue = &_value;
        line = _line;
    }
    // The name messages give the table by ("RefCorpse").
    virtual std::string_view ClassName() const { return "RefBase"; }
    // What names the saved state a record's row binds when that is not the record's own key
    // ("Id 3"), empty when it binds none. Two rows naming the same state would bind one saved
    // key twice, so the loader refuses the later one.
    virtual std::string SavedStateKey() const { return {}; }
    // The line the record was read from.
    int Line() const { return line; }

    // The current row is shared by every record; forget it once a record is read.
    static void ClearData() { lineValue = nullptr; }

    // One list element: see the readers below for what each kind accepts.
    template <RefValueKind T>
    static std::optional<T> ParseValue(std::string_view _value);

protected:
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    double GetDouble(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    std::string GetString(std::string_view key) const;
    template <NamedEnum E>
    E GetEnum(std::string_view key) const;
    // A ";"-separated list cell.
    template <RefValueKind T>
    std::vector<T> GetList(std::string_view key) const;
    // A list cut out of a given text at `separator`.
    template <RefValueKind T>
    std::vector<T> GetList(std::string_view orgi, char separator) const;

    int line = 0;

    static inline const RefRow* lineValue = nullptr;

private:
    // The cell, or nullptr after reporting the missing column.
    const std::string* Cell(std::string_view key) const;
    void LogCellError(std::string_view key, std::string_view text) const;
    static void LogEnumError(std::string_view key, std::string_view enumName,
                             std::string_view text);
    static void LogParseFailure(std::string_view kind, std::string_view value,
                                std::string_view failure);
    static void LogEmptyListText(std::string_view text);
    static void LogListElementFailure(std::string_view text);
};

template <NamedEnum E>
E RefBase::GetEnum(std::string_view key) const {
    const std::string* cell = Cell(key);
    if (cell == nullptr) {
        LogEnumError(key, EnumTypeName<E>(), "");
        return E{};
    }
    if (cell->empty()) return E{};
    if (std::optional<E> value = ParseEnum<E>(*cell)) return *value;
    LogEnumError(key, EnumTypeName<E>(), *cell);
    return E{};
}

template <RefValueKind T>
std::optional<T> RefBase::ParseValue(std::string_view _value) {
    if (_value.empty()) return T{};
    std::string_view value = reftext::Trim(_value);
    if constexpr (std::is_same_v<T, std::string>) {
        return std::string(value);
    } else if constexpr (std::is_same_v<T, float>) {
        if (value.empty() || value == "0") return 0.0f;
        if (auto v = reftext::ParseFloat(value)) return *v;
        LogParseFailure("float", value, "not a number");
    } else if constexpr (std::is_same_v<T, int>) {
        if (auto v = reftext::ParseInt(value)) return *v;
        LogParseFailure("int", value, "not a whole number in range");
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        if (auto v = reftext::ParseLong(value)) return *v;
        LogParseFailure("long", value, "not a whole number in range");
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto v = reftext::ParseBool(value)) return *v;
        LogParseFailure("bool", value, "not true or false");
    } else {
        if (auto v = ParseEnum<T>(value)) return *v;
        LogParseFailure(EnumTypeName<T>(), value, "no such value");
    }
    return std::nullopt;
}

template <RefValueKind T>
std::vector<T> RefBase::GetList(std::string_view key) const {
    std::vector<T> list;
    const std::string* cell = Cell(key);
    if (cell == nullptr || cell->empty()) return list;
    for (std::string_view element : reftext::Split(*cell, ';')) {
        std::optional<T> value = ParseValue<T>(element);
        if (!value) LogCellError(key, *cell);
        // A failed element keeps its place (as the zero value) so positions still line up.
        list.push_back(value ? std::move(*value) : T{});
    }
    return list;
}

template <RefValueKind T>
std::vector<T> RefBase::GetList(std::string_view orgi, char separator) const {
    std::vector<T> list;
    if (orgi.empty()) {
        LogEmptyListText(orgi);
        return list;
    }
    for (std::string_view element : reftext::Split(orgi, separator)) {
        std::optional<T> value = ParseValue<T>(element);
        if (!value) LogListElementFailure(orgi);
        list.push_back(value ? std::move(*value) : T{});
    }
    return list;
}

}  // namespace game

#pragma once
// The table parser and the step that turns parsed rows into records.
//
// Text format: lines are cut at line feeds (two feeds in a row give no line) and numbered from 1;
// a line that is blank after trimming is skipped but keeps its number. Line `fieldLine` holds the
// tab-separated field names; every line from `contentLine` on is a row of tab-separated cells,
// keyed by its first cell exactly as written. Lines before the field line are free for comments.
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Log.h"
#include "game/refdata/EnumNames.h"
#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"
#include "game/refdata/RefTable.h"
#include "game/refdata/RefText.h"

namespace game {

template <class T>
class BaseRefDataMgr;

class D2TableMgr {
public:
    // An empty table when the text is missing, else the parse of it under `resourceName`.
    static RefTable LoadTable(std::string_view resourceName,
                              const std::optional<std::string>& tableText, int fieldLine = 2,
                              int contentLine = 3);
    // The parser; `tableName` only names the table in messages.
    static RefTable LoadTableByText(std::string_view tableName, std::string_view tableText,
                                    int fieldLine = 2, int contentLine = 3);

    // Builds one record per row into `_table`. A row whose record fails is reported and dropped.
    template <class TKey, class TValue>
    static bool LoadByTable(RefMap<TKey, TValue>& _table, const RefTable& tableInfo);

    // Builds the record of one row and stores it under the key from its key column; a later
    // record with the same key replaces the earlier one.
    template <class TKey, class TValue>
    static void LoadGenericLineBySelf(RefMap<TKey, TValue>& _table, const RefRow& _value,
                                      int _line);

    // The record class's name without "Ref", in lower case: RefCorpse -> "corpse".
    template <class TValue>
    static std::string TableNameOf();

private:
    template <class T>
    friend class BaseRefDataMgr;

    // Where every table's text comes from: the resource "refdata/<name>", or nothing after
    // reporting it missing.
    static std::optional<std::string> LoadRefDataText(const std::string& name);

    static std::string LowerAscii(std::string_view text);
};

template <class TValue>
std::string D2TableMgr::TableNameOf() {
    std::string_view name = TValue::kClassName;
    return LowerAscii(name.size() > 3 ? name.substr(3) : std::string_view());
}

template <class TKey, class TValue>
bool D2TableMgr::LoadByTable(RefMap<TKey, TValue>& _table, const RefTable& tableInfo) {
    const std::string name = TableNameOf<TValue>();
    // Counts the rows handed over, so it matches the file's line number only when no line
    // before a row was skipped.
    int counter = 3;
    for (const RefTable::Entry& row : tableInfo) {
        try {
            LoadGenericLineBySelf(_table, row.second, counter);
        } catch (const std::exception& e) {
            engine::Log::Error(e.what());
            engine::Log::Error(name + "表第" + std::to_string(counter) +
                               "行解析错误 字段填写错误或是枚举不存在或是存在空行");
        }
        ++counter;
    }
    engine::Log::Info("LoadTable:<" + name + "> end !!! cnt:" + std::to_string(_table.Count()));
    return true;
}

template <class TKey, class TValue>
void D2TableMgr::LoadGenericLineBySelf(RefMap<TKey, TValue>& _table, const RefRow& _value,
                                       int _line) {
    static_assert(std::is_base_of_v<RefBase, TValue>, "records derive from RefBase");
    auto record = std::make_unique<TValue>();
    const std::string* cell = _value.Find(record->GetFirstKeyName());
    std::string_view keyText = cell ? std::string_view(*cell) : std::string_view();

    TKey key{};
    if constexpr (std::is_same_v<TKey, int>) {
        key = reftext::ParseInt(keyText).value_or(0);
    } else if constexpr (std::is_same_v<TKey, std::string>) {
        key = std::string(keyText);
    } else if constexpr (NamedEnum<TKey>) {
        key = ParseEnum<TKey>(keyText).value_or(TKey{});
    }

    // The shared current row must not outlive this row, whatever the record does.
    struct ClearRow {
        ~ClearRow() { RefBase::ClearData(); }
    } clearRow;
    record->LoadByLine(_value, _line);
    RefBase::ClearData();
    // A row that would keep its progress under another row's saved key is a table error: the
    // second binding would fail in the middle of start-up, and the two would share one save.
    if (const std::string state = record->SavedStateKey(); !state.empty()) {
        for (const auto& entry : _table) {
            if (entry.key == key || entry.value->SavedStateKey() != state) continue;
            throw std::runtime_error(TableNameOf<TValue>() + ".txt line " + std::to_string(_line) +
                                     ": " + state + " is already taken by the row at line " +
                                     std::to_string(entry.value->Line()) +
                                     "; both would keep their progress under one saved key");
        }
    }
    _table.Set(key, std::move(record));
}

}  // namespace game

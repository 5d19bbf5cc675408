#pragma once
// The generic table loader: fetches a record class's table by its name and fills the class's map.
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "game/core/Singleton.h"
#include "game/refdata/D2TableMgr.h"
#include "game/refdata/RefMap.h"

namespace game {

template <class T>
class BaseRefDataMgr : public Singleton<T> {
public:
    // Loads the table of record class TValue (resource "refdata/<name>") into `_table`.
    template <class TKey, class TValue>
    static void LoadGeneric(RefMap<TKey, TValue>& _table) {
        const std::string name = D2TableMgr::TableNameOf<TValue>();
        engine::Log::Info("LoadTable:<" + name + "> start ...");
        const std::optional<std::string> text = D2TableMgr::LoadRefDataText(name);
        const RefTable table = D2TableMgr::LoadTable(name, text, 2, 3);
        D2TableMgr::LoadByTable(_table, table);
    }
};

}  // namespace game

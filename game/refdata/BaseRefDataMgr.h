#pragma once
// The generic table loader: fetches a record class's table by its name and fills the class's map.
// The one instance is made on first use and dropped at a runtime reset.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "game/refdata/D2TableMgr.h"
#include "game/refdata/RefMap.h"

namespace game {

template <class T>
class BaseRefDataMgr {
public:
    static T& Instance() {
        static std::unique_ptr<T> instance;
        static engine::ResetHook hook([] { instance.reset(); });
        if (!instance) instance = std::make_unique<T>();
        return *instance;
    }

    // Loads the table of record class TValue (resource "refdata/<name>") into `_table`.
    template <class TKey, class TValue>
    static void LoadGeneric(RefMap<TKey, TValue>& _table) {
        const std::string name = D2TableMgr::TableNameOf<TValue>();
        engine::Log::Info("LoadTable:<" + name + "> start ...");
        const std::optional<std::string> text = D2TableMgr::LoadRefDataText(name);
        const RefTable table = D2TableMgr::LoadTable(name, text, 2, 3);
        D2TableMgr::LoadByTable(_table, table);
    }

protected:
    BaseRefDataMgr() = default;
};

}  // namespace game

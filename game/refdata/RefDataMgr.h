#pragma once
// Loads every reference table once, at start-up, before any manager is initialised.
#include "game/refdata/BaseRefDataMgr.h"

namespace game {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // All seven tables, units and texts first: later tables may be formatted with them.
    void InitBasic();
    // The loading steps that may spread over frames; this game has none, so it reports its
    // start and end and returns.
    void Init();
};

}  // namespace game

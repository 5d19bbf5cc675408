#pragma once
// Loads every reference table once, at start-up, before any manager is initialised.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "game/refdata/BaseRefDataMgr.h"

namespace game {

class RefDataMgr : public BaseRefDataMgr<RefDataMgr> {
public:
    // All seven tables, units and texts first: later tables may be formatted with them.
    void InitBasic();
    // A routine that runs the loading steps that may spread over frames, one after the other,
    // each to its end. This game has none: the routine reports its start and its end in its
    // first step and finishes.
    std::unique_ptr<engine::Routine> Init();

private:
    std::vector<std::function<std::unique_ptr<engine::Routine>()>> initRoutines;
};

}  // namespace game

#pragma once
// One mission of one game level: what it counts, how far, and what it pays.
#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"
#include "game/refdata/RewardType.h"
#include "game/refdata/TaskAddWay.h"
#include "game/refdata/TaskTarget.h"

namespace game {

class RefTask : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefTask";

    int Index = 0;
    int TaskID = 0;  // also names the mission's saved state
    int Level = 0;
    game::TaskTarget TaskTarget = game::TaskTarget::Null;
    double TargetCount = 0.0;
    game::TaskAddWay TaskAddWay{};  // an empty cell gives 0, which names neither way
    int Reward = 0;
    std::string Desc;  // format text; {0} is TargetCount
    game::RewardType RewardType = game::RewardType::None;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }
    std::string SavedStateKey() const override { return "TaskID " + std::to_string(TaskID); }

    static RefMap<int, RefTask>& cacheMap();
    // The row of that key, or nullptr after logging "error RefTask key:<key>".
    static const RefTask* GetRef(int key);
};

}  // namespace game

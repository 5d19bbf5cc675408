#pragma once
// One upgrade: its effect, its price curve, its gain per level, and whether coins or diamonds
// pay for it.
#include <string>
#include <string_view>

#include "game/refdata/EnumUpgradeItem.h"
#include "game/refdata/EnumUpgradeType.h"
#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"

namespace game {

class RefUpgradeData : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefUpgradeData";

    int Id = 0;
    int Index = 0;  // place number; the game finds some upgrades by it
    EnumUpgradeItem UpgradeItem = EnumUpgradeItem::AttackPower;
    int MaxLevel = 0;
    float BaseCost = 0.0f;
    float CostAdd = 0.0f;
    std::string Icon;
    std::string Tittle;
    float GainPerLevel = 0.0f;
    bool UsePercent = false;
    std::string Content;
    EnumUpgradeType UpgradeType = EnumUpgradeType::Common;

    std::string GetFirstKeyName() const override { return "Id"; }
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }
    std::string SavedStateKey() const override { return "Index " + std::to_string(Index); }

    static RefMap<int, RefUpgradeData>& cacheMap();
    // The first row, in table order, whose Index (not its key) is `index`; nullptr, silently,
    // when there is none.
    static const RefUpgradeData* GetRef(int index);
};

}  // namespace game

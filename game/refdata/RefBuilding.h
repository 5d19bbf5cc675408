#pragma once
// One floor of one game level's building: its life, its unlock price and the dissolve offset of
// the building's crumbling look.
#include <string>
#include <string_view>
#include <vector>

#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"

namespace game {

class RefBuilding : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefBuilding";

    int Index = 0;
    int Level = 0;
    int Layer = 0;  // floor number, 1 at the bottom
    float MaxLife = 0.0f;
    double UnlockCoin = 0.0;
    float BuildOffset = 0.0f;

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }

    static RefMap<int, RefBuilding>& cacheMap();
    static const RefBuilding* GetRef(int key);
    // Every floor of that level, in table order.
    static std::vector<const RefBuilding*> GetBuilding(int level);
    // The first row of that level and floor, or nullptr.
    static const RefBuilding* GetBuilding(int level, int layer);
};

}  // namespace game

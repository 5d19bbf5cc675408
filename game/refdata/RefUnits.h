#pragma once
// The suffixes of large numbers: row n names 1000^(n+1) (K, M, B, T, then two letters).
#include <string>
#include <string_view>

#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"

namespace game {

class RefUnits : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefUnits";

    int UnitsID = 0;
    std::string Part;

    std::string GetFirstKeyName() const override { return "UnitsID"; }
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }

    static RefMap<int, RefUnits>& cacheMap();
    // The row of that key, or nullptr after logging "error RefUnits key:<key>".
    static const RefUnits* GetRef(int key);
};

}  // namespace game

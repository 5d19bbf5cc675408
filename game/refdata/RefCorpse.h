#pragma once
// One zombie type: where it sits in the unlock chain, its prices and gains, its models and texts.
#include <string>
#include <string_view>
#include <vector>

#include "game/refdata/EnumCorpseType.h"
#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"

namespace game {

class RefCorpse : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefCorpse";

    int Index = 0;
    int Id = 0;  // the type before it in the unlock chain has Id - 1
    int UnlockLevel = 0;
    std::vector<std::string> PrefabName;  // model templates; each new zombie takes one
    EnumCorpseType CorpseType = EnumCorpseType::Common;
    int MaxLevel = 0;
    float BaseCost = 0.0f;
    float UnlockCost = 0.0f;
    float CostAdd = 0.0f;
    float GainPerLevel = 0.0f;
    std::string Icon;
    std::string Tittle;
    bool UsePercent = false;
    std::string Content;
    std::string Effect;  // format text; {0} is the type's special value

    std::string GetFirstKeyName() const override { return "Index"; }
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }
    std::string SavedStateKey() const override { return "Id " + std::to_string(Id); }

    // One of the model template names, each equally likely; empty when the row lists none.
    std::string GetRandomPrefabName() const;

    static RefMap<int, RefCorpse>& cacheMap();
    static const RefCorpse* GetRef(int key);
};

}  // namespace game

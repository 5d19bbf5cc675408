#pragma once
// One tip shown from the main screen, plain or with a reward for watching its advertisement.
#include <string>
#include <string_view>
#include <vector>

#include "game/refdata/RefBase.h"
#include "game/refdata/RefMap.h"
#include "game/refdata/RewardType.h"

namespace game {

class RefInformation : public RefBase {
public:
    static constexpr std::string_view kClassName = "RefInformation";

    int Index = 0;  // the rows carry 0 .. N-1 without gaps
    std::string Tittle;
    std::string Icon;
    std::string BtnTip;
    std::string Content;
    game::RewardType RewardType = game::RewardType::None;
    int RewardCount = 0;

    std::string GetFirstKeyName() const override { return "Index"; }
    // Also enters a reward tip into rewardInformations, so records are made by the loader only.
    void LoadByLine(const RefRow& _value, int _line) override;
    std::string_view ClassName() const override { return kClassName; }

    static RefMap<int, RefInformation>& cacheMap();
    // The tips with a reward, in load order.
    static std::vector<const RefInformation*>& rewardInformations();
    static const RefInformation* GetRef(int key);
    // A fifth of the draws comes from the reward tips, the rest from all tips.
    static const RefInformation* GetRandomInformation();
};

}  // namespace game

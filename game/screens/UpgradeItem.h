#pragma once
// One row of the upgrade dialog (and the capacity row of the zombie dialog): an upgrade's icon,
// title, description, level, total gain and progress to its maximum, a buy button with the price
// in the upgrade's currency, and a video button that grants several levels at once while coins
// fall short. The row follows the balances only while its dialog is open.
#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class UpgradeData;

class UpgradeItem : public engine::Component {
public:
    UpgradeData* upgradeData = nullptr;
    engine::Image* imgIcon = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Text* txtAdd = nullptr;
    engine::Text* txtTittle = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Text* txtLevel = nullptr;
    engine::Button* btnUpgrade = nullptr;
    engine::Text* txtCost = nullptr;
    engine::Image* imgCostIcon = nullptr;
    engine::GameObject* goNone = nullptr;
    engine::Button* btnAd = nullptr;
    engine::GameObject* adNone = nullptr;
    engine::Text* txtLevelCount = nullptr;
    // The levels the video grants: the number on the button when it was last refreshed.
    int freeLevelUpCount = 0;

    // Binds the row to an upgrade once; the row keeps following its level for its life.
    void Init(UpgradeData* data);
    // The dialog opened: follow the balances and the video's loading, and show the state now.
    void Enter();
    // The dialog closed: stop following them.
    void Close();
    void RefreshData();
    void RefreshAdBtn();

    void OnDestroy() override;

private:
    bool IsEpic() const;
    void OnBtnUpgrade();
    void OnBtnAd();
    void SuccessAd();
    void OnCoinChange(double coin);
    void OnDiamondChange(int diamond);
    void OnLevelUp(int level);
    void OnRewardAdLoad(const MsgArgs& objs);

    bool entered_ = false;
    // What the texts show now: they are written again only when these change, so that the
    // balance's ten ticks a second rebuild no strings while the dialog is open.
    int shownLevel_ = -1;
    double shownCost_ = -1;
    int shownFree_ = -1;
};

}  // namespace game

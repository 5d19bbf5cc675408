#pragma once
// The zombie dialog: the zombie capacity upgrade first, then one row per special zombie type,
// all made once with the window from pooled templates and following the game only while open.
#include <vector>

#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class SpecialZombieItem;
class UpgradeItem;

class SpecialZombieWindow : public BaseWindowWrapper<SpecialZombieWindow> {
public:
    static constexpr int CapacityUpgradeIndex = 6;

    engine::Transform* tranContent = nullptr;
    engine::Button* btnClose = nullptr;
    UpgradeItem* capacityUpgradeItem = nullptr;
    std::vector<SpecialZombieItem*> itemList;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void OnDestroy() override;

private:
    void OnBtnClose();
};

}  // namespace game

#pragma once
// The shop: every upgrade but the zombie capacity (which the zombie dialog sells), common ones
// for coins on one tab and epic ones for diamonds on the other, one pooled row each, made once
// with the window. The common tab shows at every open.
#include <vector>

#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class GameObject;
class Text;
class Transform;
}  // namespace engine

namespace game {

class UpgradeItem;

class UpgradeWindow : public BaseWindowWrapper<UpgradeWindow> {
public:
    engine::Text* txtLevel = nullptr;
    engine::Button* btnCommon = nullptr;
    engine::Button* btnEpic = nullptr;
    engine::GameObject* goCommon = nullptr;
    engine::GameObject* goEpic = nullptr;
    engine::Button* btnClose = nullptr;
    engine::Transform* tranCommonContent = nullptr;
    engine::Transform* tranEpicContent = nullptr;
    // Every row, in the order of the upgrade list.
    std::vector<UpgradeItem*> itemList;

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnOpen() override;
    void OnClose() override;
    void OnDestroy() override;

    void ShowCommon();
    void ShowEpic();

private:
    void OnBtnClose();
};

}  // namespace game

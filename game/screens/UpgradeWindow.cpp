/*
 * Builds the rows once in InitCtrl and from then on only moves them through the window's stages.
 * OnPreOpen paints them while the window is still hidden, OnOpen lets them start listening, and
 * OnClose makes them stop. The two tabs are containers of which one is shown at a time; the rows
 * of the hidden one are refreshed, entered and closed along with the others.
 */
#include "game/screens/UpgradeWindow.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/core/UtilityText.h"
#include "game/economy/GameMgr.h"
#include "game/economy/UpgradeData.h"
#include "game/economy/UpgradeMgr.h"
#include "game/persistence/LocalBindIntValue.h"
#include "game/refdata/RefLanguage.h"
#include "game/screens/DialogParts.h"
#include "game/screens/UpgradeItem.h"

namespace game {

using namespace dialog_parts;

void UpgradeWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    txtLevel = Util::GetChildControl<engine::Text>(go, "Root/BG/Lv");
    btnCommon = Util::GetChildControl<engine::Button>(go, "Root/BG/btnCommon");
    btnEpic = Util::GetChildControl<engine::Button>(go, "Root/BG/btnEpic");
    goCommon = Child(go, "Root/BG/commonBG");
    goEpic = Child(go, "Root/BG/epicBG");
    btnClose = Util::GetChildControl<engine::Button>(go, "Root/BG/btnClose");
    tranCommonContent = go->transform()->Find("Root/BG/commonBG/Scroll View/Viewport/Content");
    tranEpicContent = go->transform()->Find("Root/BG/epicBG/Scroll View/Viewport/Content");
    if (btnClose) btnClose->onClick.Add(engine::MakeHandler(this, &UpgradeWindow::OnBtnClose));
    if (btnCommon) btnCommon->onClick.Add(engine::MakeHandler(this, &UpgradeWindow::ShowCommon));
    if (btnEpic) btnEpic->onClick.Add(engine::MakeHandler(this, &UpgradeWindow::ShowEpic));

    for (const auto& data : UpgradeMgr::Instance()->UpgradeList) {
        if (data->RefData->UpgradeItem == EnumUpgradeItem::GrowCapacity) continue;
        // A type other than Epic lands on the common tab.
        const bool epic = data->RefData->UpgradeType == EnumUpgradeType::Epic;
        engine::Transform* parent = epic ? tranEpicContent : tranCommonContent;
        engine::GameObject* row = ObjectPool::Instance()->Get("UI", "UpgradeItem", parent, true);
        if (!row) continue;  // the pool has logged the missing template
        // The row object comes from a pool and may already carry the component, which is then used
        // again instead of being added twice.
        UpgradeItem* item = Util::AddMissingComponent<UpgradeItem>(row);
        // The row keeps a plain pointer; the upgrade manager's list stays the owner, so its
        // entries must outlive the rows.
        item->Init(data.get());
        row->transform()->SetLocalPosition({0, 0, 0});
        itemList.push_back(item);
    }
}

void UpgradeWindow::OnPreOpen() {
    const int level = GameMgr::Instance()->Level->Value();
    SetLabel(txtLevel, Utility::Text::Format(RefLanguage::GetValue("等级 {0}"), level));
    ShowCommon();
    // The rows follow the balances from the end of the open animation; until then they show the
    // state at the open rather than the one they last closed with.
    for (UpgradeItem* item : itemList) {
        item->RefreshData();
        item->RefreshAdBtn();
    }
}

void UpgradeWindow::OnOpen() {
    // With an animated opening this runs at the animation's end, otherwise during DoOpen itself.
    for (UpgradeItem* item : itemList)
        item->Enter();
}

void UpgradeWindow::OnClose() {
    BaseWindow::OnClose();
    for (UpgradeItem* item : itemList)
        item->Close();
}

void UpgradeWindow::OnDestroy() {
    BaseWindowWrapper<UpgradeWindow>::OnDestroy();
    // Drops only the pointers; the row objects are not released here.
    itemList.clear();
}

void UpgradeWindow::ShowCommon() {
    SetShown(goCommon, true);
    SetShown(goEpic, false);
}

void UpgradeWindow::ShowEpic() {
    SetShown(goCommon, false);
    SetShown(goEpic, true);
}

void UpgradeWindow::OnBtnClose() {
    CloseWindow();
}

}  // namespace game

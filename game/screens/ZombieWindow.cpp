/*
 * Creates the capacity row and the special zombie rows in InitCtrl, then passes the window's
 * opening and closing on to them. A row whose template is missing is left out, so the capacity
 * pointer may stay null and the list may be shorter than the data it comes from.
 */
#include "game/screens/ZombieWindow.h"

#include "engine/ui/Button.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/economy/UpgradeMgr.h"
#include "game/screens/UpgradeItem.h"
#include "game/screens/ZombieItem.h"
#include "game/zombies/CorpseMgr.h"

namespace game {

void SpecialZombieWindow::InitCtrl() {
    engine::GameObject* go = gameObject();
    tranContent = go->transform()->Find("Root/BG/Items/Scroll View/Viewport/Content");
    btnClose = Util::GetChildControl<engine::Button>(go, "Root/BG/btnClose");
    if (btnClose)
        btnClose->onClick.Add(engine::MakeHandler(this, &SpecialZombieWindow::OnBtnClose));

    if (engine::GameObject* row =
            ObjectPool::Instance()->Get("UI", "ZombieCount", tranContent, true)) {
        capacityUpgradeItem = Util::AddMissingComponent<UpgradeItem>(row);
        // Found by index here, while the upgrade window leaves the same upgrade out by its
        // GrowCapacity value, so the two must keep meaning one entry.
        capacityUpgradeItem->Init(UpgradeMgr::Instance()->GetUpgradeData(CapacityUpgradeIndex));
        row->transform()->SetLocalPosition({0, 0, 0});
    }
    for (const auto& data : CorpseMgr::Instance()->CorpseDataList) {
        if (data->RefData->CorpseType == EnumCorpseType::Common) continue;
        engine::GameObject* row =
            ObjectPool::Instance()->Get("UI", "SpecialZombieItem", tranContent, true);
        if (!row) continue;  // the pool has logged the missing template
        row->transform()->SetLocalPosition({0, 0, 0});
        SpecialZombieItem* item = Util::AddMissingComponent<SpecialZombieItem>(row);
        item->Init(data.get());
        itemList.push_back(item);
    }
}

// The rows subscribe and refresh before the open animation, so they already show current values
// and follow changes while it plays.
void SpecialZombieWindow::OnPreOpen() {
    if (capacityUpgradeItem) capacityUpgradeItem->Enter();
    for (SpecialZombieItem* item : itemList)
        item->Enter();
}

void SpecialZombieWindow::OnClose() {
    BaseWindow::OnClose();
    if (capacityUpgradeItem) capacityUpgradeItem->Close();
    for (SpecialZombieItem* item : itemList)
        item->Close();
}

void SpecialZombieWindow::OnDestroy() {
    BaseWindowWrapper<SpecialZombieWindow>::OnDestroy();
    // Cleared so that nothing reaches the rows through this window after its destruction.
    capacityUpgradeItem = nullptr;
    itemList.clear();
}

void SpecialZombieWindow::OnBtnClose() {
    CloseWindow();
}

}  // namespace game

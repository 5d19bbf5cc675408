#include "game/screens/TaskWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/core/ObjectPool.h"
#include "game/core/Send.h"
#include "game/core/Util.h"
#include "game/economy/TaskMgr.h"
#include "game/screens/MissionItem.h"

namespace game {

void TaskWindow::InitCtrl() {
    tranRoot = transform()->Find("Root/BG/missions");
    btnClose = Util::GetChildControl<engine::Button>(this, "Root/BG/btnClose");
    if (btnClose)
        btnClose->onClick.Add(
            engine::MakeHandler(static_cast<BaseWindow*>(this), &BaseWindow::CloseWindow));
}

void TaskWindow::OnPreOpen() {
    AddMission();
}

void TaskWindow::OnClose() {
    BaseWindow::OnClose();
    ClearMission();
}

void TaskWindow::AddMission() {
    if (!missionItemList.empty()) ClearMission();
    if (!tranRoot || !TaskMgr::HasInstance()) return;
    for (TaskData* task : TaskMgr::Instance()->ShowList) {
        engine::GameObject* go = ObjectPool::Instance()->Get("UI", "mission", tranRoot, true);
        MissionItem* item = go ? go->GetComponent<MissionItem>() : nullptr;
        if (!item) {
            // The row template is part of the game's resources; without it the list stays
            // short rather than showing rows that do nothing.
            engine::Log::Error("TaskWindow: Prefab/UI/mission has no MissionItem row");
            if (go) ObjectPool::Instance()->Recycle(go);
            continue;
        }
        go->transform()->SetLocalPosition({0, 0, 0});
        // A row recycled as the window's close animation ended kept the shrunk scale of that
        // moment in the pool; it comes back at its own size.
        go->transform()->SetLocalScale(engine::Vector3::one());
        item->Init();
        item->SetData(task);
        missionItemList.push_back(item);
    }
}

void TaskWindow::ClearMission() {
    // Clearing a row can hand it straight to a rebuild, so the list is emptied first.
    std::vector<MissionItem*> rows;
    rows.swap(missionItemList);
    for (MissionItem* row : rows)
        row->Clear();
}

void TaskWindow::InitMsg() {
    if (listening_) return;
    listening_ = true;
    Send::RegisterMsg(SendType::TaskStateChange,
                      engine::MakeHandler(this, &TaskWindow::OnTaskStateChangeMsg));
}

void TaskWindow::ClearMsg() {
    if (!listening_) return;
    listening_ = false;
    if (!Send::HasInstance()) return;
    Send::UnregisterMsg(SendType::TaskStateChange,
                        engine::MakeHandler(this, &TaskWindow::OnTaskStateChangeMsg));
}

void TaskWindow::OnTaskStateChangeMsg(const MsgArgs&) {
    AddMission();
}

void TaskWindow::OnDestroy() {
    BaseWindowWrapper<TaskWindow>::OnDestroy();
    ClearMsg();
    // The rows may already be gone with the world; their own teardown unsubscribes them.
    missionItemList.clear();
}

}  // namespace game

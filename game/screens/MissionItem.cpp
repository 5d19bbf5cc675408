/*
 * Binds one pooled row to one mission at a time. Init finds the controls, SetData moves the row's
 * two listeners to the new mission and fills the fixed texts, and from then on the mission's own
 * events redraw the cover and the progress bar. taskData is both the mission on show and the
 * record of where the listeners sit, so it changes only together with them. Init has to come
 * before SetData, which writes through the pointers Init fills and skips the ones that are null.
 */
#include "game/screens/MissionItem.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ObjectPool.h"
#include "game/core/Util.h"
#include "game/economy/TaskData.h"

namespace game {
namespace {

const char* RewardSprite(RewardType type) {
    switch (type) {
        case RewardType::Diamond:
            return "Atlas/UI/diamond";
        case RewardType::DoubleSpeed:
            return "Atlas/UI/bolt";
        case RewardType::DoubleGet:
            return "Atlas/UI/star";
        // Coins, and any reward type without a case above, get the coin icon.
        default:
            return "Atlas/UI/coin";
    }
}

}  // namespace

void MissionItem::Init() {
    // hooked_ outlives a trip through the pool. Without it each reuse would add another handler,
    // and one click would call TryComplete several times.
    if (hooked_) return;
    hooked_ = true;
    txtTittle = Util::GetChildControl<engine::Text>(this, "BG/txtTitle");
    txtContent = Util::GetChildControl<engine::Text>(this, "BG/Text");
    imgFill = Util::GetChildControl<engine::Image>(this, "BG/fillBg/fill");
    txtProgress = Util::GetChildControl<engine::Text>(this, "BG/fillBg/Text");
    btnCollect = Util::GetChildControl<engine::Button>(this, "BG/btnCollect");
    txtRewardCount = Util::GetChildControl<engine::Text>(this, "BG/btnCollect/txtCount");
    imgReward = Util::GetChildControl<engine::Image>(this, "BG/btnCollect/icon");
    if (engine::Transform* t = transform()->Find("BG/btnCollect/None")) goNone = t->gameObject();
    if (btnCollect) btnCollect->onClick.Add(engine::MakeHandler(this, &MissionItem::OnBtnCollect));
}

void MissionItem::SetData(TaskData* task) {
    // Must run before taskData is overwritten, because it removes the listeners from the mission
    // stored there. With a null task the row ends up bound to nothing and keeps its old texts.
    Unsubscribe();
    taskData = task;
    if (!task) return;
    task->OnTaskStateChange.Add(engine::MakeHandler(this, &MissionItem::OnTaskStateChange));
    task->TaskNum.AddListener(engine::MakeHandler(this, &MissionItem::OnTaskNumChange), true);
    // Called by hand so the cover fits the state the mission is already in. taskData has to be set
    // by now, or the handler's own check would drop the call.
    OnTaskStateChange(task);
    if (txtTittle) txtTittle->SetText(Util::GetTaskTittle(task->TaskTarget()));
    if (txtContent) txtContent->SetText(task->GetDesc());
    if (txtRewardCount) txtRewardCount->SetText(std::to_string(task->RefData->Reward));
    if (imgReward) imgReward->SetSpritePath(RewardSprite(task->RefData->RewardType));
}

void MissionItem::OnTaskStateChange(TaskData* task) {
    // A state change that began before this row was handed to another mission still reaches
    // it once (the event calls the listeners it had when it began): only its own mission counts.
    if (!task || task != taskData) return;
    if (goNone) goNone->SetActive(task->TaskState() == TaskState::Start);
}

// The reported number is ignored: the fill and the text are both read from the mission, so they
// describe the same moment.
void MissionItem::OnTaskNumChange(double) {
    if (!taskData) return;
    if (imgFill) imgFill->SetFillAmount(taskData->GetProgress());
    if (txtProgress) txtProgress->SetText(taskData->GetProgressDesc());
}

void MissionItem::OnBtnCollect() {
    if (taskData) taskData->TryComplete();
}

void MissionItem::Clear() {
    // Comes before the recycle, so that a row lying in the pool is no longer redrawn by its former
    // mission.
    Unsubscribe();
    if (ObjectPool::HasInstance()) ObjectPool::Instance()->Recycle(gameObject());
}

// The handlers are rebuilt from the same object and method that SetData passed in, which is how
// they are matched for removal. Clearing taskData makes a second call do nothing, so Clear
// followed by OnDestroy is fine.
void MissionItem::Unsubscribe() {
    if (!taskData) return;
    taskData->OnTaskStateChange.Remove(engine::MakeHandler(this, &MissionItem::OnTaskStateChange));
    taskData->TaskNum.RemoveListener(engine::MakeHandler(this, &MissionItem::OnTaskNumChange));
    taskData = nullptr;
}

void MissionItem::OnDestroy() {
    // A row going with the world while it still shows a mission leaves no listener behind.
    Unsubscribe();
}

}  // namespace game

/*
 * Owns the task records and keeps ShowList as raw pointers into them, rebuilt when the game level
 * or a task's state changes. GameMgr::Init has to run before Init, which listens to its Level.
 * Progress goes through AddTaskProgress into TaskData, and a resulting state change comes back
 * through OnTaskStateChange.
 */
#include "game/economy/TaskMgr.h"

#include "game/economy/GameMgr.h"

namespace game {

void TaskMgr::Init() {
    taskDataList.clear();
    // Cleared along with the records, since its pointers would otherwise dangle.
    ShowList.clear();
    for (const auto& entry : RefTask::cacheMap()) {
        auto data = std::make_unique<TaskData>(*entry.value);
        data->OnTaskStateChange.Add(engine::MakeHandler(this, &TaskMgr::OnTaskStateChange));
        taskDataList.push_back(std::move(data));
    }
    // Comes last, because the list is built at once and needs every record in place.
    GameMgr::Instance()->Level->AddListener(engine::MakeHandler(this, &TaskMgr::OnGameLevelChange),
                                            true);
}

void TaskMgr::OnGameLevelChange(int) {
    GetShowTask(ShowList, ShowCount);
}

void TaskMgr::GetShowTask(std::vector<TaskData*>& list, int count) {
    const int level = GameMgr::Instance()->GameLevel();
    list.clear();
    for (const auto& data : taskDataList) {
        // With five tasks on the level and the first collected, the second to fourth are shown.
        const bool show = data->Level() == level && static_cast<int>(list.size()) < count &&
                          data->TaskState() != TaskState::GetReward;
        data->SetShow(show);
        if (show) list.push_back(data.get());
    }
    // Starting a task rebuilds the shown list from its state change; the list is complete
    // before any start, so each rebuild gives the same tasks and none is listed twice.
    for (const auto& data : taskDataList)
        if (data->IsShow) data->TryStartTask();
}

void TaskMgr::AddTaskProgress(TaskTarget target, double count) {
    const int level = GameMgr::Instance()->GameLevel();
    // Walks all records and not ShowList, so missions that count at any time progress while
    // hidden, and a rebuild of ShowList cannot disturb this loop.
    for (const auto& data : taskDataList)
        if (data->Level() == level && data->TaskState() == TaskState::Start &&
            data->TaskTarget() == target)
            data->TryAddCount(target, count);
}

int TaskMgr::GetCompleteCount() const {
    const int level = GameMgr::Instance()->GameLevel();
    int n = 0;
    for (const TaskData* data : ShowList)
        if (data->Level() == level && data->TaskState() == TaskState::Complete) ++n;
    return n;
}

void TaskMgr::OnTaskStateChange(TaskData*) {
    GetShowTask(ShowList, ShowCount);
}

}  // namespace game

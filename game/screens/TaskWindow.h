#pragma once
// The missions of the moment, one pooled row each under "Root/BG/missions", with their progress
// and a collect button. The list is rebuilt at every open and at every mission state change
// while open (a collected mission gives its place to the next), and given back to the pool on
// close.
#include <vector>

#include "game/core/MsgArgs.h"
#include "game/ui/BaseWindowWrapper.h"

namespace engine {
class Button;
class Transform;
}  // namespace engine

namespace game {

class MissionItem;

class TaskWindow : public BaseWindowWrapper<TaskWindow> {
public:
    engine::Transform* tranRoot = nullptr;
    engine::Button* btnClose = nullptr;
    std::vector<MissionItem*> missionItemList;

    // One row per shown mission, in order; rows already there go back to the pool first.
    void AddMission();
    void ClearMission();

    void InitCtrl() override;
    void OnPreOpen() override;
    void OnClose() override;
    void InitMsg() override;
    void ClearMsg() override;
    void OnDestroy() override;

private:
    void OnTaskStateChangeMsg(const MsgArgs& objs);
    bool listening_ = false;
};

}  // namespace game

#pragma once
// One row of the task window: a mission's title, description, progress bar and the button that
// collects its reward. The button wears a cover while the mission is still running. Rows are
// pooled ("UI/mission") and live only while the task window is open.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class TaskData;

class MissionItem : public engine::Component {
public:
    TaskData* taskData = nullptr;

    engine::Text* txtTittle = nullptr;
    engine::Text* txtContent = nullptr;
    engine::Image* imgFill = nullptr;
    engine::Text* txtProgress = nullptr;
    engine::Button* btnCollect = nullptr;
    engine::Text* txtRewardCount = nullptr;
    engine::GameObject* goNone = nullptr;
    // The kind of reward (coins, diamonds, a boost), beside its amount.
    engine::Image* imgReward = nullptr;

    // Finds the controls and hooks the collect button; a pooled row does it once.
    void Init();
    // Shows the mission and follows its state and progress until Clear.
    void SetData(TaskData* task);
    // Stops following the mission and gives the row back to the pool.
    void Clear();

    void OnTaskStateChange(TaskData* task);
    void OnTaskNumChange(double value);
    void OnBtnCollect();

    void OnDestroy() override;

private:
    void Unsubscribe();
    bool hooked_ = false;
};

}  // namespace game

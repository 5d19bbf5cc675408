#pragma once
// One window of a floor (or its door): a place for a defender and places where zombies show
// once it has fallen. As the floor loses life its windows fall in order, each soon after the
// share of the damage its position stands for; a door falls when four zombies are in the floor
// on screen.
//
// Template settings: "atDoor" (false): the window is the floor's door. Children by path:
// "CorpsePos" (one child per zombie place), "PeoplePos".
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/core/MsgArgs.h"

namespace game {

class BuildLayer;
class CommonCorpse;
class WindowPos;

class Window : public engine::Component {
public:
    // How many zombies the floor on screen holds before its door's defender is overrun.
    static constexpr int DoorCorpseCount = 4;

    Window();
    ~Window() override;

    void Init(int index, int count, BuildLayer* layer);
    void Enter();
    void Leave();
    void OnLifeChange(float life);
    void OnBuildLayerUnlock(const MsgArgs& objs);
    // The defender turns to the laughing zombie and takes it as its target.
    void Laugh(CommonCorpse* corpse);

    int Index() const { return index; }
    BuildLayer* Layer() const { return layer; }
    int WindowCount() const { return windowCount; }
    WindowPos* PeoplePos() const { return peoplePos.get(); }
    const std::vector<std::unique_ptr<WindowPos>>& CorpsePosList() const { return corpsePosList; }
    bool AtDoor = false;

    void Load(const engine::Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    int index = 0;
    int windowCount = 1;
    BuildLayer* layer = nullptr;
    std::vector<std::unique_ptr<WindowPos>> corpsePosList;
    std::unique_ptr<WindowPos> peoplePos;
    bool entered = false;
};

}  // namespace game

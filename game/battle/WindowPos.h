#pragma once
// One place at a window: the defender's, or one of the places where zombies show once the
// window has fallen. A place remembers (saved) whether it was ever manned and whether its
// defender was killed; a killed defender's place is never manned again.
#include <string>

#include "game/battle/PeopleTypes.h"

namespace engine {
class Transform;
}

namespace game {

class CommonCorpse;
class People;
class Window;

class WindowPos {
public:
    static constexpr const char* StateKeyFormat = "pos{0}_window{1}_Layer{2}_Level{3}";

    WindowPos(int index, Window* w, engine::Transform* t, bool isPeople);

    EnumSurvivalState SurvivalState() const { return survivalState; }
    // Written to the saved store at once.
    void SetSurvivalState(EnumSurvivalState state);
    Window* GetWindow() const { return window; }
    bool IsPeople() const { return isPeople; }
    bool IsUsed() const { return commonCorpse != nullptr || people != nullptr; }
    const std::string& StateKey() const { return stateKey; }

    void AddPeople();
    void AddPeopleEntity();
    void AddCorpse();
    void Clear();
    void SetProgress(float pro);
    void Enter();
    void Leave() { Clear(); }
    void StopAttack(bool stop);
    void PeopleDeath();
    void ChangePeopleState(EnumSurvivalState state) { SetSurvivalState(state); }

    int Index;
    engine::Transform* tran;
    CommonCorpse* commonCorpse = nullptr;
    People* people = nullptr;

private:
    Window* window;
    bool isPeople;
    std::string stateKey;
    EnumSurvivalState survivalState = EnumSurvivalState::None;
};

}  // namespace game

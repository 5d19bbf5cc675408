#pragma once
// One entry of the main screen's floor list: the floor's number, a mark once it is taken, a
// background coloured by where it stands against the current floor, and hidden on buildings
// that have no such floor.
//
// Parts by path: "Text" (the number), "Image" (the mark); the entry's own Image is its
// background.
#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class FloorItem : public engine::Component {
public:
    static constexpr float CurrentScale = 1.25f;

    void Init(int index);
    void SetMaxFloor(int count);
    void SetCurFloor(int floor);

    int Index = 0;
    engine::Text* txtFloor = nullptr;
    engine::GameObject* goComplete = nullptr;
    engine::Color green, red, grey;
    engine::Image* imgBg = nullptr;
    int maxFloor = 0;
};

}  // namespace game

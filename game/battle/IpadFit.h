#pragma once
// On a wide screen (an iPad's, width / height 0.7 or more) the UI below this object is scaled
// to the screen's height, so the portrait layout keeps its full height. Runs once, when the
// object is created.
#include "engine/core/Component.h"

namespace game {

class IpadFit : public engine::Component {
public:
    static constexpr float kWideAspect = 0.7f;

    void Awake() override;
};

}  // namespace game

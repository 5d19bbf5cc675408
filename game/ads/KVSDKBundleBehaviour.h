#pragma once
// The SDK bundle's root: made with the start scene, it loads the bundle's settings, counts the
// application launch, starts the analytics and, when ads are enabled, the ad facade. It is kept
// across scene loads.
#include "engine/core/Component.h"

namespace game {

class KVSDKBundleBehaviour : public engine::Component {
public:
    void Awake() override;
};

}  // namespace game

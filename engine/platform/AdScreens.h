#pragma once
// The screens a local ad network puts up for its ads: the full-screen rewarded video or
// interstitial, with its countdown and close button, and the banner strip. LocalAdNetwork decides
// when they show and what they say; how they are drawn is another module's (engine/ads/AdOverlay,
// made of UI objects), connected at start-up by engine/compose, so the platform layer needs no UI.
#include <functional>
#include <memory>

#include "engine/platform/AdNetwork.h"

namespace engine {

class AdScreens {
public:
    virtual ~AdScreens() = default;
    virtual void ShowFullScreen(AdFormat format) = 0;
    // The countdown, the share of the ad shown so far, and whether it may be closed or has paid.
    virtual void UpdateFullScreen(float secondsLeft, float shownFraction, bool canClose,
                                  bool rewarded) = 0;
    virtual void HideFullScreen() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
};

// Makes the screens; `close` runs when the player presses close, `bannerClick` when the banner.
using AdScreensMaker = std::unique_ptr<AdScreens> (*)(std::function<void()> close,
                                                      std::function<void()> bannerClick);

}  // namespace engine

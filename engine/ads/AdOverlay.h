#pragma once
// The local ad network's own screens, made of UI objects on a canvas of their own that sorts
// above every canvas of the game: the full-screen rewarded video and interstitial (a dark page,
// a title, a countdown, a progress bar and a close button) and the banner strip along the bottom.
// Like a phone SDK's screens, the game never builds or touches them; the network drives them.
// The objects outlive scene loads and exist headless too, so tests read and press them.
// LocalAdNetwork (engine/platform) drives them through AdScreens; engine/compose connects the two.
#include <functional>
#include <memory>

#include "engine/platform/AdScreens.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;

class AdOverlay : public AdScreens {
public:
    // Sorting order of the overlay's canvas: above any canvas the game makes.
    static constexpr int kSortingOrder = 32000;

    // `close` runs when the close button is pressed, `bannerClick` when the banner is.
    AdOverlay(std::function<void()> close, std::function<void()> bannerClick);

    // The maker LocalAdNetwork is given.
    static std::unique_ptr<AdScreens> Make(std::function<void()> close,
                                           std::function<void()> bannerClick);

    void ShowFullScreen(AdFormat format) override;
    // Refreshes the countdown; texts are rebuilt only when the whole second shown changes.
    void UpdateFullScreen(float secondsLeft, float shownFraction, bool canClose,
                          bool rewarded) override;
    void HideFullScreen() override;
    void ShowBanner() override;
    void HideBanner() override;

    GameObject* fullScreen() const { return fullScreen_; }
    GameObject* banner() const { return banner_; }
    Button* closeButton() const { return closeButton_; }
    Button* bannerButton() const { return bannerButton_; }
    Text* title() const { return title_; }
    Text* countdown() const { return countdown_; }
    Text* closeLabel() const { return closeLabel_; }

private:
    AdFormat format_ = AdFormat::Rewarded;
    int shownSeconds_ = -1;
    int shownState_ = -1;
    GameObject* root_ = nullptr;
    GameObject* fullScreen_ = nullptr;
    GameObject* banner_ = nullptr;
    Button* closeButton_ = nullptr;
    Button* bannerButton_ = nullptr;
    Text* title_ = nullptr;
    Text* body_ = nullptr;
    Text* countdown_ = nullptr;
    Text* closeLabel_ = nullptr;
    Image* closeImage_ = nullptr;
    Image* progress_ = nullptr;
};

}  // namespace engine

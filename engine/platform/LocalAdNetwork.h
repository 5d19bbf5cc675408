#pragma once
// The ad network Floorfall ships with: it fills its ads locally and shows them as screens of its
// own, drawn above every canvas of the game. A rewarded video counts down and can be closed at
// any time (closed before the end, it pays nothing); an interstitial can be closed after a short
// wait; the banner is a strip along the bottom of the screen. Everything runs on the frame loop
// in unscaled time, so a game frozen behind a dialog does not freeze the video.
//
// How often it fills and fails comes from its settings (resource "Platform/LocalAdNetwork"), and
// the mode "always", "never" or "flaky" can be picked there or on the command line.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdScreens.h"

namespace engine {

enum class AdFillMode { Always, Never, Flaky };

// "always", "never" or "flaky", in any letter case.
bool ParseAdFillMode(std::string_view text, AdFillMode& out);
const char* AdFillModeName(AdFillMode mode);

struct LocalAdSettings {
    AdFillMode mode = AdFillMode::Always;
    // In "flaky" mode: the share of loads that fill and of shows that fail. "always" fills every
    // load and shows every ad; "never" fills none.
    float flakyFillRate = 0.5f;
    float flakyShowFailureRate = 0.2f;
    // Seconds from a load to its answer; "flaky" takes anything from half to twice as long.
    float loadDelay = 1.0f;
    // Seconds from Initialize to its completion.
    float initDelay = 0.2f;
    // How long a rewarded video runs, and how long an interstitial must be looked at before it
    // can be closed.
    float videoSeconds = 5.0f;
    float interstitialCloseDelay = 2.0f;
    // Nobody is there to tap: an ad closes itself as soon as it may (a video once watched), and
    // the waits are those below.
    bool closesItself = false;
    float headlessVideoSeconds = 1.0f;
    float headlessInterstitialCloseDelay = 0.5f;
};

class LocalAdNetwork : public AdNetwork {
public:
    static LocalAdNetwork& Instance();

    // The settings in force. Set from the resource at Initialize (with the command line's mode
    // over it); a test may change them at any time.
    LocalAdSettings& settings() { return settings_; }
    // Reads the resource; a missing file keeps the defaults, a bad entry is logged and skipped.
    void LoadSettings();
    // The command line's mode and whether the run is headless (which applies at once, too).
    // They outlive a runtime reset.
    static void SetModeOverride(std::optional<AdFillMode> mode);
    static void SetHeadless(bool headless);
    // What draws the network's screens (engine/compose gives it AdOverlay::Make). Code wiring: it
    // outlives a runtime reset. Without one the ads run as before but nothing is drawn.
    static void SetScreensMaker(AdScreensMaker maker);

    void Initialize(std::function<void()> complete) override;
    void CreateAd(AdFormat format, std::string unitId, AdListener listener) override;
    void Load(AdFormat format) override;
    bool IsLoaded(AdFormat format) const override;
    void Show(AdFormat format) override;
    void Hide(AdFormat format) override;
    bool IsShowing(AdFormat format) const override;
    const char* Name() const override { return "local"; }

    // What the player does on the network's screens (the overlay's buttons call these).
    // Closes the full-screen ad on screen, if it may be closed yet.
    void PressClose();
    void ClickBanner();
    // Puts a format's screen up at once, for looking at it: nothing is loaded or used up and
    // nobody is told anything, the reward included.
    void Preview(AdFormat format);

    bool IsInitialized() const { return initialized_; }
    bool IsLoading(AdFormat format) const;
    // The full-screen ad on screen, if any.
    std::optional<AdFormat> FullScreenShowing() const;
    // Seconds until the video pays or the interstitial can be closed; 0 once it has.
    float SecondsLeft() const;
    bool CanClose() const;
    float VideoSeconds() const;
    float InterstitialCloseDelay() const;
    // The screens drawn for the ads; nullptr until something was shown.
    AdScreens* overlay() const { return overlay_.get(); }

    // Advances loads, the ad on screen and the reports; the frame loop calls it every frame.
    void Step(float unscaledDt);

private:
    LocalAdNetwork();
    struct Slot {
        bool created = false;
        std::string unitId;
        AdListener listener;
        bool loading = false;
        float loadLeft = 0;
        bool loaded = false;
        bool showing = false;
    };
    enum class Report { Loaded, FailedToLoad, Opened, FailedToShow, EarnedReward, Clicked, Closed };
    struct Pending {
        AdFormat format;
        Report report;
        const char* message;
    };

    void Reset();
    Slot& slot(AdFormat format) { return slots_[static_cast<int>(format)]; }
    const Slot& slot(AdFormat format) const { return slots_[static_cast<int>(format)]; }
    void Queue(AdFormat format, Report report, const char* message = "");
    void Deliver();
    void CloseFullScreen();
    float Roll();
    AdScreens& EnsureOverlay();

    LocalAdSettings settings_;
    bool initializing_ = false;
    bool initialized_ = false;
    float initLeft_ = 0;
    std::function<void()> initComplete_;
    Slot slots_[3];
    // The full-screen ad on screen: its format, how long it has been up, and whether the video
    // has paid.
    bool fullScreen_ = false;
    AdFormat fullFormat_ = AdFormat::Rewarded;
    float shownFor_ = 0;
    bool rewarded_ = false;
    bool preview_ = false;
    std::vector<Pending> pending_;
    std::vector<Pending> delivering_;
    std::uint64_t rng_ = 0;
    std::unique_ptr<AdScreens> overlay_;
};

}  // namespace engine

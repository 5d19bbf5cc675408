/*
 * Simulates an ad network with one slot per ad format, driven by a step in the Input stage of each
 * frame. Calls such as Load and Show only change slot state and queue reports; Step counts the
 * waits down in unscaled time, decides which loads fill, ends the full-screen ad and finally hands
 * the queued reports to the listeners. Listeners are therefore called from Step and never from
 * inside the call that caused the report. One full-screen ad can be up at a time, and its clock
 * and reward flag are shared by real ads and previews. CreateAd must come before Load, and a load
 * must fill before Show succeeds.
 */
#include "engine/platform/LocalAdNetwork.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reset.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

constexpr const char* kSettingsPath = "Platform/LocalAdNetwork";

// The command line's choices; they are the run's, not the runtime's, so a reset keeps them.
std::optional<AdFillMode>& ModeOverride() {
    static std::optional<AdFillMode> mode;
    return mode;
}

bool& Headless() {
    static bool headless = false;
    return headless;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for a negative char.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

constexpr const char* kNoFill = "No fill";
constexpr const char* kNotLoaded = "Ad not loaded";
constexpr const char* kBusy = "Another ad is on screen";
constexpr const char* kShowFailed = "Ad failed to show";

}  // namespace

// Compares against AdFillModeName, so parsing and printing share one spelling. When nothing
// matches, out is left untouched.
bool ParseAdFillMode(std::string_view text, AdFillMode& out) {
    for (AdFillMode m : {AdFillMode::Always, AdFillMode::Never, AdFillMode::Flaky}) {
        if (EqualsIgnoreCase(text, AdFillModeName(m))) {
            out = m;
            return true;
        }
    }
    return false;
}

const char* AdFillModeName(AdFillMode mode) {
    switch (mode) {
        case AdFillMode::Always:
            return "always";
        case AdFillMode::Never:
            return "never";
        case AdFillMode::Flaky:
            return "flaky";
    }
    return "always";
}

LocalAdNetwork& LocalAdNetwork::Instance() {
    static LocalAdNetwork network;
    // Being static, the hook is set up once, together with the network, on the first call.
    static ResetHook hook([] { network.Reset(); });
    return network;
}

LocalAdNetwork::LocalAdNetwork() {
    // Three ads with a few reports each fit in a frame without the lists growing.
    pending_.reserve(16);
    delivering_.reserve(16);
    // The handler calls Instance() only when a frame runs. Calling it within this constructor
    // would re-enter the initialization of the static that is still being built.
    App::AddStageHandler(FrameStage::Input, [] { Instance().Step(Time::unscaledDeltaTime()); });
}

void LocalAdNetwork::Reset() {
    // The overlay's objects went with the world; only our record of them is left to drop.
    overlay_.reset();
    settings_ = LocalAdSettings{};
    initializing_ = initialized_ = false;
    initLeft_ = 0;
    initComplete_ = nullptr;
    for (Slot& s : slots_)
        s = Slot{};
    fullScreen_ = false;
    shownFor_ = 0;
    rewarded_ = false;
    preview_ = false;
    pending_.clear();
    delivering_.clear();
}

void LocalAdNetwork::SetModeOverride(std::optional<AdFillMode> mode) {
    ModeOverride() = mode;
}

// Written in two places: the flag is what a later LoadSettings copies from, and the live setting
// makes the change count for an ad already on screen.
void LocalAdNetwork::SetHeadless(bool headless) {
    Headless() = headless;
    Instance().settings_.closesItself = headless;
}

// Starts from the defaults each time, so a key that is absent from the resource does not keep a
// value from an earlier load. Each entry is checked on its own, and a bad one costs only itself.
void LocalAdNetwork::LoadSettings() {
    settings_ = LocalAdSettings{};
    if (std::optional<std::string> text = Resources::LoadText(kSettingsPath)) {
        // With exceptions turned off, malformed text gives a discarded value, which is not an
        // object and so ends in the warning below.
        nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
        if (!j.is_object()) {
            Log::Warning(std::string(kSettingsPath) +
                         ": not a JSON object; the local ad network keeps its defaults");
        } else {
            for (auto it = j.begin(); it != j.end(); ++it) {
                const std::string& key = it.key();
                const nlohmann::json& v = it.value();
                auto bad = [&](const char* what) {
                    Log::Warning(std::string(kSettingsPath) + ": '" + key + "' " + what +
                                 "; keeping the default");
                };
                if (key == "mode") {
                    AdFillMode m;
                    if (v.is_string() && ParseAdFillMode(v.get<std::string>(), m))
                        settings_.mode = m;
                    else
                        bad("must be \"always\", \"never\" or \"flaky\"");
                    continue;
                }
                struct Number {
                    const char* name;
                    float* field;
                    float min, max;
                };
                // Ties each key to its field and its allowed range. The upper limit also picks the
                // wording of the warning: 1 means a rate, anything else means seconds.
                const Number numbers[] = {
                    {"flakyFillRate", &settings_.flakyFillRate, 0, 1},
                    {"flakyShowFailureRate", &settings_.flakyShowFailureRate, 0, 1},
                    {"loadDelay", &settings_.loadDelay, 0, 3600},
                    {"initDelay", &settings_.initDelay, 0, 3600},
                    {"videoSeconds", &settings_.videoSeconds, 0, 3600},
                    {"interstitialCloseDelay", &settings_.interstitialCloseDelay, 0, 3600},
                    {"headlessVideoSeconds", &settings_.headlessVideoSeconds, 0, 3600},
                    {"headlessInterstitialCloseDelay", &settings_.headlessInterstitialCloseDelay, 0,
                     3600},
                };
                const Number* n = std::find_if(std::begin(numbers), std::end(numbers),
                                               [&](const Number& x) { return key == x.name; });
                if (n == std::end(numbers)) {
                    bad("is not a setting of the local ad network");
                } else if (!v.is_number() || !std::isfinite(v.get<double>()) ||
                           v.get<double>() < n->min || v.get<double>() > n->max) {
                    bad(n->max == 1 ? "must be a number from 0 to 1"
                                    : "must be a number of seconds from 0 to 3600");
                } else {
                    *n->field = v.get<float>();
                }
            }
        }
    }
    // Applied after the file has been read, so the command line's mode wins over the resource's.
    if (ModeOverride()) settings_.mode = *ModeOverride();
    settings_.closesItself = Headless();
}

void LocalAdNetwork::Initialize(std::function<void()> complete) {
    LoadSettings();
    // The final | 1 keeps the state from being zero, a value xorshift can never leave. Deriving it
    // from the game's seed makes the rolls repeat for the same seed and the same sequence of
    // calls.
    rng_ = (Random::seed() ^ 0x9E3779B97F4A7C15ull) | 1;
    // Once started, a further call still reloads the settings and reseeds the dice, but completes
    // at once instead of waiting again.
    if (initialized_) {
        if (complete) complete();
        return;
    }
    initComplete_ = std::move(complete);
    initializing_ = true;
    initLeft_ = settings_.initDelay;
    Log::Info(std::string("LocalAdNetwork: starting, ads ") + AdFillModeName(settings_.mode));
}

void LocalAdNetwork::CreateAd(AdFormat format, std::string unitId, AdListener listener) {
    Slot& s = slot(format);
    // The screens come down before the slot is cleared. Afterwards showing would be false, and
    // Hide would return early and leave the old banner up.
    if (s.showing && format == AdFormat::Banner && overlay_) overlay_->HideBanner();
    if (fullScreen_ && fullFormat_ == format) CloseFullScreen();
    s = Slot{};
    s.created = true;
    s.unitId = std::move(unitId);
    s.listener = std::move(listener);
}

void LocalAdNetwork::Load(AdFormat format) {
    Slot& s = slot(format);
    if (!s.created) {
        Log::Warning(std::string("LocalAdNetwork: no ") + AdFormatName(format) + " ad to load");
        return;
    }
    // A repeated call neither restarts the wait nor produces a second answer. A shown banner stays
    // loaded, so this also ignores a load for it.
    if (s.loading || s.loaded) return;
    s.loading = true;
    float delay = settings_.loadDelay;
    // Roll is at least 0 and below 1, so the factor runs from 0.5 to just under 2. With a
    // loadDelay of 1 and a roll of 0.4 the wait is 0.5 + 0.6 = 1.1 seconds.
    if (settings_.mode == AdFillMode::Flaky) delay *= 0.5f + 1.5f * Roll();
    s.loadLeft = delay;
}

bool LocalAdNetwork::IsLoaded(AdFormat format) const {
    return slot(format).loaded;
}

bool LocalAdNetwork::IsLoading(AdFormat format) const {
    return slot(format).loading;
}

// Refusals are queued as FailedToShow, not returned. A banner keeps its loaded flag and can be
// hidden and shown again without a new load, while a full-screen ad needs one for each showing.
void LocalAdNetwork::Show(AdFormat format) {
    Slot& s = slot(format);
    if (!s.loaded) {
        Queue(format, Report::FailedToShow, kNotLoaded);
        return;
    }
    if (format == AdFormat::Banner) {
        if (s.showing) return;
        s.showing = true;
        EnsureOverlay().ShowBanner();
        Queue(format, Report::Opened);
        return;
    }
    // Tested before loaded is cleared, so an ad refused because another is up remains loaded for a
    // later try.
    if (fullScreen_) {
        Queue(format, Report::FailedToShow, kBusy);
        return;
    }
    s.loaded = false;  // a full-screen ad is used up by showing it, whether or not it shows
    if (settings_.mode == AdFillMode::Flaky && Roll() < settings_.flakyShowFailureRate) {
        Queue(format, Report::FailedToShow, kShowFailed);
        return;
    }
    s.showing = true;
    fullScreen_ = true;
    fullFormat_ = format;
    shownFor_ = 0;
    rewarded_ = false;
    AdScreens& o = EnsureOverlay();
    o.ShowFullScreen(format);
    // Fills in the countdown and close button right away, rather than leaving them until the next
    // Step.
    o.UpdateFullScreen(SecondsLeft(), 0, CanClose(), false);
    Queue(format, Report::Opened);
}

// Applies to banners only; a full-screen ad leaves the screen through CloseFullScreen. The slot
// stays loaded.
void LocalAdNetwork::Hide(AdFormat format) {
    if (format != AdFormat::Banner) return;
    Slot& s = slot(format);
    if (!s.showing) return;
    s.showing = false;
    if (overlay_) overlay_->HideBanner();
}

bool LocalAdNetwork::IsShowing(AdFormat format) const {
    return slot(format).showing;
}

std::optional<AdFormat> LocalAdNetwork::FullScreenShowing() const {
    if (!fullScreen_) return std::nullopt;
    return fullFormat_;
}

float LocalAdNetwork::VideoSeconds() const {
    return settings_.closesItself ? settings_.headlessVideoSeconds : settings_.videoSeconds;
}

float LocalAdNetwork::InterstitialCloseDelay() const {
    return settings_.closesItself ? settings_.headlessInterstitialCloseDelay
                                  : settings_.interstitialCloseDelay;
}

// What remains of the wait for the current format, held at 0 because a video can stay up after it
// has paid. A 5 second video shown for 1.5 seconds gives 3.5.
float LocalAdNetwork::SecondsLeft() const {
    if (!fullScreen_) return 0;
    const float span =
        fullFormat_ == AdFormat::Rewarded ? VideoSeconds() : InterstitialCloseDelay();
    return std::max(0.0f, span - shownFor_);
}

bool LocalAdNetwork::CanClose() const {
    if (!fullScreen_) return false;
    // A video may always be closed; before its end that gives up the reward.
    return fullFormat_ == AdFormat::Rewarded || shownFor_ >= InterstitialCloseDelay();
}

void LocalAdNetwork::PressClose() {
    if (CanClose()) CloseFullScreen();
}

void LocalAdNetwork::ClickBanner() {
    // A previewed banner leaves its slot's showing flag alone, so tapping it reports nothing
    // unless a real banner is showing too.
    if (slot(AdFormat::Banner).showing) Queue(AdFormat::Banner, Report::Clicked);
}

// Uses the same full-screen state as Show, so Step counts it down and PressClose closes it in the
// usual way. The slot is not touched, and preview_ makes Queue drop the reports.
void LocalAdNetwork::Preview(AdFormat format) {
    if (format == AdFormat::Banner) {
        EnsureOverlay().ShowBanner();
        return;
    }
    if (fullScreen_) return;
    fullScreen_ = true;
    preview_ = true;
    fullFormat_ = format;
    shownFor_ = 0;
    rewarded_ = false;
    AdScreens& o = EnsureOverlay();
    o.ShowFullScreen(format);
    o.UpdateFullScreen(SecondsLeft(), 0, CanClose(), false);
}

void LocalAdNetwork::CloseFullScreen() {
    if (!fullScreen_) return;
    fullScreen_ = false;
    slot(fullFormat_).showing = false;
    if (overlay_) overlay_->HideFullScreen();
    // Queued before preview_ is cleared, because Queue reads that flag to keep the closing of a
    // preview silent.
    Queue(fullFormat_, Report::Closed);
    preview_ = false;
}

void LocalAdNetwork::Step(float dt) {
    if (initializing_) {
        initLeft_ -= dt;
        if (initLeft_ <= 0) {
            initializing_ = false;
            initialized_ = true;
            // The callback is moved out and the member emptied before the call, so a callback that
            // calls Initialize again cannot disturb the function being run. initialized_ is
            // already true by then, so the callback sees a started network.
            std::function<void()> complete = std::move(initComplete_);
            initComplete_ = nullptr;
            if (complete) complete();
        }
    }
    // The index doubles as the AdFormat value, matching how slot() finds its entry. Even a
    // loadDelay of 0 is answered here and not inside Load.
    for (int i = 0; i < 3; ++i) {
        Slot& s = slots_[i];
        if (!s.loading) continue;
        s.loadLeft -= dt;
        if (s.loadLeft > 0) continue;
        s.loading = false;
        // Short-circuiting means the dice are rolled only in flaky mode; the other two modes leave
        // the random stream where it was.
        const bool fill = settings_.mode == AdFillMode::Always ||
                          (settings_.mode == AdFillMode::Flaky && Roll() < settings_.flakyFillRate);
        s.loaded = fill;
        Queue(static_cast<AdFormat>(i), fill ? Report::Loaded : Report::FailedToLoad,
              fill ? "" : kNoFill);
    }
    if (fullScreen_) {
        shownFor_ += dt;
        const bool video = fullFormat_ == AdFormat::Rewarded;
        // rewarded_ makes the reward a single report, since the video may stay up for many frames
        // after its end. It is queued ahead of any close below, so the listener hears EarnedReward
        // before Closed.
        if (video && !rewarded_ && shownFor_ >= VideoSeconds()) {
            rewarded_ = true;
            Queue(AdFormat::Rewarded, Report::EarnedReward);
        }
        // CanClose is true for a video from its first moment, so the extra test is what makes an
        // unattended run watch it to the end.
        if (settings_.closesItself && CanClose() && (!video || rewarded_)) {
            CloseFullScreen();
        } else if (overlay_) {
            const float span = video ? VideoSeconds() : InterstitialCloseDelay();
            // A span of 0 counts as finished, which avoids dividing by zero.
            const float fraction = span > 0 ? std::min(1.0f, shownFor_ / span) : 1.0f;
            overlay_->UpdateFullScreen(SecondsLeft(), fraction, CanClose(), rewarded_);
        }
    }
    Deliver();
}

// Only the message pointer is stored, so the text must live until Deliver has run; the callers
// here pass literals or constants.
void LocalAdNetwork::Queue(AdFormat format, Report report, const char* message) {
    if (preview_ && format == fullFormat_) return;
    pending_.push_back({format, report, message});
}

void LocalAdNetwork::Deliver() {
    // Reports made while delivering (an ad closed from a listener) wait for the next frame.
    delivering_.swap(pending_);
    for (const Pending& p : delivering_) {
        const AdListener& l = slot(p.format).listener;
        switch (p.report) {
            case Report::Loaded:
                if (l.loaded) l.loaded();
                break;
            case Report::FailedToLoad:
                if (l.failedToLoad) l.failedToLoad(p.message);
                break;
            case Report::Opened:
                if (l.opened) l.opened();
                break;
            case Report::FailedToShow:
                if (l.failedToShow) l.failedToShow(p.message);
                break;
            case Report::EarnedReward:
                if (l.earnedReward) l.earnedReward();
                break;
            case Report::Clicked:
                if (l.clicked) l.clicked();
                break;
            case Report::Closed:
                if (l.closed) l.closed();
                break;
        }
    }
    delivering_.clear();
}

float LocalAdNetwork::Roll() {
    // xorshift64*: the network's own stream, so its dice never shift the game's random numbers.
    rng_ ^= rng_ >> 12;
    rng_ ^= rng_ << 25;
    rng_ ^= rng_ >> 27;
    const std::uint64_t r = rng_ * 0x2545F4914F6CDD1Dull;
    // The shift keeps the top 24 bits, which a float holds exactly, and dividing by 2^24 gives at
    // most 1 - 2^-24. As the result is never 1, a rate of 1 always passes a "Roll() < rate" test
    // and a rate of 0 never does.
    return static_cast<float>(r >> 40) / static_cast<float>(1u << 24);
}

namespace {

AdScreensMaker& ScreensMaker() {
    static AdScreensMaker maker = nullptr;
    return maker;
}

// Ads run without anything to draw them: the frame loop still counts them down and reports.
class UndrawnScreens : public AdScreens {
public:
    void ShowFullScreen(AdFormat) override {}
    void UpdateFullScreen(float, float, bool, bool) override {}
    void HideFullScreen() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
};

}  // namespace

// The maker is consulted only when there is no overlay yet, so one set after the first screen
// takes effect once a reset has dropped the overlay.
void LocalAdNetwork::SetScreensMaker(AdScreensMaker maker) {
    ScreensMaker() = maker;
}

// Builds the screens on first need. A missing maker, or one that returns null, falls back to
// UndrawnScreens, so callers can use the reference without a check.
AdScreens& LocalAdNetwork::EnsureOverlay() {
    if (!overlay_) {
        auto close = [] { Instance().PressClose(); };
        auto click = [] { Instance().ClickBanner(); };
        AdScreensMaker make = ScreensMaker();
        overlay_ = make ? make(close, click) : nullptr;
        if (!overlay_) overlay_ = std::make_unique<UndrawnScreens>();
    }
    return *overlay_;
}

}  // namespace engine

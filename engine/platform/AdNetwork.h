#pragma once
// The advertising network the game talks to, shaped like a phone SDK: one rewarded ad, one
// interstitial and one banner view, each created with its unit identifier, loaded before it is
// shown, and reporting what becomes of it through its listener. Reports arrive on the main thread
// from the frame loop, never from inside the call that caused them, as a real SDK's callbacks do
// once they are brought to the main thread; so a caller may start a load again from a report.
//
// Floorfall ships with the local network (LocalAdNetwork); another network is installed in its
// place without the game changing.
#include <functional>
#include <string>

namespace engine {

enum class AdFormat { Rewarded = 0, Interstitial = 1, Banner = 2 };

struct AdListener {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opened;  // now on screen
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> earnedReward;  // rewarded: watched to the end
    std::function<void()> clicked;       // banner
    std::function<void()> closed;
};

class AdNetwork {
public:
    virtual ~AdNetwork() = default;

    // Starts the SDK; `complete` runs once it can load ads.
    virtual void Initialize(std::function<void()> complete) = 0;
    // Makes (or replaces) the ad object of a format; a replaced one forgets what it had loaded.
    virtual void CreateAd(AdFormat format, std::string unitId, AdListener listener) = 0;
    // Starts loading; a load already under way or an ad already loaded is left as it is.
    virtual void Load(AdFormat format) = 0;
    virtual bool IsLoaded(AdFormat format) const = 0;
    // A full-screen format shows its loaded ad, which is used up by it; the banner shows its
    // strip. Showing what is not loaded reports a failure to show.
    virtual void Show(AdFormat format) = 0;
    // Takes the banner strip off the screen; the loaded banner stays loaded.
    virtual void Hide(AdFormat format) = 0;
    virtual bool IsShowing(AdFormat format) const = 0;
    // The name the game reports the network under in its ad events.
    virtual const char* Name() const = 0;

    // The network in use: the installed one, else the local one.
    static AdNetwork& Current();
    // nullptr goes back to the local network. The caller keeps ownership.
    static void Install(AdNetwork* network);
};

const char* AdFormatName(AdFormat format);

}  // namespace engine

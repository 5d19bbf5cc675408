#pragma once
// A player at the screen, for headless runs and for watching in a window: it plays only with
// pointer input through the event system at the places on screen where the controls are (press,
// hold, release, taps on dialog buttons, drags on lists) and decides from what the screen and the
// game's state show. It never calls the game to act.
//
// It holds the create button from a full stock until the stock runs dry, saves for the purchase
// with the best gain per coin (and per diamond) and buys it in its dialog when it can pay, opens
// the upgrade and zombie dialogs when their red dot or its purse says so, unlocks floors with the
// button over the building, collects missions and tips, taps the flying reward and watches the
// videos it offers, and takes the offline window. Three kinds of player:
//   steady  reacts within a second or so, watches the videos of rewards, tips and offline income;
//   idle    comes back every 2 minutes, sends its stock, buys, collects, never watches a video;
//   eager   reacts at once and takes every video, the dialogs' free levels and unlocks included.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/autoplay/Choices.h"
#include "app/autoplay/PlayReport.h"
#include "game/core/MsgArgs.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {
class BaseWindow;
class MainWindow;
}  // namespace game

namespace app {

class AutoPlayer {
public:
    enum class Kind { Steady, Idle, Eager };
    static bool ParseKind(const std::string& text, Kind& out);
    static const char* KindName(Kind kind);

    struct Config {
        Kind kind = Kind::Steady;
        std::uint64_t seed = 1;
        // Where the floor and level lines go; empty: nowhere.
        std::function<void(const std::string&)> print;
        // Every tap, press, release and drag as a line of its own, for seeing what it does.
        bool trace = false;
    };

    // Joins the game that is running: it must be past start-up.
    explicit AutoPlayer(Config config);
    // Sets aside the report's memory for a run of `minutes` of play (see PlayReport::Prepare).
    void PlanRun(double minutes);
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

    // One frame of the player, before the frame runs; `dt` is the frame's real length.
    void Step(float dt);
    // How long the frame just run took to compute, for the report.
    void FrameTime(double ms) { report_.AddFrame(ms); }
    // Lets go of the create button if it is held (someone else has the screen this frame).
    void LetGo() { ReleaseHold(); }
    // Lets go of the screen and closes the report's figures.
    void Finish();

    const PlayReport& report() const { return report_; }
    PlayReport& report() { return report_; }
    double Clock() const { return clock_; }
    int Floors() const { return static_cast<int>(report_.floors.size()); }
    int Levels() const { return levelsRisen_; }
    // Seconds since the building of the last level fell; negative while it stands.
    double GameOverFor() const;

private:
    void Observe(float dt);
    bool HandleAd();
    void HandleDialog(game::BaseWindow* top, const std::string& name);
    void HandleMain(game::MainWindow* w);
    void HandleUpgradeWindow(game::BaseWindow* win);
    void HandleZombieWindow(game::BaseWindow* win);
    void HandleTaskWindow(game::BaseWindow* win);
    void Choose();

    // A tap on a control under `root` at `path`; false when it cannot be reached now.
    bool Tap(engine::Transform* root, const char* path);
    bool Tap(engine::GameObject* control);
    // A tap on a control in a scrolled list: drags the list first when the control lies outside
    // its viewport. True when it tapped or dragged (something was done this turn).
    bool TapInList(engine::GameObject* control, engine::Transform* viewport);
    void Press(engine::GameObject* button);
    void Trace(const char* what, const engine::GameObject* control) const;
    void ReleaseHold();
    void Rest(double minSeconds, double maxSeconds);
    bool Shown(engine::Transform* root, const char* path) const;
    bool WindowMissing(const char* name) const;
    void Bought(const Choice& c, bool byVideo);

    void OnLayerDeath(const game::MsgArgs& objs);
    void OnLevelChange(int level);
    void Line(const std::string& what, bool withBuilding);

    Config config_;
    PlayReport report_;
    std::minstd_rand random_;
    double clock_ = 0;
    double nextAction_ = 0;
    bool holding_ = false;
    engine::GameObject* held_ = nullptr;
    double fullSince_ = -1;
    std::string topName_;
    double topSince_ = 0;
    // The idle player's visits: the next one and the end of the one under way.
    double nextVisit_ = 0;
    double visitEnds_ = -1;
    bool visitSent_ = false;

    std::vector<Choice> choices_;
    double nextChoose_ = 0;
    std::map<std::string, double> bestSince_, affordableSince_;
    double lastBuy_[2] = {0, 0};  // the last purchase with coins, with diamonds
    struct Pending {
        Choice choice;
        double time = 0;
        bool byVideo = false;
        double price = 0;
    };
    std::optional<Pending> pending_;
    bool adShowing_ = false;
    int sentBefore_ = -1;
    double nextSample_ = 0;
    double sampleEvery_ =
        0;  // seconds between samples; doubles each time the report's samples are thinned
    double nextHour_ = 3600;
    int levelsRisen_ = 0;
    int gameLevel_ = 0;
};

}  // namespace app

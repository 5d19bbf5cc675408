#pragma once
// The executable's flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    std::optional<long> frames;  // headless: how many fixed steps to run
    std::optional<std::uint64_t> seed;
    std::string resources;  // empty: next to the executable
    std::string saveDir;    // empty: the platform's data folder
    std::string screenshot;
    int screenWidth = 0;  // 0: the platform's own size
    int screenHeight = 0;
    std::string deviceModel;        // empty: the platform's own
    std::string show;               // a template built instead of the game (a look at one piece)
    std::string ads;                // empty: the ad network's settings decide
    std::string adPreview;          // empty, "rewarded", "interstitial" or "banner"
    bool autoplay = false;          // a player plays through the screen
    std::string player = "steady";  // with --autoplay: steady, idle or eager
    std::string report;             // with --autoplay: where the JSON report goes
    bool untilEnd = false;          // with --autoplay: stop once the last building is down
    std::optional<long> minutes;    // how long to run, in minutes of game time
    std::string open;               // a window put up over the main screen, to look at it
    bool help = false;
};

// Fills `out`, or returns false with a message naming the bad flag.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error);
const char* Usage();

}  // namespace app

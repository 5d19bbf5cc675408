/*
 * Turns the argument list into an Options in two passes. The first walks the arguments from left
 * to right, stores each option and checks its value on its own; the second, after the loop,
 * refuses combinations that contradict each other. Because the second pass waits for the whole
 * line, the order of the flags does not matter. The first problem found ends the parse with one
 * message in `error`, and by then `out` may already hold the options read before it.
 */
#include "app/CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace app {
namespace {

// Reads a whole decimal number from 0 to `max`. The digit test comes first because strtoull itself
// would take leading blanks and a sign, and would turn \"-1\" into a huge positive number. On a
// false return `out` may have been written, so callers must not use it.
bool ParseUnsigned(const std::string& text, unsigned long long max, unsigned long long& out) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull reports overflow only through errno and never clears it, so an old error would
    // otherwise be taken for ours.
    errno = 0;
    char* end = nullptr;
    out = std::strtoull(text.c_str(), &end, 10);
    // The errno test matters when `max` is the largest value of the type, as for --seed: an
    // overflowing text yields exactly that value, which the range test alone would let through.
    return errno == 0 && *end == '\0' && out <= max;
}

}  // namespace

// The text is one literal joined from its lines, so the pointer stays valid for the whole run. The
// ranges and words named here are repeated by hand in ParseCommandLine and have to be changed
// together.
const char* Usage() {
    return "usage: floorfall [options]\n"
           "  --headless          run without a window, at a fixed 1/60 s step\n"
           "  --frames N          run N frames, then quit as a phone app quits (saves)\n"
           "  --seed S            seed the random generator (a whole number)\n"
           "  --resources DIR     load resources from DIR (default: next to the executable)\n"
           "  --save-dir DIR      keep the save file in DIR\n"
           "                      (default: $XDG_DATA_HOME/floorfall or ~/.local/share/floorfall)\n"
           "  --screenshot FILE   render the frames (default 60; offscreen without a display),\n"
           "                      then write the last one to FILE as PNG\n"
           "  --screen WxH        pretend the screen is W by H pixels (e.g. 1536x2048)\n"
           "  --device MODEL      pretend to be this device model (e.g. iPad8,1)\n"
           "  --show TEMPLATE     build this template (e.g. ui/Demo/PressButton) instead of the\n"
           "                      game, to look at one screen or piece on its own\n"
           "  --autoplay          a player plays through the screen's buttons: sends zombies,\n"
           "                      buys upgrades and zombies, collects missions, tips and\n"
           "                      rewards; prints each floor that falls and each new level\n"
           "  --player KIND       the autoplayer: steady (default), idle (comes back every\n"
           "                      2 minutes, no videos) or eager (never rests, every video)\n"
           "  --report FILE       with --autoplay: write what happened as JSON to FILE\n"
           "  --until-end         with --autoplay: quit once the building of level 4 is down\n"
           "                      (or when --minutes run out, whichever comes first)\n"
           "  --minutes M         run M minutes of game time (1 to 100000), then quit\n"
           "  --open WINDOW       open this window (e.g. TaskWindow) over the main screen once\n"
           "                      it is up; in a run of set length, for its last 1.5 s\n"
           "  --ads MODE          the local ad network fills every ad (always), none (never)\n"
           "                      or some, with failures (flaky)\n"
           "  --ad-preview KIND   put the local ad network's rewarded, interstitial or banner\n"
           "                      screen up at start, to look at it (pays nothing)\n"
           "  --help              show this text\n";
}

// Expects only the arguments themselves, since an element that is no known option is an error. An
// option given twice keeps its last value: --seed 1 --seed 2 leaves 2. Reading goes on after
// --help, so a bad option behind it still fails.
bool ParseCommandLine(const std::vector<std::string>& args, Options& out, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            // A following argument that begins with two dashes counts as the next option, so
            // \"--report --headless\" says that --report needs a value. A single dash passes as a
            // value and is left to the option's own check.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs a value";
                return false;
            }
            // Moves the loop's index onto the value, so that the next round does not read it as an
            // option. `a` still refers to the option, which keeps later messages right.
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            unsigned long long n;
            if (!value(v)) return false;
            // The upper limit also keeps the cast to long below in range where long has 32 bits.
            // Zero is refused because the window run reads 0 frames as no set length.
            if (!ParseUnsigned(v, 1'000'000'000ULL, n) || n == 0) {
                error = "--frames needs a whole number from 1 to 1000000000, not '" + v + "'";
                return false;
            }
            out.frames = static_cast<long>(n);
        } else if (a == "--seed") {
            unsigned long long n;
            if (!value(v)) return false;
            // The full 64-bit range is allowed, and 0 is a seed like any other: the optional tells
            // it from a seed that was not given.
            if (!ParseUnsigned(v, ~0ULL, n)) {
                error = "--seed needs a whole number, not '" + v + "'";
                return false;
            }
            out.seed = n;
        } else if (a == "--resources") {
            // Folders, files and names are stored as they come; whether they exist is not checked
            // here.
            if (!value(out.resources)) return false;
        } else if (a == "--save-dir") {
            if (!value(out.saveDir)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            unsigned long long w = 0, h = 0;
            // Split at the first 'x', so 1536x2048 gives 1536 and 2048, while 10x20x30 fails
            // because \"20x30\" is not all digits. Each side must be from 1 to 100000; 0 stands
            // for the platform's own size in Options and cannot be asked for.
            if (x == std::string::npos || !ParseUnsigned(v.substr(0, x), 100000, w) ||
                !ParseUnsigned(v.substr(x + 1), 100000, h) || w == 0 || h == 0) {
                error = "--screen needs a size such as 1080x1920, not '" + v + "'";
                return false;
            }
            out.screenWidth = static_cast<int>(w);
            out.screenHeight = static_cast<int>(h);
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (a == "--player") {
            if (!value(v)) return false;
            // AutoPlayer::ParseKind knows the same three words, and its result is not looked at
            // when the player is built, so a new kind must be added in both places.
            if (v != "steady" && v != "idle" && v != "eager") {
                error = "--player needs steady, idle or eager, not '" + v + "'";
                return false;
            }
            out.player = v;
        } else if (a == "--until-end") {
            out.untilEnd = true;
        } else if (a == "--report") {
            if (!value(out.report)) return false;
        } else if (a == "--minutes") {
            unsigned long long n;
            if (!value(v)) return false;
            // At the limit the window run works out 100000 * 60 * 60 = 360000000 frames, which
            // still fits a 32-bit long.
            if (!ParseUnsigned(v, 100'000ULL, n) || n == 0) {
                error = "--minutes needs a whole number from 1 to 100000, not '" + v + "'";
                return false;
            }
            out.minutes = static_cast<long>(n);
        } else if (a == "--device") {
            if (!value(out.deviceModel)) return false;
        } else if (a == "--show") {
            if (!value(out.show)) return false;
        } else if (a == "--open") {
            if (!value(out.open)) return false;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            if (v != "always" && v != "never" && v != "flaky") {
                error = "--ads needs always, never or flaky, not '" + v + "'";
                return false;
            }
            out.ads = v;
        } else if (a == "--ad-preview") {
            if (!value(v)) return false;
            if (v != "rewarded" && v != "interstitial" && v != "banner") {
                error = "--ad-preview needs rewarded, interstitial or banner, not '" + v + "'";
                return false;
            }
            out.adPreview = v;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Tests whether the options were given, not their values, so the two clash even when they
    // would come to the same length.
    if (out.minutes && out.frames) {
        error = "--minutes and --frames both say how long to run; give one";
        return false;
    }
    if (!out.open.empty() && !out.show.empty()) {
        error = "--open puts a window over the game, so it cannot go with --show";
        return false;
    }
    // Runs after the loop, so --until-end may stand before --autoplay on the line.
    if (out.untilEnd && !out.autoplay) {
        error = "--until-end waits for the autoplayer to finish the game, so it needs --autoplay";
        return false;
    }
    if (!out.report.empty() && !out.autoplay) {
        error = "--report writes what the autoplayer did, so it needs --autoplay";
        return false;
    }
    if (out.headless && !out.screenshot.empty()) {
        error = "--screenshot renders frames, so it cannot go with --headless";
        return false;
    }
    return true;
}

}  // namespace app

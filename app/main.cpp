// Floorfall's executable: parses the flags, starts the runtime and runs it headless or in a
// window.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/AutoplayHand.h"
#include "app/CommandLine.h"
#include "app/OpenWindowFlag.h"
#include "app/Startup.h"
#if FLOORFALL_HAS_WINDOW
#include "app/WindowRun.h"
#endif
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Prefabs.h"
#include "engine/assets/Resources.h"
#include "engine/compose/EngineComponents.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/LocalAdNetwork.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SaveLock.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "game/GameInfo.h"
#include "game/core/GameStart.h"
#include "game/core/StartupCheck.h"

namespace fs = std::filesystem;

namespace {

// Follows the link to the running binary, so the result does not depend on the current folder.
// Where the link cannot be read, argv0 is resolved against the current folder instead. Neither
// call throws, as both take an error code.
fs::path ExecutableDir(const char* argv0) {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = fs::absolute(argv0, ec);
    return self.parent_path();
}

// Plays up to the given number of frames at a fixed step of 1/60 s, as fast as they compute, then
// closes the game and returns the process's exit status. A quit signal or the autoplayer being
// over ends the loop early.
int RunHeadless(long frames, const app::Options& options) {
    constexpr float kStep = 1.0f / 60.0f;
    // Nobody watches: the local network's ads run short and close themselves.
    engine::LocalAdNetwork::SetHeadless(true);
    app::AutoplayHand hand(options);
    app::OpenWindowFlag look(options.open, frames);
    long ran = 0;
    while (ran < frames && !app::QuitSignal() && !hand.Over()) {
        look.Step(ran);
        // Once the requested window is open, the hand lets go instead of taking its steps, though
        // the frame calls below still bracket every frame.
        if (look.opened())
            hand.LetGo();
        else
            hand.Step(kStep);
        hand.FrameStarts();
        engine::App::Frame(kStep);
        hand.FrameEnds();
        ++ran;
    }
    // Finish runs on every way out of the loop, a signal included, and its result is kept until
    // the game is closed.
    const bool reported = hand.Finish();
    // After a signal, look.Finish is not called: an interrupted run is not blamed for a window
    // that had no time to open.
    const bool shown = app::QuitSignal() || look.Finish();
    // The game quits while the preference store is still open; the store closes after it, and only
    // then does the message say that the game is saved.
    engine::App::Quit();
    engine::PlayerPrefs::Close();
    // A signal decides the status ahead of the two results above, so a failed report does not
    // change it.
    if (int signal = app::QuitSignal()) {
        std::printf("%s: stopped by signal %d after %ld frames headless; the game is saved\n",
                    game::kGameName, signal, ran);
        return app::QuitSignalStatus(signal);
    }
    std::printf("%s: ran %ld frames headless\n", game::kGameName, ran);
    return reported && shown ? 0 : 1;
}

// One copy of the game per save folder. A folder named on the command line that cannot be used is
// the caller's mistake; the default one failing leaves the game playing from memory, as the
// store reports by itself. Returns the exit status to stop with, or -1 to go on.
int TakeSaveFolder(const app::Options& options) {
    std::string detail;
    // Reads the folder main has set by now, so SetSaveDirectory must come before this call.
    const fs::path folder = engine::PlayerPrefs::SaveDirectory();
    switch (engine::SaveLock::Acquire(folder, detail)) {
        case engine::SaveLock::Result::Held:
            return -1;
        case engine::SaveLock::Result::TakenByAnother:
            std::fprintf(stderr, "floorfall: another copy of the game is already running on %s\n",
                         folder.c_str());
            return 1;
        case engine::SaveLock::Result::Unusable:
            if (options.saveDir.empty()) return -1;
            std::fprintf(stderr, "floorfall: --save-dir %s cannot be used: %s\n",
                         options.saveDir.c_str(), detail.c_str());
            return 2;
    }
    return -1;
}

}  // namespace

// Settles everything that can refuse the run before the game starts, then runs it in a window or
// headless. Status 2 stands for a command line that cannot be followed, 1 for a start or run that
// failed.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    app::Options options;
    std::string error;
    if (!app::ParseCommandLine(args, options, error)) {
        std::fprintf(stderr, "floorfall: %s\n%s", error.c_str(), app::Usage());
        return 2;
    }
    if (options.help) {
        std::fputs(app::Usage(), stdout);
        return 0;
    }

    fs::path resources = options.resources.empty() ? ExecutableDir(argv[0]) / "resources"
                                                   : fs::path(options.resources);
    std::error_code ec;
    // With an error code the test does not throw; a path that cannot be examined counts as no
    // folder.
    if (!fs::is_directory(resources, ec)) {
        std::fprintf(stderr, "floorfall: no resources folder at %s\n", resources.c_str());
        return 1;
    }
    engine::Resources::SetRoot(resources);
    if (!options.saveDir.empty()) engine::PlayerPrefs::SetSaveDirectory(options.saveDir);
    // Checked before the save folder is taken, so a mistyped window name stops the program without
    // touching the lock.
    if (!options.open.empty() && !app::WindowExists(options.open, error)) {
        std::fprintf(stderr, "floorfall: %s\n", error.c_str());
        return 2;
    }
    // Must precede the start of the game, so that a second copy leaves before it plays on the same
    // save. Only -1 goes on; 1 and 2 end the program here.
    if (int status = TakeSaveFolder(options); status >= 0) return status;
    app::InstallQuitSignals();
    // A given seed starts the random sequence the same way each time; otherwise the clock's ticks
    // vary it.
    engine::Random::InitState(
        options.seed ? *options.seed : static_cast<std::uint64_t>(engine::Clock::UtcNow().ticks));
    engine::RegisterEngineComponents();
    game::RegisterGameComponents();
    if (options.screenWidth > 0)
        engine::Screen::SetResolution(options.screenWidth, options.screenHeight);
    if (!options.deviceModel.empty()) engine::SystemInfo::SetDeviceModel(options.deviceModel);
    // An explicit mode wins over the autoplayer's default below. The mode variable is read only if
    // parsing succeeds.
    if (!options.ads.empty()) {
        engine::AdFillMode mode;
        if (engine::ParseAdFillMode(options.ads, mode))
            engine::LocalAdNetwork::SetModeOverride(mode);
    } else if (options.autoplay) {
        // The autoplayer's figures are those of a network that always has a video.
        engine::LocalAdNetwork::SetModeOverride(engine::AdFillMode::Always);
    }
#if FLOORFALL_HAS_WINDOW
    // Not final: if the window cannot be opened, RunHeadless switches this on later.
    engine::LocalAdNetwork::SetHeadless(options.headless);
#else
    engine::LocalAdNetwork::SetHeadless(true);
#endif
    engine::Log::Info(std::string(game::kGameName) + " " + game::GameVersion() + " starting");
    // Showing a single template does not start the game, so the check of what a start needs is
    // skipped with it.
    if (options.show.empty()) {
        std::string missing = game::MissingForStart();
#if FLOORFALL_HAS_WINDOW && !defined(__EMSCRIPTEN__)
        // Only a run that draws needs the font.
        if (!options.headless) {
            std::string why;
            // Joins the reasons with a semicolon, so that one message names everything missing.
            if (!app::FontUsable(why)) missing += (missing.empty() ? "" : "; ") + why;
        }
#endif
        if (!missing.empty()) {
            std::fprintf(stderr, "floorfall: cannot start without %s\n", missing.c_str());
            return 1;
        }
    }
    if (options.show.empty()) {
        game::StartGame();
    } else if (const engine::Template* shown = engine::Resources::LoadTemplate(options.show)) {
        engine::Prefabs::Instantiate(*shown);
    } else {
        std::fprintf(stderr, "floorfall: no template %s to show\n", options.show.c_str());
        return 1;
    }
    if (!options.adPreview.empty()) {
        // Any value other than the two named ones previews a banner.
        engine::LocalAdNetwork::Instance().Preview(
            options.adPreview == "rewarded"       ? engine::AdFormat::Rewarded
            : options.adPreview == "interstitial" ? engine::AdFormat::Interstitial
                                                  : engine::AdFormat::Banner);
    }

#if FLOORFALL_HAS_WINDOW
    if (!options.headless) {
        // The window reports the screen it gives the game once it is open.
        app::WindowOutcome w = app::RunWindow(options);
        // Only a missing window falls through to the headless run below; any other outcome, good
        // or bad, is the program's exit status.
        if (!w.noWindow) return w.exitCode;
        std::printf("%s: %s; running headless\n", game::kGameName, w.reason.c_str());
    }
#else
    if (!options.screenshot.empty()) {
        std::fprintf(stderr, "floorfall: this build has no renderer; --screenshot needs one\n");
        return 1;
    }
#endif
    app::LogScreen();
    // Minutes take precedence over a frame count and are converted at 60 frames a second, matching
    // the step in RunHeadless: 2 minutes are 7200 frames. With neither given, 600 frames make 10
    // seconds of play.
    const long frames = options.minutes ? *options.minutes * 60 * 60 : options.frames.value_or(600);
    return RunHeadless(frames, options);
}

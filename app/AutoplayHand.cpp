/*
 * Joins the run's options to an AutoPlayer that is built late, on the first Step that finds the
 * game's start-up over. Until then, and in a run without autoplay, the calls from the frame loop
 * do nothing. In the loop Step comes before FrameStarts and FrameEnds, so a player made in Step is
 * timed from that same frame on. Finish closes the report, prints and writes it, and destroys the
 * player.
 */
#include "app/AutoplayHand.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/CommandLine.h"
#include "app/autoplay/AutoPlayer.h"
#include "engine/core/Random.h"
#include "engine/platform/LocalAdNetwork.h"
#include "game/GameInfo.h"
#include "game/core/Launch.h"

namespace app {

// The run length becomes minutes of game time: --minutes as given, else frames at 60 a second, so
// 7200 frames make 2.0. With neither flag it is 0.
AutoplayHand::AutoplayHand(const Options& options)
    : on(options.autoplay),
      untilEnd(options.untilEnd),
      kind(options.player),
      reportPath(options.report),
      ads(options.ads),
      minutes(options.minutes ? static_cast<double>(*options.minutes)
                              : static_cast<double>(options.frames.value_or(0)) / 3600.0) {}
AutoplayHand::~AutoplayHand() = default;

void AutoplayHand::Step(float dt) {
    if (!on) return;
    // The managers exist once start-up is over; the player joins from then on.
    if (!player && game::Launch::HasInstance() && game::Launch::Instance()->IsInit()) {
        AutoPlayer::Config config;
        AutoPlayer::ParseKind(kind, config.kind);
        config.seed = engine::Random::seed();
        // FLOORFALL_AUTOPLAY_TRACE=1 prints every touch the player makes.
        const char* trace = std::getenv("FLOORFALL_AUTOPLAY_TRACE");
        // Unset, empty or starting with '0' means off; anything else turns the trace on.
        config.trace = trace && *trace && *trace != '0';
        config.print = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
        player = std::make_unique<AutoPlayer>(std::move(config));
        player->report().ads =
            ads.empty() ? engine::AdFillModeName(engine::LocalAdNetwork::Instance().settings().mode)
                        : ads;
        player->report().minutes = minutes;
        // The player's constructor prepares its report for a length of 0, so the real length has
        // to follow before the first Step.
        player->PlanRun(minutes);
    }
    if (player) player->Step(dt);
}

void AutoplayHand::LetGo() {
    if (player) player->LetGo();
}

void AutoplayHand::FrameStarts() {
    if (player) frameStart = std::chrono::steady_clock::now();
}

void AutoplayHand::FrameEnds() {
    if (!player) return;
    const auto spent = std::chrono::steady_clock::now() - frameStart;
    player->FrameTime(std::chrono::duration<double, std::milli>(spent).count());
}

bool AutoplayHand::Over() const {
    // A few seconds more: the game settles on its last level and saves as usual.
    constexpr double kSettle = 10.0;
    // GameOverFor gives -1 until the last building has fallen, which can never pass the limit.
    return untilEnd && player && player->GameOverFor() > kSettle;
}

bool AutoplayHand::Finish() {
    if (!player) return true;
    // Fills in the closing figures, so it must run before the report is read below.
    player->Finish();
    const PlayReport& r = player->report();
    std::printf(
        "%s: the %s player sent %d zombies, bought %zu things, watched %d videos; "
        "%d floors fell, %d new levels\n",
        game::kGameName, r.player.c_str(), r.zombiesSent, r.purchases.size(), r.videos,
        player->Floors(), player->Levels());
    bool ok = true;
    if (!reportPath.empty()) {
        std::string error;
        if (r.Write(reportPath, error)) {
            std::printf("%s: report written to %s\n", game::kGameName, reportPath.c_str());
        } else {
            std::fprintf(stderr, "floorfall: %s\n", error.c_str());
            ok = false;
        }
    }
    // Destroying the player takes its handlers off the game, so this has to happen while the
    // game's managers still stand.
    player.reset();
    return ok;
}

}  // namespace app

#include "app/AutoplayHand.h"

#include <cstdio>
#include <string>

#include "game/GameInfo.h"
#include "game/battle/BattleAutoplay.h"
#include "game/core/Launch.h"

namespace app {

AutoplayHand::AutoplayHand(bool on) : on(on) {}
AutoplayHand::~AutoplayHand() = default;

void AutoplayHand::Step(float dt) {
    if (!on) return;
    // The managers exist once start-up is over; the hand joins from then on.
    if (!player && game::Launch::HasInstance() && game::Launch::Instance()->IsInit())
        player = std::make_unique<game::BattleAutoplay>(
            [](const std::string& line) { std::printf("%s\n", line.c_str()); });
    if (player) player->Step(dt);
}

void AutoplayHand::LetGo() {
    if (player) player->Release();
}

void AutoplayHand::Finish() {
    if (!player) return;
    std::printf("%s: sent %d zombies; %d floors fell, %d new levels\n", game::kGameName,
                player->Sent(), player->Floors(), player->Levels());
    player.reset();
}

}  // namespace app

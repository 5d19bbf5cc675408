/*
 * Keeps one shared set of counters; the hook overwrites it in place, so references stay valid.
 */
#include "game/zombies/CorpseStats.h"

#include "engine/core/Reset.h"

namespace game {

CorpseStats& CorpseStats::Instance() {
    static CorpseStats stats;
    static engine::ResetHook hook([] { stats = CorpseStats(); });
    return stats;
}

}  // namespace game

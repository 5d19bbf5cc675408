/*
 * Keeps the set of save keys claimed in this run and throws on a second claim.
 */
#include "game/persistence/LocalValueHelper.h"

#include <set>
#include <string>

#include "engine/core/Reset.h"
#include "game/persistence/KeyUsedException.h"

namespace game {
namespace {

std::set<std::string, std::less<>>& KeyList() {
    static std::set<std::string, std::less<>> keyList;
    // Registered once, on first use; a reset lets every key be claimed again.
    static engine::ResetHook hook([] { keyList.clear(); });
    return keyList;
}

}  // namespace

void LocalValueHelper::CheckKey(std::string_view key) {
    auto& keys = KeyList();
    if (keys.find(key) != keys.end()) throw KeyUsedException(std::string(key));
    keys.emplace(key);
}

}  // namespace game

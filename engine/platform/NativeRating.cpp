/*
 * Keeps a count of rating requests in a function-local static, which ShowRate raises and a reset
 * returns to zero.
 */
#include "engine/platform/NativeRating.h"

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace engine {
namespace {

int& Count() {
    static int count = 0;
    static ResetHook hook([] { count = 0; });
    return count;
}

}  // namespace

void NativeRating::ShowRate() {
    ++Count();
    Log::Info("NativeRating: rating flow opened");
}

int NativeRating::ShowCount() {
    return Count();
}

}  // namespace engine

#include "game/ads/WaitRequest.h"

#include <cmath>

namespace game {

float WaitRequest::NextFailDelay() const {
    if (requestCount <= 0) return 0;
    // 2^6 = 64 already reaches the cap; larger counts need no power at all.
    if (requestCount - 1 >= 6) return MAX_FAIL_DELAY;
    return std::fmin(std::ldexp(1.0f, requestCount - 1), MAX_FAIL_DELAY);
}

}  // namespace game

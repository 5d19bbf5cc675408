#pragma once
// How long one kind of ad waits before its next load request: every request adds a second, every
// failed load in a row adds a doubling wait (none after the first), and a load that succeeds
// clears both.
#include "game/ads/RequestType.h"

namespace game {

class WaitRequest {
public:
    static constexpr float DELAY_TIME = 1.0f;
    // The doubling stops here: a network that is down for a day is still asked about once a
    // minute, not once a day.
    static constexpr float MAX_FAIL_DELAY = 64.0f;

    explicit WaitRequest(RequestType type) : m_requestType(type) {}

    float waitTime = 0;

    RequestType CurType() const { return m_requestType; }
    int RequestCount() const { return requestCount; }
    void SetRequestCount(int count) { requestCount = count; }

    // What the next failure adds: 0 on the first, then 2^(RequestCount - 1) seconds, capped.
    float NextFailDelay() const;

private:
    RequestType m_requestType;
    int requestCount = 0;
};

}  // namespace game

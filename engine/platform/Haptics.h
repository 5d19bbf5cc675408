#pragma once
// The phone's vibration pulses. Here there is no motor: each pulse is logged and recorded, so a
// headless run and its tests see exactly which pulses the game asked for.
#include <cstdint>
#include <vector>

namespace engine {

enum class HapticType { Success, LightImpact, MediumImpact };

class Haptics {
public:
    static void Play(HapticType type);
    // Off: pulses are neither logged nor recorded (the player turned vibration off).
    static bool enabled();
    static void SetEnabled(bool on);

    static std::int64_t Count(HapticType type);
    static std::int64_t TotalCount();
    // The latest pulses, oldest first; only the last 64 are kept.
    static std::vector<HapticType> Recent();
    static void ClearHistory();

    static const char* Name(HapticType type);
};

}  // namespace engine

/*
 * Records the pulses asked for while they are enabled: Play raises a count per type and a running
 * total, stores the type in a ring and logs its name. The readers work from that one shared state,
 * which a reset replaces whole.
 */
#include "engine/platform/Haptics.h"

#include <array>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace engine {
namespace {

constexpr size_t kKept = 64;

struct State {
    bool enabled = true;
    // Indexed by the value of HapticType, so a new type needs a larger array.
    std::array<std::int64_t, 3> counts{};
    std::array<HapticType, kKept> ring{};
    // Grows past 64; its remainder by 64 is the slot Play writes next.
    std::int64_t total = 0;
};

State& S() {
    static State state;
    static ResetHook hook([] { state = State{}; });
    return state;
}

}  // namespace

const char* Haptics::Name(HapticType type) {
    switch (type) {
        case HapticType::Success:
            return "Success";
        case HapticType::LightImpact:
            return "LightImpact";
        case HapticType::MediumImpact:
            return "MediumImpact";
    }
    return "?";
}

void Haptics::Play(HapticType type) {
    State& s = S();
    if (!s.enabled) return;
    ++s.counts[static_cast<size_t>(type)];
    s.ring[static_cast<size_t>(s.total % static_cast<std::int64_t>(kKept))] = type;
    ++s.total;
    Log::Info(std::string("Haptic pulse: ") + Name(type));
}

bool Haptics::enabled() {
    return S().enabled;
}

void Haptics::SetEnabled(bool on) {
    S().enabled = on;
}

std::int64_t Haptics::Count(HapticType type) {
    return S().counts[static_cast<size_t>(type)];
}

std::int64_t Haptics::TotalCount() {
    return S().total;
}

std::vector<HapticType> Haptics::Recent() {
    const State& s = S();
    std::vector<HapticType> out;
    const std::int64_t n = s.total < static_cast<std::int64_t>(kKept) ? s.total : kKept;
    // With a total of 70 this runs from 6 to 69, reading slots 6 to 63 and then 0 to 5.
    for (std::int64_t i = s.total - n; i < s.total; ++i)
        out.push_back(s.ring[static_cast<size_t>(i % static_cast<std::int64_t>(kKept))]);
    return out;
}

void Haptics::ClearHistory() {
    // The switch is a setting, not history, so it survives the clearing.
    const bool on = S().enabled;
    S() = State{};
    S().enabled = on;
}

}  // namespace engine

#pragma once
// The level both navigation benchmarks run on, ours and the reference: a 100 x 100 ground, the
// building in the middle and props around it, and a horde spread over the ground, each agent
// walking to the point opposite it (so everyone crosses round the building and through the
// others) and back again on arrival.
#include <cmath>
#include <random>
#include <vector>

namespace navbench {

struct Box {
    float cx, cz, sx, sz;
};

constexpr float kGroundHalf = 50;
constexpr float kRadius = 0.4f;
constexpr float kHeight = 2.0f;
constexpr float kSpeed = 3.0f;
constexpr float kAcceleration = 20.0f;
constexpr float kDt = 1.0f / 60.0f;

inline std::vector<Box> LevelBoxes() {
    std::vector<Box> boxes{{0, 0, 10, 10}};
    // Props round the building: crates, cars, barricades.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / 12;
        float r = 14 + 6 * static_cast<float>(i % 3);
        boxes.push_back({r * std::cos(a), r * std::sin(a), 2 + static_cast<float>(i % 2), 1.5f});
    }
    return boxes;
}

inline bool Blocked(const std::vector<Box>& boxes, float x, float z, float margin) {
    for (const Box& b : boxes) {
        if (std::fabs(x - b.cx) < b.sx / 2 + margin && std::fabs(z - b.cz) < b.sz / 2 + margin) {
            return true;
        }
    }
    return false;
}

struct Start {
    float x, z;
};

// The half size of a ground that holds n agents as thinly as 1 000 fill the standard one: for
// measuring how the step grows with the count alone, density kept.
inline float SpreadGroundHalf(int n) {
    return kGroundHalf * std::sqrt(static_cast<float>(n) / 1000.0f) < 25
               ? 25
               : kGroundHalf * std::sqrt(static_cast<float>(n) / 1000.0f);
}

// n start points clear of every box (and of the box their opposite lands in).
inline std::vector<Start> AgentStarts(int n, unsigned seed = 5, float half = kGroundHalf) {
    std::vector<Box> boxes = LevelBoxes();
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> u(-half + 2, half - 2);
    std::vector<Start> out;
    while (static_cast<int>(out.size()) < n) {
        float x = u(rng);
        float z = u(rng);
        if (Blocked(boxes, x, z, 1) || Blocked(boxes, -x, -z, 1)) continue;
        out.push_back({x, z});
    }
    return out;
}

}  // namespace navbench

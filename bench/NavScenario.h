#pragma once
// The level both navigation benchmarks run on, ours and the reference: a 100 x 100 ground, the
// building in the middle and props around it, and a horde spread over the ground, each agent
// walking to the point opposite it (so everyone crosses round the building and through the
// others) and back again on arrival. The standard level has 13 obstacles; larger counts add
// random boxes (1 to 3 m a side, a fixed seed) for measuring how costs grow with obstacles.
#include <algorithm>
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
constexpr int kLevelObstacles = 13;
// Crowds are timed over this many steps from the same start, every crowd alike: 20 s of walking,
// across the ground and into the crush at the building.
constexpr int kWalkSteps = 1200;
constexpr int kWarmSteps = 120;

inline std::vector<Box> LevelBoxes(int count = kLevelObstacles) {
    std::vector<Box> boxes{{0, 0, 10, 10}};
    // Props round the building: crates, cars, barricades.
    for (int i = 0; i < 12; ++i) {
        float a = static_cast<float>(i) * 6.2831853f / 12;
        float r = 14 + 6 * static_cast<float>(i % 3);
        boxes.push_back({r * std::cos(a), r * std::sin(a), 2 + static_cast<float>(i % 2), 1.5f});
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-kGroundHalf + 3, kGroundHalf - 3), side(1, 3);
    while (static_cast<int>(boxes.size()) < count) {
        float x = at(rng), z = at(rng);
        if (std::fabs(x) < 7 && std::fabs(z) < 7) continue;  // clear of the building
        boxes.push_back({x, z, side(rng), side(rng)});
    }
    boxes.resize(std::min<size_t>(boxes.size(), static_cast<size_t>(count)));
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
inline std::vector<Start> AgentStarts(int n, unsigned seed = 5, float half = kGroundHalf,
                                      int obstacles = kLevelObstacles) {
    std::vector<Box> boxes = LevelBoxes(obstacles);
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

#pragma once
// A battle level's worth of solids for the physics benchmarks: the ground, the building, a few
// fences and props, and a crowd of zombies (capsules), dead bodies (balls) and crates (boxes)
// spread over the ground in front of it; plus the questions the game asks of them.
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/physics/Shape.h"

namespace bench {

inline constexpr int kGroundLayer = 0;
inline constexpr int kCorpseLayer = 8;
inline constexpr int kDeadBodyLayer = 9;

struct PhysicsLevel {
    std::vector<engine::Shape> shapes;
    std::vector<int> layers;
    std::vector<float> yaws;                  // boxes turn about y only
    std::vector<engine::Vector3> zombieFeet;  // where the crowd stands, to aim at

    struct Segment {
        engine::Vector3 from, dir;
        float length;
    };
    std::vector<Segment> bullets;         // one frame's flight of a bullet: 1 unit
    std::vector<Segment> longShots;       // a window to a zombie, in one go
    std::vector<engine::Vector3> blasts;  // mortar landings (r 3.8) and mage casts (r 15)

    void Add(const engine::Shape& s, int layer, float yaw = 0) {
        shapes.push_back(s);
        layers.push_back(layer);
        yaws.push_back(yaw);
    }

    static engine::Shape Box(engine::Vector3 c, float yawDeg, engine::Vector3 half) {
        engine::Quaternion q = engine::Quaternion::Euler(0, yawDeg, 0);
        engine::Vector3 axes[3] = {q * engine::Vector3::right(), q * engine::Vector3::up(),
                                   q * engine::Vector3::forward()};
        return engine::Shape::MakeBox(c, axes, half);
    }

    // One zombie's capsule, standing at (x, 0, z).
    static engine::Shape Zombie(engine::Vector3 feet) {
        return engine::Shape::MakeCapsule(feet + engine::Vector3(0, 0.4f, 0),
                                          feet + engine::Vector3(0, 1.4f, 0), 0.4f);
    }

    explicit PhysicsLevel(int count = 1000, unsigned seed = 7) {
        std::mt19937 gen(seed);
        auto U = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(gen); };
        Add(Box({0, -0.5f, 0}, 0, {90, 0.5f, 70}), kGroundLayer);  // the ground
        Add(Box({0, 15, 35}, 0, {12, 15, 6}), kGroundLayer);       // the building
        for (int i = 0; i < 18; ++i) {                             // fences and props
            float yaw = U(0, 180);
            Add(Box({U(-40, 40), 0.75f, U(-10, 26)}, yaw, {1.5f, 0.75f, 0.2f}), kGroundLayer, yaw);
        }
        while (static_cast<int>(shapes.size()) < count) {
            engine::Vector3 feet{U(-60, 60), 0, U(-45, 28)};
            float pick = U(0, 1);
            if (pick < 0.7f) {
                Add(Zombie(feet), kCorpseLayer);
                zombieFeet.push_back(feet);
            } else if (pick < 0.9f) {
                Add(engine::Shape::MakeSphere(feet + engine::Vector3(0, 0.3f, 0), 0.5f),
                    kDeadBodyLayer);
            } else {
                float yaw = U(0, 360);
                Add(Box(feet + engine::Vector3(0, 0.4f, 0), yaw, {0.4f, 0.4f, 0.4f}), kGroundLayer,
                    yaw);
            }
        }
        for (int i = 0; i < 1024; ++i) {
            engine::Vector3 window{U(-10, 10), U(3, 28), 28.5f};
            engine::Vector3 target =
                zombieFeet[gen() % zombieFeet.size()] + engine::Vector3(0, 1, 0);
            engine::Vector3 d = target - window;
            float len = d.magnitude();
            engine::Vector3 dir = d / len;
            longShots.push_back({window, dir, len + 2});
            float t = U(0, len);
            bullets.push_back({window + dir * t, dir, 1.0f});
            blasts.push_back(zombieFeet[gen() % zombieFeet.size()]);
        }
    }
};

}  // namespace bench

/*
 * Turns the state an animator is playing into a matrix computed from sines and eases. For looks up
 * the current state of layer 0, has Classify sort its name into a kind once, and passes that kind
 * with the state's time to Pose. Pose keeps nothing between calls, so the same kind and times give
 * the same matrix. The kinds are remembered by name hash for the rest of the process.
 */
#include "engine/render/AnimatorPose.h"

#include <cctype>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/anim/Animator.h"
#include "engine/core/Mathf.h"

namespace engine {
namespace {

bool Has(std::string_view lower, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (lower.find(w) != std::string_view::npos) return true;
    return false;
}

float Frac(float v) {
    return v - std::floor(v);
}

}  // namespace

PoseKind AnimatorPose::Classify(std::string_view name) {
    std::string lower(name);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The first matching group wins, so the order matters: "beattack" also contains "attack", and
    // must be tried as Struck before the Attack words are.
    if (Has(lower, {"die", "dead", "death", "fall"})) return PoseKind::Die;
    if (Has(lower, {"beattack", "beacttack", "hurt", "struck", "shake", "damage"}))
        return PoseKind::Struck;
    if (Has(lower, {"attack", "acttack", "atk", "hit"})) return PoseKind::Attack;
    if (Has(lower, {"climb", "crawl", "born", "rise", "appear", "spawn", "comeout", "getout"}))
        return PoseKind::Climb;
    if (Has(lower, {"run", "walk", "move"})) return PoseKind::Run;
    if (Has(lower, {"idle", "stand", "wait"})) return PoseKind::Idle;
    return PoseKind::None;
}

Matrix4 AnimatorPose::Pose(PoseKind kind, float t, float seconds) {
    const float tau = 2 * Mathf::PI;
    switch (kind) {
        case PoseKind::None:
            return Matrix4::Identity();
        case PoseKind::Idle: {
            float breathe = 1 + 0.02f * std::sin(seconds * 2.5f);
            return Matrix4::Scale({1, breathe, 1});
        }
        case PoseKind::Climb: {
            // Shaking less and standing straighter as it gets out.
            float p = Mathf::Clamp01(t);
            // At t 0.5 the shake is down to 6 degrees either way and the lean to 12.5; both reach
            // zero at t 1 and stay there.
            float shake = std::sin(seconds * 30) * 12 * (1 - p);
            return Matrix4::Rotate(Quaternion::Euler(25 * (1 - p), 0, shake));
        }
        case PoseKind::Run: {
            // Two sine cycles per loop, and fabs makes four bobs of them. At t 0.125 the phase is
            // a quarter cycle: 0.12 up and 6 degrees of roll.
            float phase = Frac(t) * tau * 2;
            float bob = std::fabs(std::sin(phase)) * 0.12f;
            return Matrix4::Translate({0, bob, 0}) *
                   Matrix4::Rotate(Quaternion::Euler(12, 0, 6 * std::sin(phase)));
        }
        case PoseKind::Attack: {
            // Half a sine per loop: nothing at the start, the full 0.3 forward and 30 degrees at t
            // 0.5, back to nothing at the end, so loops join without a jump.
            float swing = std::sin(Frac(t) * Mathf::PI);
            return Matrix4::Translate({0, 0, 0.3f * swing}) *
                   Matrix4::Rotate(Quaternion::Euler(30 * swing, 0, 0));
        }
        case PoseKind::Struck: {
            float fade = 1 - Mathf::Clamp01(t);
            return Matrix4::Translate({std::sin(seconds * 45) * 0.08f * fade, 0, 0});
        }
        case PoseKind::Die: {
            // Falls on its back in the first 40% of the state and stays down.
            float p = Mathf::Clamp01(t / 0.4f);
            // Fast at first, then settling: t 0.2 gives p 0.5 and ease 0.75, a tilt of 66 degrees.
            // The time is not wrapped, so later loops do not raise the body again.
            float ease = 1 - (1 - p) * (1 - p);
            return Matrix4::Rotate(Quaternion::Euler(-88 * ease, 0, 0));
        }
    }
    return Matrix4::Identity();
}

Matrix4 AnimatorPose::For(const Animator& animator) {
    if (animator.layerCount() == 0) return Matrix4::Identity();
    AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo(0);
    if (info.shortNameHash == 0) return Matrix4::Identity();
    // State names do not change during a run: classify each once.
    static std::unordered_map<int, PoseKind> kinds;
    auto it = kinds.find(info.shortNameHash);
    if (it == kinds.end()) {
        PoseKind kind = PoseKind::None;
        for (const AnimatorState& s : animator.controller().layers[0].states)
            if (s.hash == info.shortNameHash)
                kind = s.clip.empty() ? Classify(s.name) : PoseKind::None;  // a clip moves it
        it = kinds.emplace(info.shortNameHash, kind).first;
    }
    if (it->second == PoseKind::None) return Matrix4::Identity();
    // Normalised time counts loops, so times length it gives seconds played: 2.5 loops of a 0.8
    // second state are 2 seconds.
    return Pose(it->second, info.normalizedTime, info.normalizedTime * info.length);
}

}  // namespace engine

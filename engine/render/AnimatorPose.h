#pragma once
// Simple procedural poses that stand in for animation clips: the state an animator plays is
// read by its name and turned into a small offset of the animated object as drawn (never of its
// Transform, which belongs to the game). A zombie climbs out of the ground shaking, runs with a
// bob and a lean, lunges when it attacks, and tips over backwards when it dies; a struck building
// trembles; a state with a name it does not know leaves the object as it is.
#include <string_view>

#include "engine/render/Matrix4.h"

namespace engine {

class Animator;

enum class PoseKind { None, Idle, Climb, Run, Attack, Struck, Die };

class AnimatorPose {
public:
    static PoseKind Classify(std::string_view stateName);
    // The pose at a state's normalised time (loops counted in the whole part) and the seconds
    // it has been playing, in the animated object's own space.
    static Matrix4 Pose(PoseKind kind, float normalizedTime, float seconds);
    // The pose of the animator's first layer as it is now.
    static Matrix4 For(const Animator& animator);
};

}  // namespace engine

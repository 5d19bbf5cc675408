#pragma once
// Where one layer of an animator is: which state, how far through it, how long it is.
#include <string_view>

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;  // Animator::StringToHash of the state's name; 0: no state
    int fullPathHash = 0;   // of "Layer.State"
    // Loops counted in the whole part: 2.25 is a quarter into the third time through. A state
    // that does not loop goes on counting past 1 while it stays.
    float normalizedTime = 0;
    float length = 0;  // seconds for one time through, at the state's speed
    float speed = 1;
    bool loop = false;

    bool IsName(std::string_view name) const;
};

}  // namespace engine

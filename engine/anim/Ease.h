#pragma once
// Easing curves for tweens. OutQuad is what a tween gets unless told otherwise.
namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
};

// Progress t in [0, 1] bent by the curve; 0 and 1 map to themselves.
float EaseValue(Ease ease, float t);

}  // namespace engine

#pragma once
// Tweens of UI values: a group's alpha, a graphic's colour or alpha, an image's fill, a
// rectangle's anchored position. Each lives as long as the component it changes.
#include "engine/anim/Tween.h"
#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;
class RectTransform;

Tween DOFade(CanvasGroup* group, float to, float duration);
// Only the colour's alpha; red, green and blue stay as they are at each step.
Tween DOFade(Graphic* graphic, float to, float duration);
Tween DOColor(Graphic* graphic, Color to, float duration);
Tween DOFillAmount(Image* image, float to, float duration);
Tween DOAnchorPos(RectTransform* rect, Vector2 to, float duration);

}  // namespace engine

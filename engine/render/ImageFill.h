#pragma once
// The part of an image's rectangle that a fill shows, as a polygon fanned from its first point, in
// the rectangle's unit square (0..1 on both axes, y up). Horizontal and vertical fills cut the
// rectangle from their origin side; radial fills sweep around the centre (360), an edge's midpoint
// (180) or a corner (90). Origins are numbered as the UI numbers them: 360 Bottom, Right, Top,
// Left; 180 Bottom, Left, Top, Right; 90 BottomLeft, TopLeft, TopRight, BottomRight.
#include "engine/core/Vector2.h"

namespace engine {

enum class FillKind { Horizontal, Vertical, Radial90, Radial180, Radial360 };

struct FillPolygon {
    // A fan around points[0] (the centre of a radial fill; more than half a turn is not convex
    // but every triangle of the fan is inside); at most the centre, two ends and four corners.
    Vector2 points[8];
    int count = 0;

    // False when nothing shows (amount ≤ 0).
    static bool Build(FillKind kind, int origin, bool clockwise, float amount, FillPolygon& out);
};

}  // namespace engine

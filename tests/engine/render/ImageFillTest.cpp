// Which part of an image a fill shows: points of the unit square inside or outside the polygon,
// for each kind of fill, origin and direction.
#include <gtest/gtest.h>

#include "engine/render/ImageFill.h"

namespace {

using engine::FillKind;
using engine::FillPolygon;
using engine::Vector2;

float Cross(Vector2 a, Vector2 b, Vector2 p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Inside one of the fan's triangles, as the renderer draws them.
bool Inside(const FillPolygon& f, Vector2 p) {
    for (int i = 1; i + 1 < f.count; ++i) {
        Vector2 a = f.points[0], b = f.points[i], c = f.points[i + 1];
        float d1 = Cross(a, b, p), d2 = Cross(b, c, p), d3 = Cross(c, a, p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

struct Case {
    const char* name;
    FillKind kind;
    int origin;
    bool clockwise;
    float amount;
    Vector2 in, out;
};

TEST(ImageFill, EachFillShowsThePartItsOriginAndDirectionSay) {
    const Case cases[] = {
        {"horizontal from the left",
         FillKind::Horizontal,
         0,
         true,
         0.3f,
         {0.2f, 0.5f},
         {0.4f, 0.5f}},
        {"horizontal from the right",
         FillKind::Horizontal,
         1,
         true,
         0.3f,
         {0.8f, 0.5f},
         {0.6f, 0.5f}},
        {"vertical from the bottom",
         FillKind::Vertical,
         0,
         true,
         0.25f,
         {0.5f, 0.1f},
         {0.5f, 0.4f}},
        {"vertical from the top", FillKind::Vertical, 1, true, 0.25f, {0.5f, 0.9f}, {0.5f, 0.6f}},
        // 360 from the bottom, clockwise: a quarter is the lower-left quadrant.
        {"360 bottom clockwise", FillKind::Radial360, 0, true, 0.25f, {0.3f, 0.2f}, {0.7f, 0.2f}},
        {"360 bottom counter-clockwise",
         FillKind::Radial360,
         0,
         false,
         0.25f,
         {0.7f, 0.2f},
         {0.3f, 0.2f}},
        {"360 top clockwise", FillKind::Radial360, 2, true, 0.25f, {0.7f, 0.8f}, {0.3f, 0.8f}},
        {"360 three quarters", FillKind::Radial360, 0, true, 0.75f, {0.7f, 0.8f}, {0.7f, 0.2f}},
        // 180 from the bottom edge, clockwise: starts on the left.
        {"180 bottom clockwise", FillKind::Radial180, 0, true, 0.5f, {0.2f, 0.5f}, {0.8f, 0.5f}},
        {"180 left clockwise", FillKind::Radial180, 1, true, 0.5f, {0.5f, 0.8f}, {0.5f, 0.2f}},
        // 90 around the lower-left corner, clockwise: starts along the left edge.
        {"90 bottom-left clockwise", FillKind::Radial90, 0, true, 0.5f, {0.2f, 0.8f}, {0.8f, 0.2f}},
        {"90 bottom-left counter-clockwise",
         FillKind::Radial90,
         0,
         false,
         0.5f,
         {0.8f, 0.2f},
         {0.2f, 0.8f}},
        {"90 top-right clockwise", FillKind::Radial90, 2, true, 0.5f, {0.8f, 0.2f}, {0.2f, 0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FillPolygon f;
        ASSERT_TRUE(FillPolygon::Build(c.kind, c.origin, c.clockwise, c.amount, f));
        ASSERT_GE(f.count, 3);
        EXPECT_TRUE(Inside(f, c.in));
        EXPECT_FALSE(Inside(f, c.out));
        for (int i = 0; i < f.count; ++i) {
            EXPECT_GE(f.points[i].x, 0);
            EXPECT_LE(f.points[i].x, 1);
            EXPECT_GE(f.points[i].y, 0);
            EXPECT_LE(f.points[i].y, 1);
        }
    }
}

TEST(ImageFill, EmptyFullAndOutOfRangeAmounts) {
    FillPolygon f;
    for (float none : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_FALSE(FillPolygon::Build(FillKind::Radial360, 0, true, none, f));
        EXPECT_EQ(f.count, 0);
    }
    for (float full : {1.0f, 7.0f}) {
        ASSERT_TRUE(FillPolygon::Build(FillKind::Radial90, 3, false, full, f));
        EXPECT_EQ(f.count, 4);
        for (Vector2 p : {Vector2{0.01f, 0.01f}, Vector2{0.99f, 0.99f}, Vector2{0.01f, 0.99f}})
            EXPECT_TRUE(Inside(f, p));
    }
    // An origin out of range wraps instead of reading past the tables.
    ASSERT_TRUE(FillPolygon::Build(FillKind::Radial180, 6, true, 0.5f, f));
    EXPECT_GE(f.count, 3);
}

TEST(ImageFill, AlmostFullRadialLeavesOnlyASliverOut) {
    FillPolygon f;
    ASSERT_TRUE(FillPolygon::Build(FillKind::Radial360, 0, true, 0.97f, f));
    // Every corner is in the sweep, so the fan has centre, two ends and four corners.
    EXPECT_EQ(f.count, 7);
}

}  // namespace

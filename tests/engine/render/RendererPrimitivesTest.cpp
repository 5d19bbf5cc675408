// The renderer's own primitives drawn offscreen and read back: a lit box under a perspective
// camera, Chinese and Latin text, fills of an image, and the dissolve that eats a shape away.
#include <gtest/gtest.h>

#include "engine/core/Quaternion.h"
#include "engine/render/ImageFill.h"
#include "engine/render/Matrix4.h"
#include "engine/render/TextLayout.h"
#include "tests/engine/render/RenderTestContext.h"

namespace {

using engine::Color;
using engine::FillKind;
using engine::FillPolygon;
using engine::Matrix4;
using engine::MeshKind;
using engine::Quaternion;
using engine::Vector3;
using render_test::Context;

constexpr Context::Pixel kBackground{26, 26, 38};  // the clear colour below, as bytes
const Color kClear{26 / 255.0f, 26 / 255.0f, 38 / 255.0f, 1};

// A camera 5 units behind the origin looking along +z, and an overlay in pixels.
void Begin(Context& c) {
    engine::FrameRenderer& r = *c.renderer;
    r.BeginFrame(c.width, c.height, kClear);
    Matrix4 view = Matrix4::View({0, 0, -5}, Quaternion::identity());
    Matrix4 proj = Matrix4::Perspective(60, static_cast<float>(c.width) / c.height, 0.3f, 100);
    r.scene().Begin(proj * view, {0, 0, -5});
    r.ui().BeginLayer(Matrix4::Orthographic(0, static_cast<float>(c.width), 0,
                                            static_cast<float>(c.height), -1, 1),
                      false);
}

void Corners(float x0, float y0, float x1, float y1, Vector3 (&out)[4]) {
    out[0] = {x0, y0, 0};
    out[1] = {x0, y1, 0};
    out[2] = {x1, y1, 0};
    out[3] = {x1, y0, 0};
}

void Finish(Context& c) {
    c.renderer->EndFrame();
    c.Read();
}

TEST(RendererPrimitives, ABoxTextAndAFilledImageLandWhereTheyShould) {
    Context& c = Context::Get();
    REQUIRE_GL(c);
    engine::FrameRenderer& r = *c.renderer;
    Begin(c);
    r.scene().Add(MeshKind::Box, Matrix4::TRS({0, 0, 0}, Quaternion::Euler(0, 0, 0), {1, 1, 1}),
                  Color(0.2f, 0.6f, 1.0f));

    engine::TextStyle style;
    style.fontSize = 30;
    Vector3 cn[4], latin[4], bar[4];
    Corners(10, 160, 110, 196, cn);
    Corners(10, 4, 190, 40, latin);
    Corners(20, 130, 180, 150, bar);
    engine::TextLayout chinese, score;
    chinese.Update(r.font(), "得分", 100, 36, style);
    style.horizontal = 2;
    score.Update(r.font(), "Score 42", 180, 36, style);
    r.ui().AddText(cn, 100, 36, chinese, Color::white());
    r.ui().AddText(latin, 180, 36, score, Color(1, 1, 0));
    FillPolygon half;
    ASSERT_TRUE(FillPolygon::Build(FillKind::Horizontal, 0, true, 0.5f, half));
    r.ui().AddFill(bar, half, Color::red(), 0);
    Finish(c);

    // The box: its lit front face fills the middle, blue over red and green.
    Context::Pixel mid = c.At(100, 100);
    EXPECT_GT(mid.b, mid.r + 80) << mid.r << "," << mid.g << "," << mid.b;
    EXPECT_GT(mid.g, mid.r);
    // A 1-unit box 5 units away under a 60° view covers about a fifth of the height: its edge
    // lies near 100 ± 17 pixels.
    EXPECT_EQ(c.CountNear(0, 95, 75, 105, kBackground, 2), 75 * 10);
    EXPECT_EQ(c.CountNear(88, 88, 112, 112, mid, 3), 24 * 24);

    // The fill: the left half of the bar is red, the right half untouched.
    EXPECT_EQ(c.CountNear(22, 132, 98, 148, {255, 0, 0}, 1), 76 * 16);
    EXPECT_EQ(c.CountNear(102, 132, 178, 148, kBackground, 2), 76 * 16);

    // The text: two Chinese glyphs drawn white, the Latin line yellow and right-aligned.
    EXPECT_EQ(chinese.quads().size(), 2u);
    EXPECT_GT(c.CountNear(10, 160, 75, 196, {255, 255, 255}, 30), 120);
    EXPECT_EQ(c.CountNear(75, 160, 110, 196, {255, 255, 255}, 30), 0);
    EXPECT_EQ(score.quads().size(), 7u);  // the space draws nothing
    EXPECT_GT(c.CountNear(100, 4, 190, 40, {255, 255, 0}, 30), 150);
    EXPECT_EQ(c.CountNear(10, 4, 60, 40, {255, 255, 0}, 60), 0);
}

TEST(RendererPrimitives, DissolveEatsTheShapeAwayFromTheTop) {
    Context& c = Context::Get();
    REQUIRE_GL(c);
    engine::FrameRenderer& r = *c.renderer;
    // A tall box filling most of the view, at three dissolve values.
    auto covered = [&](float dissolve, int y0, int y1) {
        Begin(c);
        r.scene().Add(MeshKind::Box,
                      Matrix4::TRS({0, 0, 0}, Quaternion::Euler(0, 30, 0), {2, 5, 1}),
                      Color(0.9f, 0.8f, 0.7f), dissolve);
        Finish(c);
        int w = 60;
        return (y1 - y0) * w - c.CountNear(70, y0, 70 + w, y1, kBackground, 2);
    };
    const int area = 60 * 60;
    EXPECT_EQ(covered(0, 120, 180), area);
    EXPECT_EQ(covered(0, 20, 80), area);
    int top = covered(0.45f, 120, 180), bottom = covered(0.45f, 20, 80);
    EXPECT_LT(top, area * 9 / 10);
    EXPECT_GT(bottom, top);
    EXPECT_GT(bottom, area / 2);
    EXPECT_EQ(covered(1, 0, 200), 0);
}

TEST(RendererPrimitives, UnchangedFramesAreSkippedOnlyWhenAsked) {
    Context& c = Context::Get();
    REQUIRE_GL(c);
    engine::FrameRenderer& r = *c.renderer;
    auto frame = [&](float x) {
        Begin(c);
        r.scene().Add(MeshKind::Sphere, Matrix4::Translate({x, 0, 0}), Color::green());
        r.EndFrame();
        return r.drew();
    };
    r.skipUnchanged = true;
    EXPECT_TRUE(frame(0));
    EXPECT_FALSE(frame(0));
    EXPECT_TRUE(frame(0.5f));
    r.ForceRedraw();
    EXPECT_TRUE(frame(0.5f));
    r.skipUnchanged = false;
    EXPECT_TRUE(frame(0.5f));
}

}  // namespace

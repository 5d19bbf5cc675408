/*
 * Walks the graphics in draw order and records them into the frame's UI list. A change of root
 * canvas starts a new layer with its own view-projection, and a change of mask sets a new clip;
 * what follows is recorded under both, so they must be settled before the graphic is added. Images
 * become quads or fill polygons, texts go through a layout cache, and model views open a 3D pass.
 * The static state keeps the graphics list and sort scratch between frames for reuse, and the
 * cached layouts with the frame they were last drawn in.
 */
#include "engine/render/CanvasDrawer.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/graphics/Camera.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/ImageFill.h"
#include "engine/render/SceneDrawer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ModelView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// lastFrame is the State::frame value at the latest draw, from which the sweep at the end of Draw
// tells how long the text has gone undrawn.
struct CachedText {
    TextLayout layout;
    unsigned lastFrame = 0;
};

struct State {
    std::vector<Graphic*> graphics;
    Canvas::DrawOrderScratch order;
    std::unordered_map<const Text*, CachedText> texts;
    unsigned frame = 0;
};

State& Get() {
    static State s;
    return s;
}

FillKind ToFill(Image::FillMethod m) {
    switch (m) {
        case Image::FillMethod::Horizontal:
            return FillKind::Horizontal;
        case Image::FillMethod::Vertical:
            return FillKind::Vertical;
        case Image::FillMethod::Radial90:
            return FillKind::Radial90;
        case Image::FillMethod::Radial180:
            return FillKind::Radial180;
        case Image::FillMethod::Radial360:
            break;
    }
    // Radial360 leaves the switch to end here, and so does a value outside the enum.
    return FillKind::Radial360;
}

// The screen rectangle every rect mask above the graphic leaves open; false when none clips.
bool MaskRect(const GameObject* go, Rect& clip) {
    bool any = false;
    for (const GameObject* o = go; o; o = o->parentObject()) {
        const auto* mask = o->GetComponent<RectMask2D>();
        // A disabled mask, or one without a screen rectangle, clips nothing, but the walk goes on
        // to the masks above it.
        if (!mask || !mask->enabled()) continue;
        const auto* rt = o->GetComponent<RectTransform>();
        Rect r;
        if (!rt || !rt->GetScreenRect(r)) continue;
        if (!any) {
            clip = r;
            any = true;
        } else {
            float x0 = std::max(clip.xMin(), r.xMin()), y0 = std::max(clip.yMin(), r.yMin());
            float x1 = std::min(clip.xMax(), r.xMax()), y1 = std::min(clip.yMax(), r.yMax());
            // Masks that do not overlap give a rectangle of zero size, never a negative one. It
            // still counts as a clip, so the caller does not take the graphic for unmasked.
            clip = Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
        }
    }
    return any;
}

// Shrinks the corners to the sprite's shape, centred, as "preserve aspect" asks.
void KeepAspect(Vector3 (&c)[4], float spriteAspect) {
    // Corners run lower left, upper left, upper right, lower right, so c[3] - c[0] is the width
    // and c[1] - c[0] the height, even on a rotated panel.
    Vector3 right = c[3] - c[0], up = c[1] - c[0];
    float w = right.magnitude(), h = up.magnitude();
    if (w <= 0 || h <= 0 || spriteAspect <= 0) return;
    float sx = 1, sy = 1;
    // One side shrinks and the other stays: a 200 x 100 rectangle with a square sprite gets sx 0.5
    // and becomes 100 x 100. A rectangle too tall for the sprite loses height instead.
    if (w / h > spriteAspect)
        sx = spriteAspect * h / w;
    else
        sy = w / (spriteAspect * h);
    Vector3 centre = (c[0] + c[2]) * 0.5f;
    Vector3 hr = right * (0.5f * sx), hu = up * (0.5f * sy);
    c[0] = centre - hr - hu;
    c[1] = centre - hr + hu;
    c[2] = centre + hr + hu;
    c[3] = centre + hr - hu;
}

// Changes the caller's corners in place when the aspect is preserved, so a fill is cut from the
// shrunken shape. Without a sprite, texture 0 is passed and the colour does the work.
void DrawImage(FrameRenderer& r, const Image& img, Vector3 (&c)[4], Color color) {
    unsigned texture = 0;
    if (const Sprite* s = img.sprite()) {
        texture = r.textures().Get(*s).id;
        if (img.preserveAspect && s->height() > 0)
            KeepAspect(c, static_cast<float>(s->width()) / static_cast<float>(s->height()));
    }
    if (img.type == Image::Type::Filled) {
        FillPolygon fill;
        // When Build returns false, nothing is drawn; the image does not fall back to a whole
        // quad.
        if (FillPolygon::Build(ToFill(img.fillMethod), img.fillOrigin, img.fillClockwise,
                               img.fillAmount(), fill))
            r.ui().AddFill(c, fill, color, texture);
        return;
    }
    r.ui().AddQuad(c, color, texture);
}

void DrawText(FrameRenderer& r, State& st, const Text& text, const Vector3 (&c)[4], Color color,
              const Matrix4& viewProjection) {
    if (text.text().empty()) return;
    Rect rect = text.rectTransform()->rect();
    // Also guards the divisions by rect.width below.
    if (rect.width <= 0 || rect.height <= 0) return;
    // The pixels one unit of the rectangle covers on screen, so glyphs are drawn at that size.
    Vector3 a = viewProjection.MultiplyPoint(c[0]), b = viewProjection.MultiplyPoint(c[3]);
    // Projected points run from -1 to 1 across the screen, hence the half: a bottom edge 0.5 long
    // on a 1080 wide screen covers 270 pixels. Using both axes keeps the length right for rotated
    // text.
    float px = std::hypot((b.x - a.x) * 0.5f * static_cast<float>(r.width()),
                          (b.y - a.y) * 0.5f * static_cast<float>(r.height()));
    TextStyle style;
    style.fontSize = static_cast<float>(text.fontSize);
    // Clamped so that a text seen edge-on or from very close still gets a usable glyph size.
    style.pixelsPerUnit = std::clamp(px / rect.width, 0.05f, 64.0f);
    // The alignment counts along rows of three: 5 gives horizontal 2 and vertical 1.
    int anchor = static_cast<int>(text.alignment);
    style.horizontal = anchor % 3;
    style.vertical = anchor / 3;
    style.lineSpacing = text.lineSpacing;
    style.wrap = text.horizontalOverflow == Text::HorizontalWrapMode::Wrap;
    style.truncate = text.verticalOverflow == Text::VerticalWrapMode::Truncate;
    style.bestFit = text.resizeTextForBestFit;
    style.minSize = text.resizeTextMinSize;
    style.maxSize = text.resizeTextMaxSize;
    style.richText = text.richText;
    // Keyed by the text's address, which is never followed from here, so an entry may outlive its
    // text until the sweep removes it.
    CachedText& cached = st.texts[&text];
    cached.lastFrame = st.frame;
    cached.layout.Update(r.font(), text.text(), rect.width, rect.height, style);
    r.ui().AddText(c, rect.width, rect.height, cached.layout, color);
    if (text.fontStyle == Text::FontStyle::Bold ||
        text.fontStyle == Text::FontStyle::BoldAndItalic) {
        // One font face only: bold is the same glyphs again, a pixel or so to the right.
        float shift = std::max(1.0f, text.fontSize * style.pixelsPerUnit * 0.05f) /
                      std::max(style.pixelsPerUnit, 1e-3f) / rect.width;
        // The shift is a fraction of the rectangle's width, so it follows the text's own
        // direction. Font size 40 at one pixel per unit moves by 2 pixels, which on a rectangle
        // 200 wide is 0.01.
        Vector3 d = (c[3] - c[0]) * shift;
        const Vector3 moved[4] = {c[0] + d, c[1] + d, c[2] + d, c[3] + d};
        r.ui().AddText(moved, rect.width, rect.height, cached.layout, color);
    }
}

// The 3D objects below a model view, as a pass of their own at this point of the UI's order,
// kept inside the view's rectangle (and any mask above it). On an overlay they stand on their
// own depth; on a world-space panel they meet the scene's. A view faded by its groups fades them.
void DrawModels(FrameRenderer& r, const ModelView& view, const Canvas& root,
                const Matrix4& viewProjection, const Rect* maskClip, float alpha) {
    const Transform* t = view.transform();
    if (t->childCount() == 0) return;
    Rect area;
    if (!view.rectTransform()->GetScreenRect(area)) return;
    if (maskClip) {
        float x0 = std::max(area.xMin(), maskClip->xMin()),
              y0 = std::max(area.yMin(), maskClip->yMin());
        float x1 = std::min(area.xMax(), maskClip->xMax()),
              y1 = std::min(area.yMax(), maskClip->yMax());
        area = Rect(x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f));
    }
    // An area emptied by the mask opens no pass at all.
    if (area.width <= 0 || area.height <= 0) return;
    const bool overlay = root.renderMode() == RenderMode::ScreenSpaceOverlay;
    // An overlay is seen from in front of the screen, on its +z side.
    Vector3 eye{area.xMin() + area.width * 0.5f, area.yMin() + area.height * 0.5f, 1e4f};
    // Eye and facing stay at these defaults for an overlay, and also for a canvas whose event
    // camera is not a Camera.
    Quaternion facing = Quaternion::identity();
    if (!overlay)
        if (const auto* cam = dynamic_cast<const Camera*>(root.eventCamera())) {
            eye = cam->transform()->position();
            facing = cam->transform()->rotation();
        }
    int pass = r.BeginUiScene(viewProjection, eye, overlay);
    // A negative index means no pass was given, so there is nothing to draw into.
    if (pass < 0) return;
    SceneDrawer::DrawChildren(r.uiScene(pass), *t, SceneDrawer::LocalToWorld(*t), view.cullingMask,
                              facing, alpha);
    // Rounded outwards so that partly covered edge pixels are kept: 10.4 to 20.2 becomes x 10 and
    // width 11.
    const int x = static_cast<int>(std::floor(area.xMin()));
    const int y = static_cast<int>(std::floor(area.yMin()));
    r.ui().AddScene(pass, x, y, static_cast<int>(std::ceil(area.xMax())) - x,
                    static_cast<int>(std::ceil(area.yMax())) - y, overlay);
}

}  // namespace

int CanvasDrawer::cachedTexts() {
    return static_cast<int>(Get().texts.size());
}

void CanvasDrawer::Draw(FrameRenderer& r) {
    State& st = Get();
    // Counts calls of Draw. The sweep runs at every 600th and drops layouts undrawn for more than
    // 600, so one goes after 601 to 1200 frames.
    ++st.frame;
    st.graphics.clear();
    Canvas::CollectDrawOrder(st.graphics, st.order);

    // Overlay depth is only the order of the calls; the wide range keeps any z of the layout.
    const Matrix4 overlay = Matrix4::Orthographic(0, static_cast<float>(r.width()), 0,
                                                  static_cast<float>(r.height()), -1e5f, 1e5f);
    const Canvas* layerRoot = nullptr;
    Matrix4 layerVp;
    bool clipped = false;
    Rect clipRect;
    for (Graphic* g : st.graphics) {
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Canvas* root = rt->rootCanvas();
        if (!root) continue;
        // Graphics of one root arrive together in the draw order and share a layer; the camera
        // matrices are worked out once for the run.
        if (root != layerRoot) {
            layerRoot = root;
            if (root->renderMode() == RenderMode::ScreenSpaceOverlay) {
                layerVp = overlay;
            } else {
                const auto* cam = dynamic_cast<const Camera*>(root->eventCamera());
                if (!cam) cam = Camera::main();
                if (!cam) {
                    // Without a camera the graphic is skipped. Forgetting the root makes the next
                    // graphic look again, instead of being recorded into the layer of an earlier
                    // canvas.
                    layerRoot = nullptr;
                    continue;
                }
                Matrix4 view, proj;
                SceneDrawer::CameraMatrices(*cam, r.width(), r.height(), view, proj);
                layerVp = proj * view;
            }
            r.ui().BeginLayer(layerVp, root->renderMode() == RenderMode::WorldSpace);
            // The clip is tracked per layer, so a masked graphic that comes first in a new layer
            // sets its rectangle again even when it equals the last one.
            clipped = false;
        }
        Rect clip;
        bool masked = MaskRect(g->gameObject(), clip);
        // Neighbours under the same mask share one SetClip; it is called again when masking
        // starts, ends or changes its rectangle.
        if (masked != clipped || (masked && !(clip == clipRect))) {
            clipped = masked;
            clipRect = clip;
            if (masked)
                r.ui().SetClip(static_cast<int>(std::floor(clip.xMin())),
                               static_cast<int>(std::floor(clip.yMin())),
                               static_cast<int>(std::ceil(clip.width)),
                               static_cast<int>(std::ceil(clip.height)));
            else
                r.ui().SetClip(0, 0, -1, -1);
        }
        Color color = g->DrawColor();
        // Skipped after the clip is updated, so the tracking stays right. A text faded out this
        // way does not refresh its lastFrame, and its layout can be swept.
        if (color.a <= 0.001f) continue;
        if (const auto* view = dynamic_cast<const ModelView*>(g)) {
            // The models get the mask as a rectangle of their own, because their pass is cut to an
            // area worked out in DrawModels.
            DrawModels(r, *view, *root, layerVp, masked ? &clip : nullptr, color.a);
            continue;
        }
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        if (const auto* img = dynamic_cast<const Image*>(g))
            DrawImage(r, *img, corners, color);
        else if (const auto* text = dynamic_cast<const Text*>(g))
            DrawText(r, st, *text, corners, color, layerVp);
    }

    // Layouts of texts gone from the screen for ten seconds or so are let go.
    if (st.frame % 600 == 0)
        for (auto it = st.texts.begin(); it != st.texts.end();)
            it = st.frame - it->second.lastFrame > 600 ? st.texts.erase(it) : std::next(it);
}

}  // namespace engine

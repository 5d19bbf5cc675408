#pragma once
// Draws the UI as batches of textured, coloured triangles: rectangles, filled images and text
// (glyphs from the shared atlas). Each canvas draws into a layer with its own projection; a
// screen overlay draws over everything, a world-space canvas is depth-tested against the scene.
// Batches follow the order of the calls, so the caller's order is the draw order.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/ImageFill.h"
#include "engine/render/Matrix4.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class FontAtlas;
class TextLayout;

struct UiUv {
    // The part of the texture shown, v going down from the top row.
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool Init(int atlasSize, std::string& error);

    void Begin();
    void BeginLayer(const Matrix4& viewProjection, bool depthTest);
    // Keeps what follows inside a screen rectangle (pixels, origin lower-left); w < 0 ends it.
    void SetClip(int x, int y, int w, int h);
    // Corners in the layer's space: lower-left, upper-left, upper-right, lower-right.
    void AddQuad(const Vector3 (&corners)[4], Color color, unsigned texture, UiUv uv = {});
    void AddFill(const Vector3 (&corners)[4], const FillPolygon& fill, Color color,
                 unsigned texture, UiUv uv = {});
    // The layout's units span the rectangle: `width` × `height` units over the corners.
    void AddText(const Vector3 (&corners)[4], float width, float height, const TextLayout& text,
                 Color color);
    // A 3D pass drawn here in the order: `scene` is the caller's number for it, handed back to
    // drawScene at Draw. It is kept inside the screen rectangle given (pixels, origin lower-left),
    // where the depth is cleared first when asked (an overlay's models stand on their own).
    void AddScene(int scene, int x, int y, int w, int h, bool clearDepth);
    using SceneDraw = void (*)(void* context, int scene);
    void Draw(FontAtlas& atlas, SceneDraw drawScene = nullptr, void* context = nullptr);

    unsigned white() const { return white_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    int batchCount() const { return static_cast<int>(batches_.size()); }
    std::uint64_t Hash(std::uint64_t h) const;

private:
    struct Vertex {
        float x, y, z, u, v, r, g, b, a;
    };
    struct Layer {
        Matrix4 viewProjection;
        bool depthTest;
    };
    struct Batch {
        int layer;
        unsigned texture;
        int clip;  // index into clips_, or -1
        int first, count;
        int scene;  // >= 0: a 3D pass (see AddScene), no vertices
        int clearDepth;
    };
    struct Clip {
        int x, y, w, h;
    };
    void Push(unsigned texture, const Vertex* v, int n);
    void SetUpUi();

    ShaderProgram program_;
    unsigned vao_ = 0, vbo_ = 0;
    size_t capacity_ = 0;
    unsigned white_ = 0, glyphs_ = 0;
    int atlasSize_ = 0;
    int uViewProj_ = -1, uTex_ = -1, uGlyphs_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Layer> layers_;
    std::vector<Clip> clips_;
    int clip_ = -1;
};

}  // namespace engine

/*
 * Gathers a frame's triangles in memory, then draws them with one shader. Begin empties the lists;
 * BeginLayer and SetClip set the state that later Add calls are filed under, and Push joins
 * neighbouring triangles with equal state into one batch. Draw uploads changed atlas rows and the
 * vertices, then walks the batches, changing state where it differs and handing scene entries to
 * the callback. Init must have succeeded before any of the drawing.
 */
#include "engine/render/UiRenderer.h"

#include <GLES3/gl3.h>

#include "engine/render/FontAtlas.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"

#include "engine/render/FrameHash.h"

namespace engine {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform bool uGlyphs;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTex, vUv);
    // The glyph atlas holds coverage in its one channel: white with that coverage for alpha.
    if (uGlyphs) t = vec4(1.0, 1.0, 1.0, t.r);
    fragColor = t * vColor;
}
)";

// Maps a point given as fractions of the rectangle to the layer's space, from the lower-left
// corner along the bottom and left edges. For example u = 0.5, v = 1 is the middle of the top
// edge. The upper-right corner is never read, so the corners must form a parallelogram.
Vector3 At(const Vector3 (&c)[4], float u, float v) {
    return c[0] + (c[3] - c[0]) * u + (c[1] - c[0]) * v;
}

}  // namespace

UiRenderer::~UiRenderer() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (white_) glDeleteTextures(1, &white_);
    if (glyphs_) glDeleteTextures(1, &glyphs_);
}

bool UiRenderer::Init(int atlasSize, std::string& error) {
    if (!program_.Build(kVertex, kFragment, error)) return false;
    uViewProj_ = program_.Uniform("uViewProj");
    uTex_ = program_.Uniform("uTex");
    uGlyphs_ = program_.Uniform("uGlyphs");
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Locations and offsets have to match both the shader and Vertex: nine floats, 36 bytes, with
    // position at 0, texture coordinates at byte 12 and colour at byte 20. The vertex array
    // remembers the buffer bound at each pointer call, so vbo_ must be bound first.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(5 * sizeof(float)));
    glBindVertexArray(0);

    const unsigned char px[4] = {255, 255, 255, 255};
    white_ = TextureCache::Upload(px, 1, 1);
    // Glyph coverage in one channel; the shader reads it as white with that coverage for alpha
    // (WebGL 2 has no texture swizzle).
    atlasSize_ = atlasSize;
    glGenTextures(1, &glyphs_);
    glBindTexture(GL_TEXTURE_2D, glyphs_);
    // This only reserves the storage; Draw fills it row by row as the atlas reports changes.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSize, atlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void UiRenderer::Begin() {
    vertices_.clear();
    batches_.clear();
    layers_.clear();
    clips_.clear();
    clip_ = -1;
}

// A new layer also drops the clip, so a clip wanted inside it must be set after this call.
void UiRenderer::BeginLayer(const Matrix4& viewProjection, bool depthTest) {
    layers_.push_back({viewProjection, depthTest});
    clip_ = -1;
}

void UiRenderer::SetClip(int x, int y, int w, int h) {
    if (w < 0) {
        clip_ = -1;
        return;
    }
    // glScissor rejects negative sizes, so a negative height becomes 0, a clip that hides
    // everything. Old clips stay in the list because earlier batches refer to them by index.
    clips_.push_back({x, y, w, h < 0 ? 0 : h});
    clip_ = static_cast<int>(clips_.size()) - 1;
}

void UiRenderer::Push(unsigned texture, const Vertex* v, int n) {
    // Drawing without a BeginLayer gets a default matrix and no depth test.
    if (layers_.empty()) layers_.push_back({Matrix4(), false});
    int layer = static_cast<int>(layers_.size()) - 1;
    // Only the last batch can be extended, or the draw order would change. Two quads with the same
    // texture make one batch of 12 vertices; a text between them makes it three batches.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().layer != layer ||
        batches_.back().clip != clip_ || batches_.back().scene >= 0)
        batches_.push_back({layer, texture, clip_, static_cast<int>(vertices_.size()), 0, -1, 0});
    vertices_.insert(vertices_.end(), v, v + n);
    batches_.back().count += n;
}

void UiRenderer::AddQuad(const Vector3 (&c)[4], Color col, unsigned texture, UiUv uv) {
    if (col.a <= 0.001f) return;
    auto vert = [&](int i, float u, float v) {
        return Vertex{c[i].x, c[i].y, c[i].z, u, v, col.r, col.g, col.b, col.a};
    };
    // Two triangles share the diagonal from lower-left to upper-right. v0 is the top row of the
    // picture, so the upper corners take v0 and the lower ones v1.
    const Vertex q[6] = {vert(0, uv.u0, uv.v1), vert(1, uv.u0, uv.v0), vert(2, uv.u1, uv.v0),
                         vert(0, uv.u0, uv.v1), vert(2, uv.u1, uv.v0), vert(3, uv.u1, uv.v1)};
    // Texture 0 means no picture: the white texel leaves just the colour.
    Push(texture ? texture : white_, q, 6);
}

void UiRenderer::AddFill(const Vector3 (&c)[4], const FillPolygon& fill, Color col,
                         unsigned texture, UiUv uv) {
    if (col.a <= 0.001f || fill.count < 3) return;
    auto vert = [&](Vector2 p) {
        // The point places the vertex and picks its texture coordinates alike, so a partial fill
        // cuts the picture instead of squeezing it. At p.y = 0 v is v1, at p.y = 1 it is v0.
        Vector3 w = At(c, p.x, p.y);
        return Vertex{
            w.x,   w.y,   w.z,  uv.u0 + (uv.u1 - uv.u0) * p.x, uv.v1 + (uv.v0 - uv.v1) * p.y, col.r,
            col.g, col.b, col.a};
    };
    // Room for six triangles, which limits a polygon to eight points.
    Vertex tri[3 * 6];
    int n = 0;
    // A fan around the first point: five points give three triangles, nine vertices. It covers the
    // shape properly when that is convex.
    for (int i = 1; i + 1 < fill.count; ++i) {
        tri[n++] = vert(fill.points[0]);
        tri[n++] = vert(fill.points[i]);
        tri[n++] = vert(fill.points[i + 1]);
    }
    Push(texture ? texture : white_, tri, n);
}

void UiRenderer::AddText(const Vector3 (&c)[4], float width, float height, const TextLayout& text,
                         Color col) {
    if (col.a <= 0.001f || width <= 0 || height <= 0) return;
    const float iw = 1.0f / width, ih = 1.0f / height;
    for (const TextQuad& q : text.quads()) {
        // A tag's colour replaces the text's, but the text's alpha still multiplies in, so fading
        // a text fades its tagged parts too: a tag at 0.5 in a text at 0.5 draws at 0.25.
        Color k = q.tinted ? Color(q.tint.r, q.tint.g, q.tint.b, q.tint.a * col.a) : col;
        Vector3 p00 = At(c, q.x0 * iw, q.y0 * ih), p01 = At(c, q.x0 * iw, q.y1 * ih);
        Vector3 p11 = At(c, q.x1 * iw, q.y1 * ih), p10 = At(c, q.x1 * iw, q.y0 * ih);
        auto vert = [&](Vector3 p, float u, float v) {
            return Vertex{p.x, p.y, p.z, u, v, k.r, k.g, k.b, k.a};
        };
        const Vertex g[6] = {vert(p00, q.u0, q.v1), vert(p01, q.u0, q.v0), vert(p11, q.u1, q.v0),
                             vert(p00, q.u0, q.v1), vert(p11, q.u1, q.v0), vert(p10, q.u1, q.v1)};
        Push(glyphs_, g, 6);
    }
}

void UiRenderer::AddScene(int scene, int x, int y, int w, int h, bool clearDepth) {
    if (layers_.empty()) layers_.push_back({Matrix4(), false});
    // The scene gets a clip entry of its own and clip_ is left alone, so what is added afterwards
    // keeps the clip it had.
    clips_.push_back({x, y, w < 0 ? 0 : w, h < 0 ? 0 : h});
    batches_.push_back({static_cast<int>(layers_.size()) - 1, 0,
                        static_cast<int>(clips_.size()) - 1, static_cast<int>(vertices_.size()), 0,
                        scene, clearDepth ? 1 : 0});
}

std::uint64_t UiRenderer::Hash(std::uint64_t h) const {
    auto mix = [&h](const void* p, size_t n) { h = FrameHash::Mix(h, p, n); };
    size_t n = vertices_.size();
    mix(&n, sizeof n);
    if (n) mix(vertices_.data(), n * sizeof(Vertex));
    for (const Layer& l : layers_)
        mix(l.viewProjection.m, sizeof l.viewProjection.m);
    // Hashing raw bytes works while the struct has no padding, as with these four-byte members;
    // padding bytes could differ between equal batches. The same goes for Vertex and Clip.
    for (const Batch& b : batches_)
        mix(&b, sizeof b);
    if (!clips_.empty()) mix(clips_.data(), clips_.size() * sizeof(Clip));
    return h;
}

void UiRenderer::Draw(FontAtlas& atlas, SceneDraw drawScene, void* context) {
    if (atlas.dirty() && atlas.size() == atlasSize_) {
        glBindTexture(GL_TEXTURE_2D, glyphs_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Whole rows are sent, from dirtyTop up to but not including dirtyBottom. With a 1024
        // atlas and rows 100 to 130, that is 30 rows starting at byte 102400.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, atlas.dirtyTop(), atlasSize_,
                        atlas.dirtyBottom() - atlas.dirtyTop(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels() + static_cast<size_t>(atlas.dirtyTop()) * atlasSize_);
        atlas.MarkClean();
    }
    if (batches_.empty()) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > capacity_) {
        // Doubling spares a new allocation for each small growth: 100 quads take 21600 bytes and
        // reserve 43200.
        capacity_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    SetUpUi();
    // -1 is a real clip value meaning none, so -2 stands for unknown and makes the first batch set
    // the scissor.
    int layer = -1, clip = -2;
    bool glyphBatch = false;
    glUniform1i(uGlyphs_, 0);
    for (const Batch& b : batches_) {
        if (b.scene >= 0) {
            if (!drawScene) continue;
            const Clip& r = clips_[static_cast<size_t>(b.clip)];
            glEnable(GL_SCISSOR_TEST);
            glScissor(r.x, r.y, r.w, r.h);
            if (b.clearDepth) {
                // glClear obeys the depth mask, which SetUpUi turned off, and the scissor, which
                // keeps the clearing inside the scene's rectangle.
                glDepthMask(GL_TRUE);
                glClearDepthf(1);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
            drawScene(context, b.scene);
            // The 3D pass left its own program and state behind.
            SetUpUi();
            // Forgetting layer and clip makes the next batch set them again. glyphBatch can stay,
            // because a uniform's value belongs to the program and outlives a switch to another
            // one.
            layer = -1;
            clip = -2;
            continue;
        }
        if (b.layer != layer) {
            layer = b.layer;
            const Layer& l = layers_[static_cast<size_t>(layer)];
            glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, l.viewProjection.m);
            if (l.depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
        }
        if (b.clip != clip) {
            clip = b.clip;
            if (clip < 0) {
                glDisable(GL_SCISSOR_TEST);
            } else {
                const Clip& r = clips_[static_cast<size_t>(clip)];
                glEnable(GL_SCISSOR_TEST);
                glScissor(r.x, r.y, r.w, r.h);
            }
        }
        if ((b.texture == glyphs_) != glyphBatch) {
            glyphBatch = !glyphBatch;
            glUniform1i(uGlyphs_, glyphBatch ? 1 : 0);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    // Scissor and depth mask would also restrict a later glClear, so neither is left set.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

void UiRenderer::SetUpUi() {
    program_.Use();
    glUniform1i(uTex_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnable(GL_BLEND);
    // Colour blends by source alpha, while alpha adds up as coverage: 0.5 over 0.5 gives 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The quads' corners run clockwise, which GL takes for back faces by default.
    glDisable(GL_CULL_FACE);
    // UI in a depth-tested layer is hidden by the scene but writes no depth, so overlapping UI
    // keeps its call order.
    glDepthMask(GL_FALSE);
}

}  // namespace engine

#pragma once
// Glyphs rasterised on demand with stb_truetype into one 8-bit coverage texture, packed in
// shelves. Each glyph is kept per pixel size, so text stays sharp at every scale. When the
// texture is full it starts over and its generation grows, which tells cached layouts to lay
// their text out again.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class FontAtlas {
public:
    // The face the game draws Chinese and Latin text with.
    static constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    // Glyphs above this pixel size are drawn from this size, scaled.
    static constexpr int kMaxPixelSize = 160;

    struct Glyph {
        // The bitmap's box around the pen position on the baseline, y up, in pixels.
        float left = 0, bottom = 0, right = 0, top = 0;
        float advance = 0;
        // Texture coordinates of the bitmap; v grows downwards through the texture's rows.
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool empty = true;  // a space: nothing to draw
    };

    explicit FontAtlas(int size = 2048);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Reads the first face of a .ttf or .ttc file; false with a reason when it cannot.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return font_ != nullptr; }
    // The offset of the first face when the bytes hold a font whose header and table directory
    // lie inside them; -1 with a reason otherwise. Everything stb_truetype reads at load is there.
    static int CheckFontFile(const std::vector<unsigned char>& bytes, std::string& why);

    const Glyph& GetGlyph(std::uint32_t codepoint, int pixelSize);
    bool HasGlyph(std::uint32_t codepoint) const;
    // The pen's advance at a pixel size, without drawing the glyph (for measuring).
    float Advance(std::uint32_t codepoint, float pixelSize) const;
    float Ascent(int pixelSize) const;
    float Descent(int pixelSize) const;  // negative: below the baseline
    float LineGap(int pixelSize) const;

    int size() const { return size_; }
    const std::uint8_t* pixels() const { return pixels_.data(); }
    unsigned generation() const { return generation_; }
    // Rows changed since the last MarkClean, as [dirtyTop, dirtyBottom); empty when clean.
    bool dirty() const { return dirtyBottom_ > dirtyTop_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkClean() { dirtyTop_ = dirtyBottom_ = 0; }
    int glyphCount() const { return static_cast<int>(glyphs_.size()); }

private:
    struct FontData;
    bool Place(int w, int h, int& x, int& y);
    void Clear();
    void MarkDirty(int top, int bottom);

    int size_;
    std::vector<std::uint8_t> pixels_;
    std::vector<unsigned char> file_;
    std::unique_ptr<FontData> font_;
    std::string fileName_;
    bool missingReported_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
    unsigned generation_ = 0;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
};

}  // namespace engine

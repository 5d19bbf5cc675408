/*
 * Loads a TrueType font and rasterises glyphs on demand into one square single-channel atlas. Load
 * checks the file's table bounds before stb_truetype sees it, then swaps in the new font and
 * empties the atlas. GetGlyph looks in the cache, and on a miss has Place find room, draws the
 * bitmap and marks the changed rows dirty. When no room is left the atlas starts over, which
 * raises the generation and makes earlier glyph references and texture coordinates stale.
 */
#include "engine/render/FontAtlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "engine/core/Log.h"

namespace engine {

struct FontAtlas::FontData {
    stbtt_fontinfo info;
    int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// Font files store numbers high byte first. The caller must have checked that four bytes exist at
// the offset; nothing is checked here.
std::uint32_t ReadU32(const std::vector<unsigned char>& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
           (std::uint32_t(b[at + 2]) << 8) | std::uint32_t(b[at + 3]);
}

std::uint16_t ReadU16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint16_t>((b[at] << 8) | b[at + 1]);
}

}  // namespace

// Returns the byte offset where the face starts, 0 for a plain font file, or -1 with the reason in
// why.
int FontAtlas::CheckFontFile(const std::vector<unsigned char>& bytes, std::string& why) {
    const std::size_t size = bytes.size();
    if (size < 12) {
        why = size == 0 ? "the file is empty" : "the file is too short for a font header";
        return -1;
    }
    std::size_t offset = 0;
    const std::uint32_t tag = ReadU32(bytes, 0);
    if (tag == 0x74746366) {  // "ttcf": a collection; the first face's offset follows
        // The count of faces is at byte 8 and the first face's offset at byte 12, so 16 bytes are
        // needed before either is read.
        if (size < 16 || ReadU32(bytes, 8) == 0) {
            why = "the collection header is cut short";
            return -1;
        }
        offset = ReadU32(bytes, 12);
        // Leaves room for the face's 12-byte header, which is read next. The subtraction cannot
        // wrap, since size is at least 12 by now.
        if (offset > size - 12) {
            why = "the collection points past the end of the file";
            return -1;
        }
    }
    const std::uint32_t face = ReadU32(bytes, offset);
    if (face != 0x00010000 && face != 0x74727565 /* "true" */ && face != 0x4F54544F /* "OTTO" */) {
        why = "no TrueType header";
        return -1;
    }
    const std::size_t tables = ReadU16(bytes, offset + 4);
    // The directory is a 12-byte header and 16 bytes per table: ten tables need 172 bytes from the
    // face's start.
    if (tables == 0 || offset + 12 + tables * 16 > size) {
        why = "the table directory is cut short";
        return -1;
    }
    for (std::size_t i = 0; i < tables; ++i) {
        const std::size_t record = offset + 12 + i * 16;
        // Held in 64 bits so that the sum of two large 32-bit values cannot wrap round and pass
        // the check.
        const std::uint64_t start = ReadU32(bytes, record + 8);
        const std::uint64_t length = ReadU32(bytes, record + 12);
        if (start + length > size) {
            why = "table '" +
                  std::string(bytes.begin() + static_cast<std::ptrdiff_t>(record),
                              bytes.begin() + static_cast<std::ptrdiff_t>(record + 4)) +
                  "' runs past the end of the file (cut short?)";
            return -1;
        }
    }
    return static_cast<int>(offset);
}

FontAtlas::FontAtlas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size, 0) {}

FontAtlas::~FontAtlas() = default;

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read font " + file.string();
        return false;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    // stb_truetype trusts every offset in the file; what it will read is checked here first.
    std::string why;
    const int offset = CheckFontFile(bytes, why);
    auto data = std::make_unique<FontData>();
    if (offset < 0) {
        error = "not a usable TrueType font: " + file.string() + " (" + why + ")";
        return false;
    }
    // The members are still untouched here, so a failed load leaves the previous font and atlas
    // working.
    if (!stbtt_InitFont(&data->info, bytes.data(), offset)) {
        error = "not a TrueType font: " + file.string();
        return false;
    }
    fileName_ = file.string();
    // Lets a newly loaded font give its own missing glyph warning.
    missingReported_ = false;
    file_ = std::move(bytes);
    // stbtt_fontinfo points into the bytes; the vector's buffer survived the move.
    data->info.data = file_.data();
    stbtt_GetFontVMetrics(&data->info, &data->ascent, &data->descent, &data->lineGap);
    font_ = std::move(data);
    Clear();
    return true;
}

void FontAtlas::Clear() {
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    // Starts one pixel in, leaving an empty border so that filtering at a glyph's edge does not
    // pick up a neighbour.
    shelfX_ = shelfY_ = 1;
    shelfHeight_ = 0;
    ++generation_;
    // The wiped rows count as changed too, all the way down.
    MarkDirty(0, size_);
}

void FontAtlas::MarkDirty(int top, int bottom) {
    // Rows not yet taken up are merged into one span, which may cover clean rows between two
    // glyphs.
    if (!dirty()) {
        dirtyTop_ = top;
        dirtyBottom_ = bottom;
    } else {
        dirtyTop_ = std::min(dirtyTop_, top);
        dirtyBottom_ = std::max(dirtyBottom_, bottom);
    }
}

// Fills shelves from left to right, each as high as its tallest glyph, with a pixel between
// neighbours. In a 1024 atlas with shelfX_ at 1000, a glyph 30 wide needs 1031 and so opens a new
// shelf below. Returns false when the glyph is too big or the height has run out.
bool FontAtlas::Place(int w, int h, int& x, int& y) {
    if (w + 2 > size_ || h + 2 > size_) return false;
    if (shelfX_ + w + 1 > size_) {
        shelfY_ += shelfHeight_ + 1;
        shelfX_ = 1;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 1 > size_) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

bool FontAtlas::HasGlyph(std::uint32_t codepoint) const {
    return font_ && stbtt_FindGlyphIndex(&font_->info, static_cast<int>(codepoint)) != 0;
}

// Measures without drawing or caching, so a layout can ask for any fractional size without using
// up atlas space.
float FontAtlas::Advance(std::uint32_t codepoint, float pixelSize) const {
    if (!font_) return 0;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&font_->info, static_cast<int>(codepoint), &advance, &bearing);
    return advance * stbtt_ScaleForMappingEmToPixels(&font_->info, pixelSize);
}

float FontAtlas::Ascent(int px) const {
    return font_ ? font_->ascent * stbtt_ScaleForMappingEmToPixels(&font_->info, px) : 0;
}
float FontAtlas::Descent(int px) const {
    return font_ ? font_->descent * stbtt_ScaleForMappingEmToPixels(&font_->info, px) : 0;
}
float FontAtlas::LineGap(int px) const {
    return font_ ? font_->lineGap * stbtt_ScaleForMappingEmToPixels(&font_->info, px) : 0;
}

const FontAtlas::Glyph& FontAtlas::GetGlyph(std::uint32_t codepoint, int pixelSize) {
    static const Glyph kNone;
    if (!font_) return kNone;
    // Clamped before the key is made, so sizes beyond the limit share one entry and one bitmap.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    // The codepoint sits above 16 bits of size: 0x41 at 32 pixels is 0x410020.
    std::uint64_t key = (static_cast<std::uint64_t>(codepoint) << 16) | std::uint64_t(pixelSize);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;

    const stbtt_fontinfo* info = &font_->info;
    float scale = stbtt_ScaleForMappingEmToPixels(info, static_cast<float>(pixelSize));
    int index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    // A text that silently draws nothing is hard to tell from a layout fault; say so, once.
    if (index == 0 && codepoint > 0x20 && !missingReported_) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(codepoint));
        Log::Warning("font " + fileName_ + " has no glyph for " + hex +
                     "; it and any other missing glyph are drawn as blanks");
        missingReported_ = true;
    }
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, index, &advance, &bearing);
    int x0, y0, x1, y1;
    // The box is in whole pixels from the baseline origin with y downwards. A space has an empty
    // box, so it skips the atlas and is cached with its advance alone.
    stbtt_GetGlyphBitmapBox(info, index, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    g.advance = advance * scale;
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0) {
        int x, y;
        if (!Place(w, h, x, y)) {
            Log::Warning("glyph atlas full; starting it over");
            Clear();
            // Fails again when the glyph does not fit even an empty atlas. It is cached with its
            // advance, so the next request does not wipe the atlas again.
            if (!Place(w, h, x, y)) return glyphs_.emplace(key, g).first->second;
        }
        // Drawn straight into the atlas, with size_ as the stride from one row to the next.
        stbtt_MakeGlyphBitmap(info, pixels_.data() + static_cast<size_t>(y) * size_ + x, w, h,
                              size_, scale, scale, index);
        MarkDirty(y, y + h);
        float inv = 1.0f / static_cast<float>(size_);
        g.left = static_cast<float>(x0);
        g.right = static_cast<float>(x1);
        // Flipped to y upwards: a box from -20 to 5 gives top 20 and bottom -5, five pixels below
        // the baseline.
        g.top = static_cast<float>(-y0);
        g.bottom = static_cast<float>(-y1);
        g.u0 = x * inv;
        g.v0 = y * inv;
        g.u1 = (x + w) * inv;
        g.v1 = (y + h) * inv;
        g.empty = false;
    }
    return glyphs_.emplace(key, g).first->second;
}

}  // namespace engine

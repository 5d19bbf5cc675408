/*
 * Turns a string into textured quads inside a rectangle whose origin is the lower left corner,
 * with y going up. Update drives three stages, each working on what the one before left in the
 * members: Parse makes coloured items, Break measures them and groups them into lines, and Place
 * fetches glyphs from the atlas and writes the quads. Update also keeps its inputs and the atlas
 * generation, and returns false without work when none of them changed.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/render/FontAtlas.h"
#include "engine/render/Utf8.h"

namespace engine {
namespace {

// Chinese, Japanese and Korean text and its punctuation: a line may break on either side.
bool IsIdeograph(std::uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

bool IsSpace(std::uint32_t c) {
    // A no-break space is not in the list, so it holds its words together.
    return c == ' ' || c == '\t' || c == 0x3000;
}

bool ParseHexColor(std::string_view hex, Color& out) {
    // Six digits are a colour, eight carry alpha as well and exactly fill the 32 bits. On failure
    // the output is left alone.
    if (hex.size() != 6 && hex.size() != 8) return false;
    std::uint32_t v = 0;
    for (char ch : hex) {
        int d = ch >= '0' && ch <= '9'   ? ch - '0'
                : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                         : -1;
        if (d < 0) return false;
        v = v * 16 + static_cast<std::uint32_t>(d);
    }
    out = Color::FromHex(v, hex.size() == 8);
    return true;
}

bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        std::uint32_t rgb;
    };
    static constexpr Named kNames[] = {
        {"white", 0xFFFFFF}, {"black", 0x000000},  {"red", 0xFF0000},    {"green", 0x008000},
        {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFFA500}, {"grey", 0x808080},
        {"gray", 0x808080},  {"lime", 0x00FF00},   {"cyan", 0x00FFFF},   {"magenta", 0xFF00FF},
    };
    // The match is exact, so a name in capitals is not found.
    for (const Named& n : kNames)
        if (name == n.name) {
            out = Color::FromHex(n.rgb);
            return true;
        }
    return false;
}

}  // namespace

void TextLayout::Parse(std::string_view text, bool rich) {
    items_.clear();
    // Open colour tags, the innermost last; text takes the colour on top, and closing a tag brings
    // back the one around it.
    Color stack[8];
    int depth = 0;
    size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            size_t close = text.find('>', i);
            // A "<" with no ">" after it is ordinary text.
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.rfind("color=", 0) == 0) {
                    std::string_view v = tag.substr(6);
                    // Quotes around the value are optional, single or double.
                    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v = v.substr(1);
                    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.remove_suffix(1);
                    Color c;
                    bool ok = !v.empty() && v[0] == '#' ? ParseHexColor(v.substr(1), c)
                                                        : NamedColor(v, c);
                    if (ok && depth < 8) stack[depth++] = c;
                    // A colour that cannot be read leaves the whole tag visible as text.
                    known = ok;
                } else if (tag == "/color") {
                    if (depth > 0) --depth;
                } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" ||
                           tag == "/size" || tag.rfind("size=", 0) == 0) {
                } else {
                    // Bold, italic and size tags were swallowed above without effect; any other
                    // tag stays in the text as typed.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        std::uint32_t cp = Utf8::Next(text, i);
        // Dropped so that a carriage return with a line feed makes one line end, not two.
        if (cp == '\r') continue;
        items_.push_back({cp, 0, depth > 0, depth > 0 ? stack[depth - 1] : Color::white()});
    }
}

bool TextLayout::Break(FontAtlas& atlas, float size, float width, float height) {
    lines_.clear();
    const float ppu = style_.pixelsPerUnit > 0 ? style_.pixelsPerUnit : 1;
    const float px = size * ppu;
    // Advances are measured in pixels at the raster scale and divided back into units. A line end
    // takes no room.
    for (Item& it : items_)
        it.advance = it.cp == '\n' ? 0 : atlas.Advance(it.cp, px) / ppu;

    const int n = static_cast<int>(items_.size());
    // A line covers items b up to but not including e. Its width leaves out trailing spaces, so
    // they do not shift centred or right-aligned text.
    auto push = [&](int b, int e) {
        float w = 0;
        int last = e;
        while (last > b && IsSpace(items_[last - 1].cp))
            --last;
        for (int k = b; k < last; ++k)
            w += items_[k].advance;
        lines_.push_back({b, e, w});
    };
    // lastBreak is the index at which a new line may start, or -1 when the current line has no
    // such place yet.
    int start = 0, lastBreak = -1;
    float w = 0;
    bool fits = true;
    for (int i = 0; i < n; ++i) {
        std::uint32_t cp = items_[i].cp;
        if (cp == '\n') {
            push(start, i);
            start = i + 1;
            lastBreak = -1;
            w = 0;
            continue;
        }
        if (IsIdeograph(cp) && i > start) lastBreak = i;
        w += items_[i].advance;
        // Requiring i > start leaves at least one item on each wrapped line, so the loop moves on
        // even in a very narrow rectangle. Spaces may hang over the edge without causing a break.
        if (style_.wrap && w > width + 1e-3f && i > start && !IsSpace(cp)) {
            // Breaks at the last allowed place, else in the middle of the word. With items 1 wide
            // and a width of 4, "aa bbb" overflows at the second b; the line ends after the space
            // with width 2, and the next starts at the first b.
            int end = lastBreak > start ? lastBreak : i;
            push(start, end);
            start = end;
            while (start < i && IsSpace(items_[start].cp))
                ++start;
            lastBreak = -1;
            w = 0;
            // The items carried over to the new line are measured again, up to and including the
            // current one.
            for (int k = start; k <= i; ++k)
                w += items_[k].advance;
            if (w > width + 1e-3f) fits = false;  // one word wider than the rectangle
        }
        if (IsSpace(cp) || IsIdeograph(cp)) lastBreak = i + 1;
    }
    // Also pushed when empty, so an empty text has one line and a final line end opens another.
    push(start, n);

    const float k = 1.0f / ppu;
    // Glyphs exist only in whole pixel sizes, so metrics are read at the nearest one and scaled
    // back: 12.4 pixels uses size 12 stretched by 12.4 / 12. Place repeats this calculation and
    // must agree with it.
    const int rpx = std::clamp(static_cast<int>(std::lround(px)), 1, FontAtlas::kMaxPixelSize);
    const float scale = px / static_cast<float>(rpx) * k;
    const float ascent = atlas.Ascent(rpx) * scale, descent = atlas.Descent(rpx) * scale;
    const float lineHeight = (ascent - descent + atlas.LineGap(rpx) * scale) * style_.lineSpacing;
    // Line spacing applies between lines only. With ascent 8, descent -2, gap 2 and spacing 1 the
    // step is 12, and three lines take 10 + 24 = 34.
    float block = ascent - descent + static_cast<float>(lines_.size() - 1) * lineHeight;
    if (block > height + 1e-3f) fits = false;
    // Without wrapping this is the test that finds lines too wide.
    for (const Line& l : lines_)
        if (l.width > width + 1e-3f) fits = false;
    return fits;
}

void TextLayout::Place(FontAtlas& atlas, float size, float width, float height) {
    quads_.clear();
    const float ppu = style_.pixelsPerUnit > 0 ? style_.pixelsPerUnit : 1;
    const float px = size * ppu;
    const int rpx = std::clamp(static_cast<int>(std::lround(px)), 1, FontAtlas::kMaxPixelSize);
    // Glyph pixels to units; above the largest raster size the glyphs are stretched.
    const float scale = px / static_cast<float>(rpx) / ppu;
    const float ascent = atlas.Ascent(rpx) * scale, descent = atlas.Descent(rpx) * scale;
    const float lineHeight = (ascent - descent + atlas.LineGap(rpx) * scale) * style_.lineSpacing;

    int visible = static_cast<int>(lines_.size());
    // Whole lines are dropped from the bottom until the rest fits, but the first one stays even if
    // it is too high.
    if (style_.truncate)
        while (visible > 1 &&
               ascent - descent + static_cast<float>(visible - 1) * lineHeight > height + 1e-3f)
            --visible;
    const float block = ascent - descent + static_cast<float>(visible - 1) * lineHeight;
    // The upper edge of the block, for top, middle or bottom. A block of 40 centred in a height of
    // 100 starts at 70 and ends at 30.
    float top = style_.vertical == 0 ? height : style_.vertical == 1 ? (height + block) / 2 : block;
    float baseline = top - ascent;

    contentWidth_ = 0;
    for (int li = 0; li < visible; ++li, baseline -= lineHeight) {
        const Line& line = lines_[li];
        contentWidth_ = std::max(contentWidth_, line.width);
        float pen = style_.horizontal == 0   ? 0
                    : style_.horizontal == 1 ? (width - line.width) / 2
                                             : width - line.width;
        for (int i = line.begin; i < line.end; ++i) {
            const Item& it = items_[i];
            const FontAtlas::Glyph& g = atlas.GetGlyph(it.cp, rpx);
            if (!g.empty)
                quads_.push_back({pen + g.left * scale, baseline + g.bottom * scale,
                                  pen + g.right * scale, baseline + g.top * scale, g.u0, g.v0, g.u1,
                                  g.v1, it.tinted, it.tint});
            // The pen also moves for glyphs without an image, such as spaces, by the advance Break
            // measured.
            pen += it.advance;
        }
    }
    lineCount_ = visible;
    contentHeight_ = visible > 0 ? block : 0;
}

bool TextLayout::Update(FontAtlas& atlas, std::string_view text, float width, float height,
                        const TextStyle& style) {
    // The generation is compared because the quads hold atlas coordinates, which are stale once
    // the atlas starts over.
    if (&atlas == atlas_ && generation_ == atlas.generation() && width == width_ &&
        height == height_ && style == style_ && text == text_)
        return false;
    atlas_ = &atlas;
    // A copy, since the view's characters may be gone by the next call.
    text_.assign(text.data(), text.size());
    width_ = width;
    height_ = height;
    style_ = style;

    Parse(text, style.richText);
    float size = style.fontSize;
    if (style.bestFit) {
        // The largest size from the range that fits, else the smallest.
        int lo = std::min(style.minSize, style.maxSize),
            hi = std::max(style.minSize, style.maxSize);
        size = static_cast<float>(lo);
        // Tries whole sizes from the largest down, each with a full Break, so a wide range costs
        // more.
        for (int s = hi; s >= lo; --s)
            if (Break(atlas, static_cast<float>(s), width, height)) {
                size = static_cast<float>(s);
                break;
            }
    }
    // Place reads the lines and advances of the latest Break, so this one must use the chosen
    // size. Whether it fits no longer matters.
    Break(atlas, size, width, height);
    usedSize_ = size;
    unsigned before = atlas.generation();
    Place(atlas, size, width, height);
    // Drawing glyphs can start the atlas over half-way; lay out once more on the fresh atlas.
    if (atlas.generation() != before) Place(atlas, size, width, height);
    // Taken after placing, so a restart caused by this text's own glyphs does not force another
    // layout next time.
    generation_ = atlas.generation();
    return true;
}

}  // namespace engine

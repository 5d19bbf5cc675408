#pragma once
// Lays a UTF-8 string out in a rectangle: lines broken at spaces, or between any two Chinese
// characters, aligned in nine ways, cut off below the rectangle or left to overflow, optionally
// shrunk or grown to fit; <color=#RRGGBB[AA]> tags colour their part, <b>, <i> and <size> tags
// are dropped. A layout is kept and rebuilt only when its text, rectangle or style changes or the
// glyph atlas started over, so steady frames cost a comparison.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

class FontAtlas;

struct TextStyle {
    float fontSize = 14;      // in the rectangle's units
    float pixelsPerUnit = 1;  // screen pixels per unit, for the size the glyphs are drawn at
    int horizontal = 0;       // 0 left, 1 centre, 2 right
    int vertical = 0;         // 0 top, 1 middle, 2 bottom
    float lineSpacing = 1;
    bool wrap = true;
    bool truncate = true;  // drop lines that do not fit below
    bool bestFit = false;
    int minSize = 10, maxSize = 40;
    bool richText = true;

    bool operator==(const TextStyle&) const = default;
};

struct TextQuad {
    // Corners relative to the rectangle's lower-left corner, in its units, y up.
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
    // Set by a colour tag; otherwise the text's own colour applies.
    bool tinted;
    Color tint;
};

class TextLayout {
public:
    // True when the layout was built anew.
    bool Update(FontAtlas& atlas, std::string_view text, float width, float height,
                const TextStyle& style);
    const std::vector<TextQuad>& quads() const { return quads_; }
    int lineCount() const { return lineCount_; }
    float usedFontSize() const { return usedSize_; }
    // Width of the widest line and height of the block, in units.
    float contentWidth() const { return contentWidth_; }
    float contentHeight() const { return contentHeight_; }

private:
    struct Item {
        std::uint32_t cp;
        float advance;
        bool tinted;
        Color tint;
    };
    struct Line {
        int begin, end;
        float width;
    };
    void Parse(std::string_view text, bool rich);
    // Breaks the items into lines at this size; false when they do not fit (for best fit).
    bool Break(FontAtlas& atlas, float size, float width, float height);
    void Place(FontAtlas& atlas, float size, float width, float height);

    std::string text_;
    float width_ = -1, height_ = -1;
    TextStyle style_;
    unsigned generation_ = ~0u;
    const FontAtlas* atlas_ = nullptr;

    std::vector<Item> items_;
    std::vector<Line> lines_;
    std::vector<TextQuad> quads_;
    int lineCount_ = 0;
    float usedSize_ = 0;
    float contentWidth_ = 0, contentHeight_ = 0;
};

}  // namespace engine

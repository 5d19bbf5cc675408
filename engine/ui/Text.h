#pragma once
// A line or block of text in a rectangle: the string, its size in points, colour, where it sits
// in the rectangle, and what happens when it does not fit.
#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    enum class HorizontalWrapMode { Wrap, Overflow };
    enum class VerticalWrapMode { Truncate, Overflow };
    enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    float lineSpacing = 1;
    bool richText = true;
    // Best fit shrinks or grows the font between the two sizes to fill the rectangle.
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    // A font resource path; empty for the default font.
    std::string font;

    const std::string& text() const { return text_; }
    // Copied into the text's own string, which keeps its room: a line no longer than one shown
    // before costs no allocation.
    void SetText(std::string_view value);
    // Grows with every change of the string, so a renderer rebuilds only what changed.
    std::uint32_t textVersion() const { return version_; }

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    std::string text_;
    std::uint32_t version_ = 0;
};

}  // namespace engine

/*
 * Moves a text's settings between a template and its fields. Load checks the keys, lets the
 * Graphic base read its share, then reads the rest with a default for each; Save writes the same
 * keys back. Enumerations pass through the name tables below in both directions, and the string
 * goes through SetText so that its version follows its changes.
 */
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

#include "engine/ui/UiSettings.h"

namespace engine {
namespace {

// Load casts a name's index straight to TextAnchor, so the order here must match the enum:
// "MiddleCenter" is index 4, as is TextAnchor::MiddleCenter. The other tables are tied to their
// enums the same way.
constexpr std::initializer_list<const char*> kAnchors = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
constexpr std::initializer_list<const char*> kHorizontal = {"Wrap", "Overflow"};
constexpr std::initializer_list<const char*> kVertical = {"Truncate", "Overflow"};
constexpr std::initializer_list<const char*> kStyles = {"Normal", "Bold", "Italic",
                                                        "BoldAndItalic"};

}  // namespace

// An equal string returns early and leaves the version alone, so setting the same text each frame
// causes no rebuild. Changes to the public fields, such as fontSize, do not raise the version.
void Text::SetText(std::string_view value) {
    if (value == text_) return;
    text_.assign(value.data(), value.size());
    ++version_;
}

void Text::Load(const Settings& s) {
    // A new setting must be listed here as well as read below, or templates that use it are
    // rejected.
    ui_settings::CheckKeys(
        s, {"color", "raycastTarget", "text", "fontSize", "alignment", "fontStyle", "lineSpacing",
            "richText", "resizeTextForBestFit", "resizeTextMinSize", "resizeTextMaxSize",
            "horizontalOverflow", "verticalOverflow", "font"});
    LoadGraphic(s);
    SetText(s.String("text", ""));
    fontSize = s.Int("fontSize", 14);
    if (fontSize < 0) s.Fail("fontSize", "must not be negative");
    alignment = static_cast<TextAnchor>(ui_settings::Enum(s, "alignment", kAnchors, 0));
    fontStyle = static_cast<FontStyle>(ui_settings::Enum(s, "fontStyle", kStyles, 0));
    lineSpacing = s.Float("lineSpacing", 1);
    richText = s.Bool("richText", true);
    resizeTextForBestFit = s.Bool("resizeTextForBestFit", false);
    resizeTextMinSize = s.Int("resizeTextMinSize", 10);
    resizeTextMaxSize = s.Int("resizeTextMaxSize", 40);
    // A negative maximum needs no test of its own, since it falls below any valid minimum. The
    // defaults count too: a template giving only a maximum of 8 fails against the minimum of 10.
    if (resizeTextMinSize < 0 || resizeTextMaxSize < resizeTextMinSize)
        s.Fail("resizeTextMaxSize", "best-fit sizes must satisfy 0 <= min <= max");
    horizontalOverflow =
        static_cast<HorizontalWrapMode>(ui_settings::Enum(s, "horizontalOverflow", kHorizontal, 0));
    verticalOverflow =
        static_cast<VerticalWrapMode>(ui_settings::Enum(s, "verticalOverflow", kVertical, 0));
    font = s.String("font", "");
}

void Text::Save(nlohmann::json& out) const {
    SaveGraphic(out);
    out["text"] = text_;
    out["fontSize"] = fontSize;
    out["alignment"] = ui_settings::EnumName(kAnchors, static_cast<int>(alignment));
    out["fontStyle"] = ui_settings::EnumName(kStyles, static_cast<int>(fontStyle));
    out["lineSpacing"] = lineSpacing;
    out["richText"] = richText;
    out["resizeTextForBestFit"] = resizeTextForBestFit;
    out["resizeTextMinSize"] = resizeTextMinSize;
    out["resizeTextMaxSize"] = resizeTextMaxSize;
    out["horizontalOverflow"] =
        ui_settings::EnumName(kHorizontal, static_cast<int>(horizontalOverflow));
    out["verticalOverflow"] = ui_settings::EnumName(kVertical, static_cast<int>(verticalOverflow));
    // Left out when empty, which Load reads back as the same empty path.
    if (!font.empty()) out["font"] = font;
}

}  // namespace engine

/*
 * Loads and saves the settings of a text in the world. Load first checks the setting names, then
 * reads the values and turns the anchor's name into an index; Save turns that index back into a
 * name.
 */
#include "engine/graphics/TextMesh.h"

#include <array>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/assets/Settings.h"

namespace engine {
namespace {

// The position in this list is the anchor's value, row * 3 + column: MiddleCenter is 1 * 3 + 1 =
// 4. Reordering it would change what stored indices mean.
constexpr std::array<const char*, 9> kAnchors{"UpperLeft",  "UpperCenter",  "UpperRight",
                                              "MiddleLeft", "MiddleCenter", "MiddleRight",
                                              "LowerLeft",  "LowerCenter",  "LowerRight"};

bool SameLetters(const std::string& a, const char* b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return i == a.size() && !b[i];
}

}  // namespace

void TextMesh::Load(const Settings& s) {
    // A new setting must be added here too, or Load reports it as unknown.
    static const char* const kKeys[] = {"text",  "fontSize",   "characterSize", "lineSpacing",
                                        "color", "faceCamera", "richText",      "anchor"};
    if (s.raw().is_object())
        for (auto it = s.raw().begin(); it != s.raw().end(); ++it) {
            // "type" is accepted although it is not read here, since it names the component itself
            // in a template.
            bool known = it.key() == "type";
            for (const char* k : kKeys)
                known = known || it.key() == k;
            if (!known) s.Fail("unknown setting \"" + it.key() + "\"");
        }
    text_ = s.String("text");
    fontSize = s.Float("fontSize", 10);
    // Zero passes, while NaN is caught by the negated test.
    if (!(fontSize >= 0)) s.Fail("fontSize", "must not be negative");
    characterSize = s.Float("characterSize", 0.1f);
    if (!(characterSize > 0)) s.Fail("characterSize", "must be more than 0");
    lineSpacing = s.Float("lineSpacing", 1);
    color = s.ColorValue("color", Color::white());
    faceCamera = s.Bool("faceCamera", true);
    richText = s.Bool("richText", true);
    std::string a = s.String("anchor", "MiddleCenter");
    // -1 marks a name not found; "lowerleft" matches whatever its case and gives 6.
    anchor = -1;
    for (size_t i = 0; i < kAnchors.size(); ++i)
        if (SameLetters(a, kAnchors[i])) anchor = static_cast<int>(i);
    if (anchor < 0) s.Fail("anchor", "expected one of UpperLeft … LowerRight, not \"" + a + "\"");
}

void TextMesh::Save(nlohmann::json& out) const {
    out["text"] = text_;
    out["fontSize"] = fontSize;
    out["characterSize"] = characterSize;
    out["lineSpacing"] = lineSpacing;
    out["color"] = {color.r, color.g, color.b, color.a};
    out["faceCamera"] = faceCamera;
    out["richText"] = richText;
    // The anchor is used directly as an index, so it must be within 0 to 8.
    out["anchor"] = kAnchors[static_cast<size_t>(anchor)];
}

}  // namespace engine

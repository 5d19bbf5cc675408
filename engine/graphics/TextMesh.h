#pragma once
// Text standing in the 3D world (a number popping over the building, a floor's label): drawn
// from the same glyph atlas as the UI, at its object's place, turned to face the camera unless
// told to keep its object's rotation, hidden by what stands in front of it. Its size is a float,
// so it can grow and shrink smoothly.
//
//   {"type": "TextMesh", "text": "+125", "fontSize": 8, "characterSize": 0.1,
//    "anchor": "MiddleCenter", "color": "#FFD54AFF"}
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace engine {

class TextMesh : public Component {
public:
    // Where the object's position sits on the text: the nine names of the UI's TextAnchor
    // (UpperLeft … LowerRight), the lines aligned the same way.
    int anchor = 4;              // MiddleCenter
    float fontSize = 10;         // in points; a point is characterSize world units tall
    float characterSize = 0.1f;  // world units per point, times the object's scale
    float lineSpacing = 1;
    Color color = Color::white();
    bool faceCamera = true;
    bool richText = true;

    const std::string& text() const { return text_; }
    void SetText(std::string value) { text_ = std::move(value); }

    void Load(const Settings& s) override;
    void Save(nlohmann::json& out) const override;

private:
    std::string text_;
};

}  // namespace engine

#pragma once
// A surface the renderer draws with: a shader name and named float and colour parameters.
// Materials are loaded by path ("Material/Crack" → resources/Material/Crack.mat, a JSON file)
// and shared by everyone who loads the same path; a renderer hands out its own copies when
// asked for its materials.
//
//   {"name": "buildChange", "shader": "Dissolve",
//    "floats": {"_DissolveMaskOffset": 0}, "colors": {"_Color": [1, 1, 1, 1]}}
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"

namespace engine {

class Material {
public:
    explicit Material(std::string name = "New Material") : name_(std::move(name)) {}

    // The shared material at a path, loaded once and kept for the run; nullptr when there is no
    // such file or it cannot be read (the second is logged, once).
    static Material* Load(std::string_view path);
    // A copy to change on its own, named "<name> (Instance)".
    std::unique_ptr<Material> Instance() const;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // The resource path it was loaded from (empty for one made in code); copies keep it.
    const std::string& path() const { return path_; }
    std::string shader;

    bool HasProperty(std::string_view property) const;
    // 0 for a float it does not have.
    float GetFloat(std::string_view property) const;
    void SetFloat(std::string_view property, float value);
    // White for a colour it does not have.
    Color GetColor(std::string_view property) const;
    void SetColor(std::string_view property, Color value);
    // The main colour, "_Color".
    Color color() const { return GetColor("_Color"); }
    void SetColor(Color value) { SetColor("_Color", value); }

    const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
    const std::map<std::string, Color, std::less<>>& colors() const { return colors_; }

private:
    std::string name_;
    std::string path_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

}  // namespace engine

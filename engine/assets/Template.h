#pragma once
// A parsed object template: a tree of named objects with transform, tag, layer, active flag,
// components with their settings, and children. The format is described in docs/templates.md.
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

namespace engine {

struct ComponentEntry {
    std::string type;
    std::shared_ptr<const nlohmann::json> settings;
    std::string where;  // "file: objects path, component n" for error messages
};

struct TemplateNode {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::one();
    std::vector<ComponentEntry> components;
    std::vector<TemplateNode> children;
};

class Template {
public:
    // Parses and checks a template: its structure, and that every component type is registered
    // and accepts its settings. Throws TemplateError naming `file` and the place.
    static std::unique_ptr<Template> Parse(std::string_view text, const std::string& file);
    static std::unique_ptr<Template> FromJson(const nlohmann::json& json, const std::string& file);

    const std::string& file() const { return file_; }
    const TemplateNode& root() const { return root_; }

private:
    std::string file_;
    TemplateNode root_;
};

}  // namespace engine

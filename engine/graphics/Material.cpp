/*
 * Loads materials from JSON files into one shared cache and keeps their named float and colour
 * parameters. Load asks the cache first, then resolves the path and lets Parse build the material.
 * The cache owns what Load returns, so those pointers last until it is cleared, while Instance
 * gives the caller an object of its own.
 */
#include "engine/graphics/Material.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/Resources.h"
#include "engine/assets/Settings.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace engine {
namespace {

// The transparent std::less<> lets find() take a string_view without building a std::string.
std::map<std::string, std::unique_ptr<Material>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Material>, std::less<>> cache;
    static ResetHook hook([] { cache.clear(); });
    return cache;
}

std::unique_ptr<Material> Parse(const std::filesystem::path& file, std::string_view path) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad syntax yields a discarded value. A file that cannot be
    // opened leaves the text empty and ends in the same error.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Material " + file.string() + ": not a JSON object");
        return nullptr;
    }
    try {
        Settings s(j, file.string());
        auto m = std::make_unique<Material>(
            s.String("name", std::filesystem::path(std::string(path)).filename().string()));
        m->shader = s.String("shader", "Standard");
        if (s.Has("floats")) {
            if (!j["floats"].is_object()) s.Fail("floats", "expected an object of numbers");
            Settings fs = s.Child("floats");
            // The keys come from the raw JSON, but each value is read through Settings.
            for (const auto& [key, value] : j["floats"].items())
                m->SetFloat(key, fs.Float(key.c_str()));
        }
        if (s.Has("colors")) {
            if (!j["colors"].is_object()) s.Fail("colors", "expected an object of colours");
            Settings cs = s.Child("colors");
            for (const auto& [key, value] : j["colors"].items())
                m->SetColor(key, cs.ColorValue(key.c_str()));
        }
        return m;
    } catch (const TemplateError& e) {
        // A TemplateError part way through discards the half-filled material, so no partial one
        // reaches the cache.
        Log::Error(std::string("Material ") + e.what());
        return nullptr;
    }
}

}  // namespace

Material* Material::Load(std::string_view path) {
    auto& cache = Cache();
    // A null entry counts as found: a path that failed before returns nullptr again without
    // another look at the disk.
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    std::unique_ptr<Material> m;
    if (auto file = Resources::Resolve(path, ResourceKind::Material)) m = Parse(*file, path);
    if (m) m->path_ = std::string(path);
    // Kept also when missing, so a bad path costs one look and one message.
    return cache.emplace(std::string(path), std::move(m)).first->second.get();
}

std::unique_ptr<Material> Material::Instance() const {
    // The copy takes the shader, the path and both parameter maps, so later changes do not reach
    // the original. Copying an instance adds the suffix a second time.
    auto copy = std::make_unique<Material>(*this);
    copy->name_ = name_ + " (Instance)";
    return copy;
}

// Tells a missing property from one set to 0 or white, which the getters cannot.
bool Material::HasProperty(std::string_view property) const {
    return floats_.find(property) != floats_.end() || colors_.find(property) != colors_.end();
}

float Material::GetFloat(std::string_view property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    // A property already known is set in place: a material changed every frame allocates nothing.
    if (auto it = floats_.find(property); it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(property), value);
}

Color Material::GetColor(std::string_view property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
    if (auto it = colors_.find(property); it != colors_.end())
        it->second = value;
    else
        colors_.emplace(std::string(property), value);
}

}  // namespace engine

#pragma once
// Resources by path under one root folder: "refdata/corpse" or "Prefab/FX/ef_Bullet_Impact"
// resolves to a file by kind. Missing and wrong-kind resources give nothing; what was loaded is
// kept for the run. A resource may live in a file of another name: the root's "names.tsv" says
// which (a malformed line there is logged with its number and skipped).
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Template;
class Sprite;
class AudioClip;

enum class ResourceKind { Text, Template, Sprite, Material, Sound };

class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    // The file behind a path of a kind, if there is one. Paths that leave the root are refused.
    static std::optional<std::filesystem::path> Resolve(std::string_view path, ResourceKind kind);

    static std::optional<std::string> LoadText(std::string_view path);
    // A malformed template is logged (file and place) and gives nothing.
    static const Template* LoadTemplate(std::string_view path);
    static const Sprite* LoadSprite(std::string_view path);
    static const AudioClip* LoadAudioClip(std::string_view path);
};

}  // namespace engine

#pragma once
// Sprite pictures as GL textures, read with stb_image the first time a file is drawn and kept
// for the run. A file that cannot be read is reported once and drawn as plain white, so a
// missing picture shows its colour instead of nothing.
#include <filesystem>
#include <string>
#include <unordered_map>

namespace engine {

class Sprite;

class TextureCache {
public:
    struct Texture {
        unsigned id = 0;
        int width = 0, height = 0;
    };

    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Needs a current GL context.
    void Init();
    const Texture& Get(const std::string& file);
    // The same by sprite, without building a path string each frame.
    const Texture& Get(const Sprite& sprite);
    const Texture& white() const { return white_; }
    int count() const { return static_cast<int>(textures_.size()); }

    // Uploads RGBA pixels as a texture (also used for the glyph atlas's sibling textures).
    static unsigned Upload(const unsigned char* rgba, int w, int h);

private:
    struct BySprite {
        std::filesystem::path file;  // checked, in case a sprite freed by a reset is reused
        const Texture* texture;
    };
    std::unordered_map<std::string, Texture> textures_;
    std::unordered_map<const Sprite*, BySprite> sprites_;
    Texture white_;
};

}  // namespace engine

/*
 * Reads each picture file once and hands out references to its cached texture. Lookup by sprite
 * goes through a second map that remembers the sprite's file and points into the first; those
 * pointers hold because unordered_map doesn't move its elements when it grows. Unreadable files
 * get a copy of the white entry, so Init has to run before the first Get.
 */
#include "engine/render/TextureCache.h"

#include <GLES3/gl3.h>
#include <stb_image.h>

#include "engine/assets/Sprite.h"
#include "engine/core/Log.h"

namespace engine {

TextureCache::~TextureCache() {
    // Unreadable files share white_'s id, so it is skipped here and deleted once below.
    for (auto& [file, t] : textures_)
        if (t.id && t.id != white_.id) glDeleteTextures(1, &t.id);
    if (white_.id) glDeleteTextures(1, &white_.id);
}

unsigned TextureCache::Upload(const unsigned char* rgba, int w, int h) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // Only level 0 is uploaded. The default minifying filter expects mipmaps, and without them the
    // texture would sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return id;
}

void TextureCache::Init() {
    const unsigned char px[4] = {255, 255, 255, 255};
    white_ = {Upload(px, 1, 1), 1, 1};
}

const TextureCache::Texture& TextureCache::Get(const Sprite& sprite) {
    auto it = sprites_.find(&sprite);
    if (it != sprites_.end() && it->second.file == sprite.file()) return *it->second.texture;
    const Texture& t = Get(sprite.file().string());
    sprites_[&sprite] = {sprite.file(), &t};
    return t;
}

const TextureCache::Texture& TextureCache::Get(const std::string& file) {
    auto it = textures_.find(file);
    if (it != textures_.end()) return it->second;
    int w = 0, h = 0, n = 0;
    // The 4 makes stb_image deliver RGBA whatever the file holds, which is the layout Upload
    // expects.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
    Texture t = white_;
    if (pixels) {
        t = {Upload(pixels, w, h), w, h};
        stbi_image_free(pixels);
    } else {
        Log::Warning("cannot read picture " + file + " (" + stbi_failure_reason() +
                     "); drawing it plain");
    }
    return textures_.emplace(file, t).first->second;
}

}  // namespace engine

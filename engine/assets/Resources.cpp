/*
 * Turns a resource path and a kind into a file under the root, and loads it as text, template,
 * sprite or sound. Resolve is the common gate: it refuses unfit paths, swaps the path through
 * names.tsv, then tries the kind's endings. Templates, sprites and clips are owned by a cache in
 * one shared state, and callers get bare pointers into it, which die on SetRoot or a runtime
 * reset. Text is read anew at each call. Failed loads are not cached, so a later call tries again.
 */
#include "engine/assets/Resources.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/assets/AudioClip.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateError.h"
#include "engine/core/Log.h"
#include "engine/core/Reset.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Keyed by the path asked for, not the file found, so two names for one file give two objects.
// std::less<> lets find take a string_view without building a string.
struct Cache {
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips;
};

// Resources kept in files of other names: the root's "names.tsv" lists a resource path and,
// after a tab, the path of the file that holds it (both without their ending), one a line;
// "#" starts a comment. Read once per root, at the first lookup.
struct Names {
    bool read = false;
    std::map<std::string, std::string, std::less<>> files;
};

struct State {
    fs::path root = "resources";
    Cache cache;
    Names names;
};

State& S() {
    static State state;
    // A restart reloads from disk; the root is set by whoever starts the runtime and stays.
    static ResetHook hook([] {
        state.cache = Cache{};
        state.names = Names{};
    });
    return state;
}

// The file endings that make a resource of each kind. Materials are JSON too, but with their
// own ending, so a template is never mistaken for a material.
const std::vector<const char*>& Extensions(ResourceKind kind) {
    // Order counts: Resolve takes the first ending that exists, so "a.txt" hides "a.tsv".
    static const std::vector<const char*> text{".txt", ".tsv", ".csv", ".bytes"};
    static const std::vector<const char*> tpl{".json"};
    static const std::vector<const char*> sprite{".png"};
    static const std::vector<const char*> material{".mat"};
    static const std::vector<const char*> sound{".wav", ".ogg"};
    switch (kind) {
        case ResourceKind::Text:
            return text;
        case ResourceKind::Template:
            return tpl;
        case ResourceKind::Sprite:
            return sprite;
        case ResourceKind::Material:
            return material;
        case ResourceKind::Sound:
            return sound;
    }
    return text;
}

// Parts are compared whole, so "a/../b" is refused while "a..b/c" passes.
bool SafeRelative(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    fs::path p{std::string(path)};
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The bytes 00 00 01 2C give 300, whatever the byte order of the machine.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

std::uint32_t LittleEndian32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

// Width and height from a PNG's header; false for anything that is not a PNG.
bool PngSize(const fs::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    std::array<unsigned char, 24> head{};
    // The 24 bytes are the signature (8), the first chunk's length and type (4 + 4), then width
    // and height at 16 and 20. A shorter file fails the read.
    if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!std::equal(sig, sig + 8, head.begin()) ||
        std::string(head.begin() + 12, head.begin() + 16) != "IHDR")
        return false;
    w = static_cast<int>(BigEndian32(&head[16]));
    h = static_cast<int>(BigEndian32(&head[20]));
    // A size with its top bit set turns negative in the cast and is refused here along with zero.
    return w > 0 && h > 0;
}

// Length of a PCM WAV file in seconds; 0 when the header says nothing usable.
float WavLength(const fs::path& file) {
    auto data = ReadFile(file);
    if (!data || data->size() < 44 || data->compare(0, 4, "RIFF") != 0 ||
        data->compare(8, 4, "WAVE") != 0)
        return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(data->data());
    std::uint32_t byteRate = 0;
    // Walks the chunks after the 12-byte RIFF header, each a 4-byte name, a 4-byte length and its
    // data. "fmt " has to come before "data", as the result is worked out as soon as "data" is
    // met: 352800 bytes at 176400 bytes a second give 2 seconds.
    for (size_t pos = 12; pos + 8 <= data->size();) {
        std::uint32_t size = LittleEndian32(b + pos + 4);
        if (data->compare(pos, 4, "fmt ") == 0 && pos + 20 <= data->size())
            byteRate = LittleEndian32(b + pos + 16);
        if (data->compare(pos, 4, "data") == 0)
            return byteRate ? static_cast<float>(size) / static_cast<float>(byteRate) : 0.0f;
        // Chunks are padded to an even length: a 5-byte one moves pos on by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    return 0;
}

const Names& ReadNames() {
    Names& names = S().names;
    if (names.read) return names;
    // Set before the file is looked for, so a root without names.tsv is checked once and not at
    // every lookup.
    names.read = true;
    const fs::path file = S().root / "names.tsv";
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return names;
    auto text = ReadFile(file);
    if (!text) return names;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // getline leaves the '\r' of Windows line ends, which would otherwise become part of the
        // file path.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const size_t tab = line.find('\t');
        // Without a tab, name takes the whole line and held stays empty; the check below then
        // rejects the line.
        std::string name = line.substr(0, tab),
                    held = tab == std::string::npos ? "" : line.substr(tab + 1);
        if (tab == std::string::npos || !SafeRelative(name) || !SafeRelative(held) ||
            held.find('\t') != std::string::npos) {
            Log::Error(file.string() + ":" + std::to_string(number) +
                       ": expected a resource path, a tab and the path of the file holding it");
            continue;
        }
        // emplace leaves an existing entry alone, so the first line for a name wins.
        if (!names.files.emplace(std::move(name), std::move(held)).second)
            Log::Error(file.string() + ":" + std::to_string(number) +
                       ": the resource is named twice");
    }
    return names;
}

}  // namespace

// Destroys every template, sprite and clip handed out so far, so no pointer from an earlier load
// may be used afterwards. The names go too, as they belong to the old root.
void Resources::SetRoot(fs::path root) {
    S().root = std::move(root);
    S().cache = Cache{};
    S().names = Names{};
}

const fs::path& Resources::Root() {
    return S().root;
}

std::optional<fs::path> Resources::Resolve(std::string_view path, ResourceKind kind) {
    if (!SafeRelative(path)) return std::nullopt;
    const Names& names = ReadNames();
    // Looked up once, not in a chain, and a listed path is no longer tried under its own name.
    // `path` now views a string held in the map.
    if (auto it = names.files.find(path); it != names.files.end()) path = it->second;
    for (const char* ext : Extensions(kind)) {
        fs::path file = S().root / (std::string(path) + ext);
        std::error_code ec;
        if (fs::is_regular_file(file, ec)) return file;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, ResourceKind::Text);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

const Template* Resources::LoadTemplate(std::string_view path) {
    auto& cache = S().cache.templates;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto file = Resolve(path, ResourceKind::Template);
    if (!file) return nullptr;
    auto text = ReadFile(*file);
    if (!text) return nullptr;
    // A TemplateError leaves the cache unchanged, so the next call for this path parses and logs
    // again.
    try {
        auto tpl = Template::Parse(*text, file->string());
        return cache.emplace(std::string(path), std::move(tpl)).first->second.get();
    } catch (const TemplateError& e) {
        Log::Error(e.what());
        return nullptr;
    }
}

const Sprite* Resources::LoadSprite(std::string_view path) {
    auto& cache = S().cache.sprites;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto file = Resolve(path, ResourceKind::Sprite);
    int w = 0, h = 0;
    if (!file || !PngSize(*file, w, h)) return nullptr;
    // Taken from the path asked for, so a sprite held in a file of another name keeps its resource
    // name: "UI/icon" gives "icon".
    std::string name = fs::path(std::string(path)).filename().string();
    auto sprite = std::make_unique<Sprite>(name, *file, w, h);
    return cache.emplace(std::string(path), std::move(sprite)).first->second.get();
}

const AudioClip* Resources::LoadAudioClip(std::string_view path) {
    auto& cache = S().cache.clips;
    if (auto it = cache.find(path); it != cache.end()) return it->second.get();
    auto file = Resolve(path, ResourceKind::Sound);
    if (!file) return nullptr;
    std::string name = fs::path(std::string(path)).filename().string();
    // A clip whose length WavLength cannot tell, such as an Ogg file, is still made, with 0 passed
    // as its length.
    auto clip = std::make_unique<AudioClip>(name, *file, WavLength(*file));
    return cache.emplace(std::string(path), std::move(clip)).first->second.get();
}

}  // namespace engine

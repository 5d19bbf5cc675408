#include "game/persistence/LocalDataBuffer.h"

#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Reset.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/persistence/LocalDataBufferDriver.h"

namespace game {
namespace {

using engine::PlayerPrefs;

template <class V>
using Cache = std::map<std::string, V, std::less<>>;

struct Caches {
    Cache<int> intDic;
    Cache<float> floatDic;
    Cache<std::string> stringDic;
    Cache<bool> boolDic;
    Cache<double> doubleDic;
    // Where SaveAll writes each double's text; it keeps its room from one save to the next.
    std::string doubleText;
    bool started = false;
};

Caches& State() {
    static Caches caches;
    static engine::ResetHook hook([] { caches = Caches{}; });
    return caches;
}

// The first touch of any saved value brings the driver into being, so the cache is written
// from then on without anyone having to remember to start it.
Caches& Use() {
    Caches& c = State();
    if (!c.started) {
        c.started = true;
        LocalDataBufferDriver::Instance()->Init();
    }
    return c;
}

template <class V>
void Put(Cache<V>& cache, std::string_view key, V value) {
    auto it = cache.find(key);
    if (it != cache.end())
        it->second = std::move(value);
    else
        cache.emplace(std::string(key), std::move(value));
}

// The store answers a read of a key held as another kind with the default it was given. Such a
// key counts as absent here: caching the default would make the next SaveAll overwrite the
// value of the other kind, so a mere read would destroy saved state. A second read with another
// default tells a stored value that equals the first default from a key of another kind.
bool StoredInt(std::string_view key, int& out) {
    if (!PlayerPrefs::HasKey(key)) return false;
    out = PlayerPrefs::GetInt(key, 0);
    return out != 0 || PlayerPrefs::GetInt(key, 1) == 0;
}

bool StoredFloat(std::string_view key, float& out) {
    if (!PlayerPrefs::HasKey(key)) return false;
    out = PlayerPrefs::GetFloat(key, 0.f);
    return out != 0.f || PlayerPrefs::GetFloat(key, 1.f) == 0.f;
}

bool StoredString(std::string_view key, std::string& out) {
    if (!PlayerPrefs::HasKey(key)) return false;
    out = PlayerPrefs::GetString(key, "");
    return !out.empty() || PlayerPrefs::GetString(key, "\x01").empty();
}

// SaveAll writes every cached entry, but one the store already holds as it is would only make
// the store's commit rewrite a row that has not changed; the store ends up the same either way.
void WriteInt(const std::string& key, int value) {
    if (PlayerPrefs::GetInt(key, value ^ 1) != value) PlayerPrefs::SetInt(key, value);
}

void WriteFloat(const std::string& key, float value) {
    float stored = PlayerPrefs::GetFloat(key, value == 0.f ? 1.f : 0.f);
    // Bit for bit, so that -0 replaces 0 and a NaN is written again.
    if (std::memcmp(&stored, &value, sizeof value) != 0 || value != value)
        PlayerPrefs::SetFloat(key, value);
}

// Compared in place: SaveAll runs every 30 s of play, and a copy of each saved text would
// allocate each time.
void WriteString(const std::string& key, std::string_view value) {
    if (!PlayerPrefs::HoldsString(key, value)) PlayerPrefs::SetString(key, value);
}

}  // namespace

int LocalDataBuffer::GetInt(std::string_view key, int defaultValue) {
    Caches& c = Use();
    if (auto it = c.intDic.find(key); it != c.intDic.end()) return it->second;
    int stored = 0;
    if (!StoredInt(key, stored)) return defaultValue;
    c.intDic.emplace(std::string(key), stored);
    return stored;
}

float LocalDataBuffer::GetFloat(std::string_view key, float defaultValue) {
    Caches& c = Use();
    if (auto it = c.floatDic.find(key); it != c.floatDic.end()) return it->second;
    float stored = 0.f;
    if (!StoredFloat(key, stored)) return defaultValue;
    c.floatDic.emplace(std::string(key), stored);
    return stored;
}

std::string LocalDataBuffer::GetString(std::string_view key, std::string_view defaultValue) {
    Caches& c = Use();
    if (auto it = c.stringDic.find(key); it != c.stringDic.end()) return it->second;
    std::string stored;
    if (!StoredString(key, stored)) return std::string(defaultValue);
    c.stringDic.emplace(std::string(key), stored);
    return stored;
}

bool LocalDataBuffer::GetBool(std::string_view key, bool defaultValue) {
    Caches& c = Use();
    if (auto it = c.boolDic.find(key); it != c.boolDic.end()) return it->second;
    int stored = 0;
    if (!StoredInt(key, stored)) return defaultValue;
    // Only an exact 1 is true: 2 or -1 were never written by us and mean nothing.
    bool value = stored == 1;
    c.boolDic.emplace(std::string(key), value);
    return value;
}

double LocalDataBuffer::GetDouble(std::string_view key, double defaultValue) {
    Caches& c = Use();
    if (auto it = c.doubleDic.find(key); it != c.doubleDic.end()) return it->second;
    std::string text;
    if (!StoredString(key, text)) return defaultValue;
    double value = 0;
    if (!DecodeDouble(text, value)) {
        // Not ours: leave it in the store untouched (it is not cached, so SaveAll will not
        // replace it) and carry on with the default, as for a missing key.
        engine::Log::Warning("LocalDataBuffer: the value of \"" + std::string(key) + "\" (\"" +
                             text + "\") is not a number; using the default");
        return defaultValue;
    }
    c.doubleDic.emplace(std::string(key), value);
    return value;
}

void LocalDataBuffer::SetInt(std::string_view key, int value) {
    Put(Use().intDic, key, value);
}

void LocalDataBuffer::SetFloat(std::string_view key, float value) {
    Put(Use().floatDic, key, value);
}

void LocalDataBuffer::SetString(std::string_view key, std::string_view value) {
    Caches& c = Use();
    auto it = c.stringDic.find(key);
    if (it != c.stringDic.end())
        it->second.assign(value.data(), value.size());
    else
        c.stringDic.emplace(std::string(key), std::string(value));
}

void LocalDataBuffer::SetBool(std::string_view key, bool value) {
    Put(Use().boolDic, key, value);
}

void LocalDataBuffer::SetDouble(std::string_view key, double value) {
    Put(Use().doubleDic, key, value);
}

bool LocalDataBuffer::HasKey(std::string_view key) {
    Caches& c = Use();
    return c.intDic.count(key) || c.floatDic.count(key) || c.stringDic.count(key) ||
           c.boolDic.count(key) || c.doubleDic.count(key) || PlayerPrefs::HasKey(key);
}

void LocalDataBuffer::SaveAll() {
    Caches& c = Use();
    for (const auto& [key, value] : c.intDic)
        WriteInt(key, value);
    for (const auto& [key, value] : c.boolDic)
        WriteInt(key, value ? 1 : 0);
    for (const auto& [key, value] : c.floatDic)
        WriteFloat(key, value);
    for (const auto& [key, value] : c.stringDic)
        WriteString(key, value);
    for (const auto& [key, value] : c.doubleDic) {
        // EncodeDouble's text, in a string kept for it: coins run past the length a string
        // holds without allocating, and this runs every 30 s of play.
        c.doubleText.clear();
        Utility::Text::AppendFormatGeneral(c.doubleText, value, 15);
        WriteString(key, c.doubleText);
    }
}

void LocalDataBuffer::DeleteAll() {
    Caches& c = Use();
    c.intDic.clear();
    c.floatDic.clear();
    c.stringDic.clear();
    c.boolDic.clear();
    c.doubleDic.clear();
    PlayerPrefs::DeleteAll();
}

}  // namespace game

#pragma once
// A running 64-bit hash of a frame's draw data, eight bytes at a time: two frames that record the
// same draw data hash alike, so the window can skip drawing the second. Different data hashes
// alike only by a collision of the 64-bit hash.
#include <cstdint>
#include <cstring>

namespace engine::FrameHash {

inline std::uint64_t Mix(std::uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    constexpr std::uint64_t kPrime = 0x100000001b3ull;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = (h ^ w) * kPrime;
        h ^= h >> 29;
    }
    for (; i < n; ++i)
        h = (h ^ p[i]) * kPrime;
    return h;
}

inline constexpr std::uint64_t kSeed = 0xcbf29ce484222325ull;

}  // namespace engine::FrameHash

/*
 * Draws 128 random bits from a generator seeded on first use, sets the fixed version and variant
 * bits, and spells the bytes in hex.
 */
#include "engine/platform/Guid.h"

#include <chrono>
#include <cstdint>
#include <random>

namespace engine {

std::string NewGuid() {
    static std::mt19937_64 gen = [] {
        std::random_device rd;
        std::seed_seq seq{
            rd(), rd(), rd(), rd(),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())};
        return std::mt19937_64(seq);
    }();
    std::uint8_t b[16];
    for (int i = 0; i < 16; i += 8) {
        std::uint64_t v = gen();
        for (int k = 0; k < 8; ++k)
            b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    // 0xAB becomes 0x4B: the low four bits stay random.
    b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4
    // The top two bits become 10, so this byte's first digit is 8, 9, a or b.
    b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // the standard variant
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[b[i] >> 4];
        out += hex[b[i] & 0xF];
    }
    return out;
}

}  // namespace engine

/*
 * Reads table cells as text, numbers and truth values without throwing on bad input: a failed
 * reading comes back as an empty optional. Number parsing does not trim, so a cell with blanks
 * around it has to pass through Trim first. Trim and Split return views into the caller's text,
 * which must outlive them.
 */
#include "game/refdata/RefText.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace game::reftext {
namespace {

// Spelled out because std::isspace depends on the locale and is undefined for negative chars,
// which UTF-8 bytes are where char is signed.
bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Length of a multi-byte blank (U+00A0, U+3000) starting at `at`, or 0.
std::size_t WideBlankAt(std::string_view text, std::size_t at) {
    // Near the end of the text substr yields fewer bytes, which simply compare unequal; `at`
    // itself must not lie beyond the end.
    if (text.substr(at, 2) == "\xC2\xA0") return 2;
    if (text.substr(at, 3) == "\xE3\x80\x80") return 3;
    return 0;
}

std::size_t WideBlankEndingAt(std::string_view text, std::size_t end) {
    // The length test comes before the subtraction, which would otherwise wrap around on an
    // unsigned value.
    if (end >= 2 && text.substr(end - 2, 2) == "\xC2\xA0") return 2;
    if (end >= 3 && text.substr(end - 3, 3) == "\xE3\x80\x80") return 3;
    return 0;
}

// Checks the whole spelling before strtod or strtof sees it, since those also accept leading
// blanks, hex, "inf" and "nan". "5." and ".5" pass; ".", "1e" and "1 " do not.
bool LooksDecimal(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9')
        ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++digits;
    }
    // Digits on either side of the point count together, so one side may be empty but not both.
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9')
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == t.size();
}

// Reads a signed integer without overflowing on the way, whatever the number of digits.
template <class T>
std::optional<T> ParseWhole(std::string_view t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    // Catches an empty text as well as a lone sign.
    if (i == t.size()) return std::nullopt;
    // Accumulate towards the negative side, which holds one more value than the positive one.
    T value = 0;
    const T lowest = std::numeric_limits<T>::lowest();
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        const T digit = static_cast<T>(t[i] - '0');
        // Tests the next step before taking it. For a 32-bit int at -214748364, digit 8 gives the
        // bound -214748364 and passes, reaching the lowest value; digit 9 gives -214748363 and
        // fails.
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = static_cast<T>(value * 10 - digit);
    }
    if (!negative) {
        // The lowest value has no positive counterpart: "-2147483648" is a valid int, "2147483648"
        // is not.
        if (value == lowest) return std::nullopt;
        value = static_cast<T>(-value);
    }
    return value;
}

}  // namespace

// Works on bytes from both ends: a no-break space, a blank, "12", a blank and an ideographic space
// make 9 bytes, and begin 3 and end 5 leave "12". Text of blanks alone gives an empty view.
std::string_view Trim(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end) {
        if (IsAsciiSpace(text[begin])) {
            ++begin;
        } else if (std::size_t n = WideBlankAt(text, begin)) {
            begin += n;
        } else {
            break;
        }
    }
    while (end > begin) {
        if (IsAsciiSpace(text[end - 1])) {
            --end;
        } else if (std::size_t n = WideBlankEndingAt(text.substr(0, end), end);
                   n != 0 && end - n >= begin) {
            end -= n;
        } else {
            break;
        }
    }
    return text.substr(begin, end - begin);
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (;;) {
        std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            // The rest after the last separator is a piece too, so an empty text gives one empty
            // piece and the result is never empty.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only ASCII letters are folded; the bytes of other characters must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x + 32);
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y + 32);
        if (x != y) return false;
    }
    return true;
}

std::optional<int> ParseInt(std::string_view text) {
    return ParseWhole<int>(text);
}

std::optional<std::int64_t> ParseLong(std::string_view text) {
    return ParseWhole<std::int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text) {
    if (!LooksDecimal(text)) return std::nullopt;
    // strtod needs a terminating zero, which a view does not promise.
    std::string copy(text);
    char* end = nullptr;
    // Overflow comes back as an infinity; underflow as a tiny or zero value, which is kept.
    double value = std::strtod(copy.c_str(), &end);
    // A reading that stops before the end counts as a failure, so a partly read number is not
    // passed on.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<float> ParseFloat(std::string_view text) {
    if (!LooksDecimal(text)) return std::nullopt;
    std::string copy(text);
    char* end = nullptr;
    // Read directly as float so the range check is the float's own: "1e39" fails here but is a
    // valid double.
    float value = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    return std::nullopt;
}

}  // namespace game::reftext

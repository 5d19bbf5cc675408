/*
 * Turns composite formats and single values into text, and reads numbers back. FormatList walks
 * the format once, copying literal characters and handing each placeholder's argument to
 * AppendValue, which picks the fixed, general or integer writer from the value's kind and the
 * format letter. The writers take only digits from snprintf and place signs, separators and
 * exponents themselves, so the C locale cannot change the result. All of them append to the
 * caller's string; for FormatList that is one shared builder, cleared at the start of each call.
 */
#include "game/core/UtilityText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "engine/core/Log.h"
#include "game/core/TuskitException.h"

namespace game::Utility {
namespace {

// The widest alignment a placeholder may ask for.
constexpr int kMaxAlignment = 1024;

// The one builder every call reuses; only the returned copy allocates.
std::string& Builder() {
    // The initialiser runs once, on first use. Since the string is shared, nothing reached while
    // FormatList is filling it may call Format again, and two threads may not format at once.
    static std::string builder = [] {
        std::string b;
        b.reserve(1024);
        return b;
    }();
    return builder;
}

// Returns true when it has written the value itself, so the digit code after it sees finite
// numbers only.
bool AppendNonFinite(std::string& out, double v) {
    if (std::isnan(v)) {
        out += "NaN";
        return true;
    }
    if (std::isinf(v)) {
        out += v < 0 ? "-Infinity" : "Infinity";
        return true;
    }
    return false;
}

void AppendGrouped(std::string& out, const char* digits, size_t count, bool grouped) {
    for (size_t i = 0; i < count; ++i) {
        // A comma goes before a digit when the digits still to write, this one included, are a
        // multiple of three: 1234567 gets one before the 2 (six left) and one before the 5 (three
        // left). The test on i keeps 123456 from starting with a comma.
        if (grouped && i > 0 && (count - i) % 3 == 0) out += ',';
        out += digits[i];
    }
}

// Fixed-point with `decimals` digits, rounding halves away from zero. The value is first written
// with many more digits than asked for, so the rounding digit is the exact one.
void AppendFixed(std::string& out, double v, int decimals, bool grouped) {
    if (AppendNonFinite(out, v)) return;
    if (decimals > 20) decimals = 20;
    // The largest double has 309 integer digits; with a separator and at most 20 + 25 decimals
    // that makes 355 characters. Raising the cap on decimals or the extra digits must keep within
    // this size.
    char buf[400];
    int extra = 25;
    std::snprintf(buf, sizeof buf, "%.*f", decimals + extra, std::fabs(v));
    // buf holds "intdigits.fracdigits"; gather all digits to round them as one number.
    char digits[400] = {};
    size_t intLen = 0, n = 0;
    // Whatever separator the C locale put between the two parts ("," in much of Europe) is
    // skipped, not copied: the text we write must not depend on the phone's language.
    for (const char* p = buf; *p; ++p) {
        if (*p < '0' || *p > '9') {
            intLen = n;
            continue;
        }
        digits[n++] = *p;
    }
    size_t keep = intLen + static_cast<size_t>(decimals);
    // The first dropped digit decides; the extra digits guarantee that it exists. For 2.75 with
    // one decimal, digits starts with 275, intLen is 1 and keep is 2, so the 5 rounds the 7 up and
    // the text is 2.8.
    bool up = digits[keep] >= '5';
    if (up) {
        size_t i = keep;
        // Adds one from the last kept digit leftwards: a 9 becomes 0 and passes the carry on, any
        // other digit absorbs it and clears the flag. If the flag is still set afterwards, every
        // kept digit was a 9.
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                up = false;
                break;
            }
        }
    }
    // A carry left over means a leading 1 is still to come, so the value is not zero even though
    // all kept digits now are.
    bool allZero = !up;
    for (size_t i = 0; i < keep && allZero; ++i)
        allZero = digits[i] == '0';
    // "-0.00" helps nobody: a negative value that rounds to zero shows as zero.
    if (v < 0 && !allZero) out += '-';
    if (up) {
        // Carry out of the top digit (9.99 → 10.0): a new leading 1, grouped with the rest.
        char carried[401];
        carried[0] = '1';
        for (size_t i = 0; i < intLen; ++i)
            carried[i + 1] = digits[i];
        AppendGrouped(out, carried, intLen + 1, grouped);
    } else {
        AppendGrouped(out, digits, intLen, grouped);
    }
    if (decimals > 0) {
        out += '.';
        // The fraction still starts at intLen after a carry, because the new leading 1 went into
        // the separate copy only.
        out.append(digits + intLen, static_cast<size_t>(decimals));
    }
}

void AppendGeneral(std::string& out, double v, int precision) {
    if (AppendNonFinite(out, v)) return;
    if (v == 0) {
        out += '0';
        return;
    }
    if (precision < 1) precision = 1;
    if (precision > 17) precision = 17;
    char buf[64];
    // Rounding happens here, before the exponent is read, so a value that rounds up to the next
    // power of ten already has the right one: 999.96 with four digits arrives as 1.000e+03 and
    // ends as 1000.
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    // buf: [-]d.ddde[+-]xx
    const char* p = buf;
    bool negative = *p == '-';
    if (negative) ++p;
    char mant[32];
    int m = 0;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') mant[m++] = *p;  // the locale's separator is not ours
    int exp = std::atoi(p + 1);
    while (m > 1 && mant[m - 1] == '0')
        --m;  // trailing zeros never show
    if (negative) out += '-';
    // Exponents from -4 up to precision - 1 are written plainly, others in scientific form: with
    // seven digits 1234567 stays as it is, while 12345678 becomes 1.234568E+07.
    if (exp > -5 && exp < precision) {
        if (exp < 0) {
            out += "0.";
            // For 0.00012 the exponent is -4, so three zeros go between the point and the digits
            // 12.
            out.append(static_cast<size_t>(-exp - 1), '0');
            out.append(mant, static_cast<size_t>(m));
        } else if (m <= exp + 1) {
            out.append(mant, static_cast<size_t>(m));
            // Puts back the zeros stripped from a whole number: 1500 has the digits 15 and
            // exponent 3, so two are added.
            out.append(static_cast<size_t>(exp + 1 - m), '0');
        } else {
            // The point falls after exp + 1 digits: 12345 with exponent 3 gives 1234.5.
            out.append(mant, static_cast<size_t>(exp + 1));
            out += '.';
            out.append(mant + exp + 1, static_cast<size_t>(m - exp - 1));
        }
        return;
    }
    out += mant[0];
    if (m > 1) {
        out += '.';
        out.append(mant + 1, static_cast<size_t>(m - 1));
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp < 0 ? '-' : '+', exp < 0 ? -exp : exp);
    out += e;
}

void AppendInt(std::string& out, std::int64_t v, int minDigits) {
    char buf[32];
    // The negation is done unsigned because the smallest 64-bit integer has no positive
    // counterpart in its own type.
    unsigned long long mag =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    int len = std::snprintf(buf, sizeof buf, "%llu", mag);
    if (v < 0) out += '-';
    // The sign does not count towards the width: -42 with D5 gives -00042. A count of -1, meaning
    // none was given, pads nothing.
    if (minDigits > len) out.append(static_cast<size_t>(minDigits - len), '0');
    out.append(buf, static_cast<size_t>(len));
}

// Parses "F2" into 'F' and 2; a missing number gives `-1`.
bool ParseNumberFormat(std::string_view numberFormat, char& letter, int& digits) {
    if (numberFormat.empty()) return false;
    letter = static_cast<char>(std::toupper(static_cast<unsigned char>(numberFormat[0])));
    digits = -1;
    if (numberFormat.size() == 1) return true;
    // A letter and at most two digits are accepted, so the number stays below 100.
    if (numberFormat.size() > 3) return false;
    digits = 0;
    for (char c : numberFormat.substr(1)) {
        if (c < '0' || c > '9') return false;
        digits = digits * 10 + (c - '0');
    }
    return true;
}

}  // namespace

void Text::AppendValue(std::string& out, const FormatArg& value, std::string_view numberFormat) {
    using K = FormatArg::Kind;
    // Strings and booleans ignore the numeric format altogether.
    switch (value.kind()) {
        case K::String:
            out += value.asString();
            return;
        case K::Bool:
            out += value.asInt() ? "True" : "False";
            return;
        default:
            break;
    }
    char letter = 0;
    int digits = -1;
    // A failed parse may already have stored a letter; clearing it sends the value to the default
    // form.
    if (!ParseNumberFormat(numberFormat, letter, digits)) letter = 0;
    double d = value.asDouble();
    switch (letter) {
        case 'F':
            AppendFixed(out, d, digits < 0 ? 2 : digits, false);
            return;
        case 'N':
            AppendFixed(out, d, digits < 0 ? 2 : digits, true);
            return;
        case 'P':
            AppendFixed(out, d * 100.0, digits < 0 ? 2 : digits, false);
            out += '%';
            return;
        case 'D':
            // D applies to whole numbers only; a float or double falls through to the default
            // form.
            if (value.kind() == K::Int) {
                AppendInt(out, value.asInt(), digits);
                return;
            }
            break;
        case 'G':
            // G without a number, or G0, also means the default form.
            if (digits > 0) {
                AppendGeneral(out, d, digits);
                return;
            }
            break;
        default:
            break;
    }
    // The default form: whole numbers as they are, doubles with 15 and floats with 7 digits.
    if (value.kind() == K::Int)
        AppendInt(out, value.asInt(), 0);
    else
        AppendGeneral(out, d, value.kind() == K::Float ? 7 : 15);
}

std::string Text::FormatGeneral(double value, int precision) {
    std::string s;
    AppendGeneral(s, value, precision);
    return s;
}

void Text::AppendFormatGeneral(std::string& out, double value, int precision) {
    AppendGeneral(out, value, precision);
}

bool Text::TryParseDouble(std::string_view text, double& out) {
    if (text == "NaN") {
        out = std::nan("");
        return true;
    }
    if (text == "Infinity" || text == "-Infinity") {
        out = text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    // The length limit and the character check come before the stream, so spaces and words are
    // refused here.
    if (text.empty() || text.size() > 64) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'E' || c == 'e'))
            return false;
    // The classic locale, whatever the process's locale: "." is the decimal separator.
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    // Parsed into a local first, so out keeps its old value on failure.
    double v = 0;
    in >> v;
    // Anything left over after the number, as in 1.2.3, makes the whole text invalid.
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) return false;
    out = v;
    return true;
}

std::string Text::FormatList(const char* format, std::initializer_list<FormatArg> args) {
    if (!format) throw TuskitException("Format is invalid");
    std::string& out = Builder();
    out.clear();
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    // Gives back the original format text, dropping whatever the builder holds so far.
    auto malformed = [&](const char* why) {
        engine::Log::Error(std::string("Format text '") + format + "' is malformed: " + why);
        return std::string(format);
    };
    for (const char* p = format; *p;) {
        char c = *p;
        if (c == '}') {
            // Looking one character ahead stays within the text: at its end this reads the
            // terminator, which counts as a lone brace.
            if (p[1] != '}') return malformed("a lone '}'");
            out += '}';
            p += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++p;
            continue;
        }
        if (p[1] == '{') {
            out += '{';
            p += 2;
            continue;
        }
        ++p;
        if (*p < '0' || *p > '9') return malformed("a placeholder without an index");
        size_t index = 0;
        while (*p >= '0' && *p <= '9')
            index = index * 10 + static_cast<size_t>(*p++ - '0');
        while (*p == ' ')
            ++p;
        int width = 0;
        bool left = false;
        if (*p == ',') {
            ++p;
            while (*p == ' ')
                ++p;
            if (*p == '-') {
                left = true;
                ++p;
            }
            if (*p < '0' || *p > '9') return malformed("an alignment without a number");
            // No text of the game pads to more than a line; a width past that is a slip in a
            // table and must not build a string of gigabytes.
            bool clamped = false;
            while (*p >= '0' && *p <= '9') {
                width = width * 10 + (*p++ - '0');
                // Clamped at every digit rather than after the loop, so a long run of digits
                // cannot overflow the int; the remaining digits are still consumed.
                if (width > kMaxAlignment) {
                    width = kMaxAlignment;
                    clamped = true;
                }
            }
            if (clamped)
                engine::Log::Warning(std::string("Format text '") + format + "' pads wider than " +
                                     std::to_string(kMaxAlignment) + " characters; padding to " +
                                     std::to_string(kMaxAlignment));
            while (*p == ' ')
                ++p;
        }
        // Without a colon both pointers stay equal, and the empty numeric format selects the
        // default form.
        const char* formatBegin = p;
        const char* formatEnd = p;
        if (*p == ':') {
            formatBegin = ++p;
            while (*p && *p != '}')
                ++p;
            formatEnd = p;
        }
        // Catches the end of the text as well as stray characters after the index or alignment, as
        // in {0x}.
        if (*p != '}') return malformed("an unclosed '{'");
        ++p;
        if (index >= argc) return malformed("an index without an argument");
        // Marks where this value begins, so that only its own characters are counted and right
        // alignment can insert spaces before it.
        size_t start = out.size();
        AppendValue(out, argv[index],
                    std::string_view(formatBegin, static_cast<size_t>(formatEnd - formatBegin)));
        // Alignment counts characters, not bytes, so Chinese texts line up too.
        size_t chars = 0;
        for (size_t i = start; i < out.size(); ++i)
            if ((static_cast<unsigned char>(out[i]) & 0xC0) != 0x80) ++chars;
        // A two-character Chinese text takes six bytes but counts as 2, so {0,6} adds four spaces.
        // A value wider than the alignment is left whole.
        if (static_cast<size_t>(width) > chars) {
            size_t pad = static_cast<size_t>(width) - chars;
            if (left)
                out.append(pad, ' ');
            else
                out.insert(start, pad, ' ');
        }
    }
    return out;
}

std::string Text::Format(const char* format, const FormatArg& a0) {
    return FormatList(format, {a0});
}

std::string Text::Format(const char* format, const FormatArg& a0, const FormatArg& a1) {
    return FormatList(format, {a0, a1});
}

std::string Text::Format(const char* format, const FormatArg& a0, const FormatArg& a1,
                         const FormatArg& a2) {
    return FormatList(format, {a0, a1, a2});
}

std::string Text::Format(const char* format, const FormatArg& a0, const FormatArg& a1,
                         const FormatArg& a2, const FormatArg& a3) {
    return FormatList(format, {a0, a1, a2, a3});
}

}  // namespace game::Utility

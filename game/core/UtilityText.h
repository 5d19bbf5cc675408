#pragma once
// The text formatter with which saved keys and displayed texts are built: composite formatting
// with {0}, {1}, {2}, an optional alignment ({0,6} right, {0,-6} left) and a numeric format
// after a colon: F<n> fixed-point, N<n> with thousands separators, P<n> percent, G<n> general,
// D<n> zero-padded whole numbers; {{ and }} stand for braces.
//
// Numbers are written in one culture-free form ("." decimals, "," thousands), so a saved key or
// a number in a save file reads the same on every phone. Fixed-point formats round halves away
// from zero.
#include <initializer_list>
#include <string>
#include <string_view>

#include "game/core/FormatArg.h"

namespace game::Utility {

class Text {
public:
    // A null format throws TuskitException "Format is invalid". A malformed one (an unclosed
    // brace, an index without an argument) is logged as an error and comes back unformatted:
    // a bad text in a table must not stop the game.
    static std::string Format(const char* format, const FormatArg& a0);
    static std::string Format(const char* format, const FormatArg& a0, const FormatArg& a1);
    static std::string Format(const char* format, const FormatArg& a0, const FormatArg& a1,
                              const FormatArg& a2);
    static std::string Format(const char* format, const FormatArg& a0, const FormatArg& a1,
                              const FormatArg& a2, const FormatArg& a3);
    static std::string Format(const std::string& format, const FormatArg& a0) {
        return Format(format.c_str(), a0);
    }
    static std::string Format(const std::string& format, const FormatArg& a0, const FormatArg& a1) {
        return Format(format.c_str(), a0, a1);
    }
    static std::string Format(const std::string& format, const FormatArg& a0, const FormatArg& a1,
                              const FormatArg& a2) {
        return Format(format.c_str(), a0, a1, a2);
    }

    // One value in one numeric format ("F2", "G15", "p0", "" for the default), appended to out.
    static void AppendValue(std::string& out, const FormatArg& value,
                            std::string_view numberFormat);
    // The general format with `precision` significant digits, as saved doubles use.
    static std::string FormatGeneral(double value, int precision);
    // The same, appended to out: for callers that reuse one string instead of making one.
    static void AppendFormatGeneral(std::string& out, double value, int precision);
    // Reads what FormatGeneral writes (and any plain decimal number); false for anything else.
    static bool TryParseDouble(std::string_view text, double& out);

private:
    static std::string FormatList(const char* format, std::initializer_list<FormatArg> args);
};

}  // namespace game::Utility

#pragma once
// Text helpers of the table loader: trimming as the table format means it, and the strict number
// and truth-value readings of cells. Numbers are always read with '.' as the decimal point,
// whatever the device's settings, so a table means the same on every phone.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::reftext {

// Removes white space at both ends: ASCII blanks, tabs, line ends, and the no-break and
// ideographic spaces that Chinese text editors leave behind.
std::string_view Trim(std::string_view text);

// Cuts at every occurrence of `separator`; empty pieces stay, so "a;;b;" gives four pieces.
std::vector<std::string_view> Split(std::string_view text, char separator);

bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// Whole numbers with an optional sign and nothing else; out of range is a failure.
std::optional<int> ParseInt(std::string_view text);
std::optional<std::int64_t> ParseLong(std::string_view text);
// Decimal numbers with an optional exponent ("12", "-0.5", "1e6", ".5"); infinities, NaN, hex
// and values beyond the type's range are failures: a table never hands the game a non-finite
// number.
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);
// "true" or "false" in any letter case.
std::optional<bool> ParseBool(std::string_view text);

}  // namespace game::reftext

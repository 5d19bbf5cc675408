/*
 * Wraps one value so that a formatter can take arguments of different types in one list and choose
 * by kind(). Numbers are copied in, while text is only viewed.
 */
#pragma once
// One argument of a composite format: a number, a bool or a text, held without allocation.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace game {

class FormatArg {
public:
    enum class Kind { Int, Double, Float, Bool, String };

    // Takes integers of any width. Bool is kept out because it has its own kind below, and a plain
    // char is not accepted as a number.
    template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool> && !std::is_same_v<I, char>)
        FormatArg(I v)
        : kind_(Kind::Int), i_(static_cast<std::int64_t>(v)) {}
    FormatArg(double v) : kind_(Kind::Double), d_(v) {}
    // Stored as a double but marked Float, so the formatter can still tell the two apart.
    FormatArg(float v) : kind_(Kind::Float), d_(v) {}
    FormatArg(bool v) : kind_(Kind::Bool), i_(v ? 1 : 0) {}
    // A null pointer becomes empty text.
    FormatArg(const char* s) : kind_(Kind::String), s_(s ? s : "") {}
    FormatArg(std::string_view s) : kind_(Kind::String), s_(s) {}
    FormatArg(const std::string& s) : kind_(Kind::String), s_(s) {}

    Kind kind() const { return kind_; }
    std::int64_t asInt() const { return i_; }
    double asDouble() const { return kind_ == Kind::Int ? static_cast<double>(i_) : d_; }
    std::string_view asString() const { return s_; }

private:
    Kind kind_;
    std::int64_t i_ = 0;
    double d_ = 0;
    // Does not own the characters: the source string must outlive this argument.
    std::string_view s_;
};

}  // namespace game

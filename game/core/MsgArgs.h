#pragma once
// The argument list of a bus message: at most two values, kept without heap allocation for the
// small values messages carry (numbers, bools, pointers, string literals). Handlers read them by
// position with the type the message defines.
#include <any>
#include <array>
#include <cstddef>
#include <type_traits>

namespace game {

class MsgArgs {
public:
    static constexpr std::size_t kMax = 2;

    MsgArgs() = default;
    // Not for a MsgArgs itself: copying a non-const list must copy it, not wrap it in an any.
    template <class... A>
    requires(sizeof...(A) <= kMax && sizeof...(A) > 0 &&
             !(std::is_same_v<std::remove_cvref_t<A>, MsgArgs> ||
               ...)) explicit MsgArgs(A&&... values)
        : count_(sizeof...(A)) {
        std::size_t i = 0;
        ((items_[i++] = std::forward<A>(values)), ...);
    }

    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // An empty value past the end.
    const std::any& operator[](std::size_t i) const { return i < count_ ? items_[i] : none_; }
    // The value at i as T; throws std::bad_any_cast if the sender put another type there.
    template <class T>
    T Get(std::size_t i) const {
        return std::any_cast<T>((*this)[i]);
    }

private:
    std::array<std::any, kMax> items_;
    std::size_t count_ = 0;
    static inline const std::any none_{};
};

}  // namespace game

#pragma once
// Callbacks that can be removed again: a handler carries the identity of what it calls (an object
// and one of its methods, or an explicit identity for a lambda), and two handlers are equal when
// their identities are, whatever callable each stores.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

struct HandlerId {
    const void* object = nullptr;
    std::array<unsigned char, 16> method{};
    bool operator==(const HandlerId&) const = default;

    template <class M>
    static HandlerId Of(const void* object, M method) {
        static_assert(sizeof(M) <= 16, "method pointer larger than expected");
        HandlerId id;
        id.object = object;
        std::memcpy(id.method.data(), &method, sizeof(M));
        return id;
    }
    // An identity for a lambda: the owner and a number the owner chooses.
    static HandlerId Tagged(const void* owner, std::uintptr_t tag) {
        HandlerId id;
        id.object = owner;
        std::memcpy(id.method.data(), &tag, sizeof tag);
        id.method[15] = 0xA5;  // never equal to a real method pointer's bytes in practice
        return id;
    }
};

template <class... Args>
class Handler {
public:
    Handler() = default;
    Handler(HandlerId id, std::function<void(Args...)> fn) : id_(id), fn_(std::move(fn)) {}

    void operator()(Args... args) const { fn_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    const HandlerId& id() const { return id_; }
    bool operator==(const Handler& o) const { return id_ == o.id_; }

private:
    HandlerId id_;
    std::function<void(Args...)> fn_;
};

// MakeHandler(this, &Window::OnCoinChange): the usual way to make a removable handler.
template <class T, class... Args>
Handler<Args...> MakeHandler(T* object, void (T::*method)(Args...)) {
    return Handler<Args...>(HandlerId::Of(object, method),
                            [object, method](Args... args) { (object->*method)(args...); });
}

template <class T, class... Args>
Handler<Args...> MakeHandler(const T* object, void (T::*method)(Args...) const) {
    return Handler<Args...>(HandlerId::Of(object, method),
                            [object, method](Args... args) { (object->*method)(args...); });
}

template <class... Args>
Handler<Args...> MakeHandler(void (*function)(Args...)) {
    return Handler<Args...>(HandlerId::Of(nullptr, function), function);
}

}  // namespace engine

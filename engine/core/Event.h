#pragma once
// An event with listeners: added in order, removed by identity, invoked in order. Invoking walks
// the listener list as it was when the invocation began, so a listener that adds or removes
// listeners changes the next invocation, not this one; invoking allocates nothing.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/Handler.h"

namespace engine {

template <class... Args>
class Event {
public:
    using HandlerType = Handler<Args...>;

    void Add(HandlerType h) {
        auto next = std::make_shared<std::vector<HandlerType>>(list_ ? *list_ : Empty());
        next->push_back(std::move(h));
        list_ = std::move(next);
    }
    // Removes the last listener with the same identity, as removing a delegate does.
    bool Remove(const HandlerType& h) {
        if (!list_) return false;
        auto it = std::find(list_->rbegin(), list_->rend(), h);
        if (it == list_->rend()) return false;
        auto next = std::make_shared<std::vector<HandlerType>>(*list_);
        next->erase(next->begin() + (std::distance(it, list_->rend()) - 1));
        list_ = next->empty() ? nullptr : std::move(next);
        return true;
    }
    void Clear() { list_.reset(); }
    // Removes every listener that calls into `owner`, for an owner that is going away.
    void RemoveOwnedBy(const void* owner) {
        if (!list_ || std::none_of(list_->begin(), list_->end(), [owner](const HandlerType& h) {
                return h.id().object == owner;
            }))
            return;
        auto next = std::make_shared<std::vector<HandlerType>>(*list_);
        std::erase_if(*next, [owner](const HandlerType& h) { return h.id().object == owner; });
        list_ = next->empty() ? nullptr : std::move(next);
    }
    bool Contains(const HandlerType& h) const {
        return list_ && std::find(list_->begin(), list_->end(), h) != list_->end();
    }
    int Count() const { return list_ ? static_cast<int>(list_->size()) : 0; }

    template <class... CallArgs>
    void Invoke(CallArgs&&... args) const {
        std::shared_ptr<const std::vector<HandlerType>> snapshot = list_;
        if (!snapshot) return;
        for (const HandlerType& h : *snapshot)
            h(args...);
    }

    Event& operator+=(HandlerType h) {
        Add(std::move(h));
        return *this;
    }
    Event& operator-=(const HandlerType& h) {
        Remove(h);
        return *this;
    }

private:
    static const std::vector<HandlerType>& Empty() {
        static const std::vector<HandlerType> empty;
        return empty;
    }
    std::shared_ptr<const std::vector<HandlerType>> list_;
};

}  // namespace engine

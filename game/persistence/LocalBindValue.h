#pragma once
// A small observable variable: every assignment calls its listeners, and a value made with a key
// keeps itself in the saved-value cache under that key. Windows listen to these to refresh their
// texts; managers hold their saved state in them.
//
// An assignment runs, in this order: the value changes; the listeners taking the new value are
// called in the order added; then those taking the old and the new value; then, for a keyed
// value, the cache is written with the value as it then stands (a listener that assigns again
// must not leave an older value in the cache than in the variable). Assigning the value it
// already has does all of it again. A listener that throws stops the rest: the value has
// changed, the cache has not.
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Event.h"
#include "game/persistence/LocalValueHelper.h"

namespace game {

template <class T>
class LocalBindValue {
public:
    // How listeners and the getter pass the value: numbers by value, text by reference.
    using Arg = std::conditional_t<std::is_same_v<T, std::string>, const std::string&, T>;
    using Listener = engine::Handler<Arg>;
    using DifferenceListener = engine::Handler<Arg, Arg>;

    // Marks a value that is never saved: LocalBindIntValue(Unsaved{}, 3).
    struct Unsaved {};

    virtual ~LocalBindValue() = default;
    LocalBindValue(const LocalBindValue&) = delete;
    LocalBindValue& operator=(const LocalBindValue&) = delete;

    virtual Arg Value() const { return value; }
    virtual void SetValue(Arg v) = 0;

    // executeNow calls this one listener at once with the current value.
    void AddListener(Listener onValueChange, bool executeNow = false) {
        OnValueChange.Add(onValueChange);
        if (executeNow) onValueChange(Value());
    }
    // executeNow calls this one listener at once with the current value as old and new.
    void AddListener(DifferenceListener onValueChange, bool executeNow = false) {
        OnValueChangeWithDifference.Add(onValueChange);
        if (executeNow) onValueChange(Value(), Value());
    }
    // Removes the most recently added occurrence of the same object and method, if any.
    void RemoveListener(const Listener& onValueChange) { OnValueChange.Remove(onValueChange); }
    void RemoveListener(const DifferenceListener& onValueChange) {
        OnValueChangeWithDifference.Remove(onValueChange);
    }

    const std::string& SaveKey() const { return saveKey; }
    bool NeedLocalSave() const { return needLocalSave; }

    engine::Event<Arg> OnValueChange;
    engine::Event<Arg, Arg> OnValueChangeWithDifference;

protected:
    // Takes the key first: a key bound twice throws before anything is read.
    LocalBindValue(std::string_view key, T def)
        : needLocalSave(true),
          saveKey((LocalValueHelper::CheckKey(key), key)),
          value(std::move(def)) {}
    LocalBindValue(Unsaved, T def) : needLocalSave(false), value(std::move(def)) {}

    // The first three steps of an assignment; the kind writes the cache after it returns. `v`
    // is a copy: listeners must see the value assigned even if one of them assigns again.
    void Assign(T v) {
        T old = std::exchange(value, v);
        OnValueChange.Invoke(v);
        OnValueChangeWithDifference.Invoke(old, v);
    }

    bool needLocalSave;
    std::string saveKey;
    T value;
};

}  // namespace game

#pragma once
// A bound bool, kept under its key through LocalDataBuffer::GetBool and SetBool (1 or 0).
#include <concepts>

#include "game/persistence/LocalBindValue.h"

namespace game {

class LocalBindBoolValue final : public LocalBindValue<bool> {
public:
    // Starts at the value saved under `key`, or at `def` when nothing is; throws
    // KeyUsedException when the key is already bound in this run.
    explicit LocalBindBoolValue(std::string_view key, bool def = false);
    // Never saved and never registered. Only a real bool: a key literal would otherwise turn
    // into `true` here instead of naming the key.
    template <class B>
    requires std::same_as<B, bool>
    explicit LocalBindBoolValue(B def) : LocalBindValue(Unsaved{}, def) {}
    explicit LocalBindBoolValue(Unsaved, bool def = false);

    void SetValue(bool v) override;
};

}  // namespace game

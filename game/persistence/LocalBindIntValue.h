#pragma once
// A bound int, kept under its key through LocalDataBuffer::GetInt and SetInt.
#include "game/persistence/LocalBindValue.h"

namespace game {

class LocalBindIntValue final : public LocalBindValue<int> {
public:
    // Starts at the value saved under `key`, or at `def` when nothing is; throws
    // KeyUsedException when the key is already bound in this run.
    explicit LocalBindIntValue(std::string_view key, int def = 0);
    // Never saved and never registered.
    explicit LocalBindIntValue(int def);
    explicit LocalBindIntValue(Unsaved, int def = 0);

    void SetValue(int v) override;
};

}  // namespace game

#pragma once
// A bound float, kept under its key through LocalDataBuffer::GetFloat and SetFloat.
#include "game/persistence/LocalBindValue.h"

namespace game {

class LocalBindFloatValue final : public LocalBindValue<float> {
public:
    // Starts at the value saved under `key`, or at `def` when nothing is; throws
    // KeyUsedException when the key is already bound in this run.
    explicit LocalBindFloatValue(std::string_view key, float def = 0.f);
    // Never saved and never registered.
    explicit LocalBindFloatValue(float def);
    explicit LocalBindFloatValue(Unsaved, float def = 0.f);

    void SetValue(float v) override;
};

}  // namespace game

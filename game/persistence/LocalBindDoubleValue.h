#pragma once
// A bound double, kept under its key through LocalDataBuffer::GetDouble and SetDouble.
#include "game/persistence/LocalBindValue.h"

namespace game {

class LocalBindDoubleValue final : public LocalBindValue<double> {
public:
    // Starts at the value saved under `key`, or at `def` when nothing is; throws
    // KeyUsedException when the key is already bound in this run.
    explicit LocalBindDoubleValue(std::string_view key, double def = 0.0);
    // Never saved and never registered.
    explicit LocalBindDoubleValue(double def);
    explicit LocalBindDoubleValue(Unsaved, double def = 0.0);

    void SetValue(double v) override;
};

}  // namespace game

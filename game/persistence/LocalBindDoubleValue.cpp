/*
 * Loads a double through the saved-value cache and writes it back once the listeners have run.
 */
#include "game/persistence/LocalBindDoubleValue.h"

#include "game/persistence/LocalDataBuffer.h"

namespace game {

LocalBindDoubleValue::LocalBindDoubleValue(std::string_view key, double def)
    : LocalBindValue(key, def) {
    value = LocalDataBuffer::GetDouble(saveKey, def);
}

LocalBindDoubleValue::LocalBindDoubleValue(double def) : LocalBindValue(Unsaved{}, def) {}

LocalBindDoubleValue::LocalBindDoubleValue(Unsaved, double def) : LocalBindValue(Unsaved{}, def) {}

void LocalBindDoubleValue::SetValue(double v) {
    Assign(v);
    // The store keeps 15 digits: 0.1 + 0.2 comes back as 0.3 after a restart.
    if (needLocalSave) LocalDataBuffer::SetDouble(saveKey, value);
}

}  // namespace game

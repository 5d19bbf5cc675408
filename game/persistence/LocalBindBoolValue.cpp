/*
 * Loads a bool through the saved-value cache and writes it back once the listeners have run.
 */
#include "game/persistence/LocalBindBoolValue.h"

#include "game/persistence/LocalDataBuffer.h"

namespace game {

LocalBindBoolValue::LocalBindBoolValue(std::string_view key, bool def) : LocalBindValue(key, def) {
    // A stored 2 gives false even when `def` is true.
    value = LocalDataBuffer::GetBool(saveKey, def);
}

LocalBindBoolValue::LocalBindBoolValue(Unsaved, bool def) : LocalBindValue(Unsaved{}, def) {}

void LocalBindBoolValue::SetValue(bool v) {
    Assign(v);
    if (needLocalSave) LocalDataBuffer::SetBool(saveKey, value);
}

}  // namespace game

/*
 * Loads a float through the saved-value cache and writes it back once the listeners have run.
 */
#include "game/persistence/LocalBindFloatValue.h"

#include "game/persistence/LocalDataBuffer.h"

namespace game {

LocalBindFloatValue::LocalBindFloatValue(std::string_view key, float def)
    : LocalBindValue(key, def) {
    // Falling back to `def` caches nothing, so the key stays unsaved until SetValue runs.
    value = LocalDataBuffer::GetFloat(saveKey, def);
}

LocalBindFloatValue::LocalBindFloatValue(float def) : LocalBindValue(Unsaved{}, def) {}

LocalBindFloatValue::LocalBindFloatValue(Unsaved, float def) : LocalBindValue(Unsaved{}, def) {}

void LocalBindFloatValue::SetValue(float v) {
    Assign(v);
    if (needLocalSave) LocalDataBuffer::SetFloat(saveKey, value);
}

}  // namespace game

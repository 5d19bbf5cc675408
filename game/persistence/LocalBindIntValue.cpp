/*
 * Loads an int through the saved-value cache and writes it back once the listeners have run.
 */
#include "game/persistence/LocalBindIntValue.h"

#include "game/persistence/LocalDataBuffer.h"

namespace game {

LocalBindIntValue::LocalBindIntValue(std::string_view key, int def) : LocalBindValue(key, def) {
    value = LocalDataBuffer::GetInt(saveKey, def);
}

LocalBindIntValue::LocalBindIntValue(int def) : LocalBindValue(Unsaved{}, def) {}

LocalBindIntValue::LocalBindIntValue(Unsaved, int def) : LocalBindValue(Unsaved{}, def) {}

void LocalBindIntValue::SetValue(int v) {
    Assign(v);
    // If a listener assigns 7 while 5 is being set, this writes 7.
    if (needLocalSave) LocalDataBuffer::SetInt(saveKey, value);
}

}  // namespace game

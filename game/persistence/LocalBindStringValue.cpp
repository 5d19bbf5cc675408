#include "game/persistence/LocalBindStringValue.h"

#include "game/persistence/LocalDataBuffer.h"

namespace game {

LocalBindStringValue::LocalBindStringValue(std::string_view key, std::string def)
    : LocalBindValue(key, std::move(def)) {
    value = LocalDataBuffer::GetString(saveKey, value);
}

LocalBindStringValue::LocalBindStringValue(Unsaved, std::string def)
    : LocalBindValue(Unsaved{}, std::move(def)) {}

void LocalBindStringValue::SetValue(const std::string& v) {
    Assign(v);  // copies `v` first: it may be this value's own text
    if (needLocalSave) LocalDataBuffer::SetString(saveKey, value);
}

}  // namespace game

#pragma once
// A bound text, kept under its key through LocalDataBuffer::GetString and SetString.
#include "game/persistence/LocalBindValue.h"

namespace game {

class LocalBindStringValue final : public LocalBindValue<std::string> {
public:
    // Starts at the value saved under `key`, or at `def` when nothing is; throws
    // KeyUsedException when the key is already bound in this run. A single text is always the
    // key; a text that is never saved is made with Unsaved.
    explicit LocalBindStringValue(std::string_view key, std::string def = "");
    // Never saved and never registered.
    explicit LocalBindStringValue(Unsaved, std::string def = "");

    void SetValue(const std::string& v) override;
};

}  // namespace game

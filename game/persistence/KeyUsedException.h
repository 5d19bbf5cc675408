#pragma once
// Thrown when a saved key is bound a second time in one run: two owners would overwrite each
// other's value without either noticing.
#include <stdexcept>
#include <string>

namespace game {

class KeyUsedException : public std::runtime_error {
public:
    explicit KeyUsedException(const std::string& key)
        : std::runtime_error("the key:[" + key + "] has be used!"), key_(key) {}
    const std::string& key() const { return key_; }

private:
    std::string key_;
};

}  // namespace game

#pragma once
// The framework's own error: thrown for a missing format text and by the state machine's misuse.
#include <stdexcept>
#include <string>

namespace game {

class TuskitException : public std::runtime_error {
public:
    TuskitException() : std::runtime_error("") {}
    explicit TuskitException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace game

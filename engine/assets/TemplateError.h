#pragma once
// A template that cannot be built: the message names the file and the place in it.
#include <stdexcept>
#include <string>

namespace engine {

class TemplateError : public std::runtime_error {
public:
    explicit TemplateError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine

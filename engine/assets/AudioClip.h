#pragma once
// A sound loaded by path, with its length in seconds (read from a WAV header; 0 when unknown).
#include <filesystem>
#include <string>

namespace engine {

class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path file, float length)
        : name_(std::move(name)), file_(std::move(file)), length_(length) {}

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    float length() const { return length_; }

private:
    std::string name_;
    std::filesystem::path file_;
    float length_;
};

}  // namespace engine

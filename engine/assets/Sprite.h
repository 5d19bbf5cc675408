#pragma once
// A picture for the UI, loaded by path. Headless runs need only its size; the renderer reads the
// pixels from the file when it first draws it.
#include <filesystem>
#include <string>

namespace engine {

class Sprite {
public:
    Sprite(std::string name, std::filesystem::path file, int width, int height)
        : name_(std::move(name)), file_(std::move(file)), width_(width), height_(height) {}

    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    std::string name_;
    std::filesystem::path file_;
    int width_;
    int height_;
};

}  // namespace engine

#pragma once
// A linked GLSL ES 3.00 program. Compile and link errors come back as text naming the stage, so
// a broken shader says what is wrong instead of drawing nothing.
#include <string>

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Needs a current GL context. False with `error` filled when a stage fails.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string& error);
    unsigned id() const { return program_; }
    int Uniform(const char* name) const;
    void Use() const;

private:
    unsigned program_ = 0;
};

}  // namespace engine

#pragma once
// A linked GLSL ES 3.00 program. Owned by whatever draws with it (the Renderer, the overlay);
// created after the GL context and destroyed before it. Uniform locations are looked up once,
// when the owner starts, never per frame.
#include <initializer_list>
#include <string>

#include "engine/platform/GL.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // False with `error` set to one line naming the program and the compiler's first complaint.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
        return Build(name, {vertexSource}, fragmentSource, error);
    }
    // The vertex shader from parts in order, as one source: the first holds the #version line.
    bool Build(const char* name, std::initializer_list<const char*> vertexParts, const char* fragmentSource,
               std::string& error);
    GLuint Id() const { return _program; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(_program, name); }
    void Use() const { glUseProgram(_program); }

private:
    GLuint _program = 0;
};

}  // namespace engine

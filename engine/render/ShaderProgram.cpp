/*
 * Compiles a vertex and a fragment shader, links them and boils a driver's log down to one line
 * for the error. Build replaces the held program only once the new one has linked, so a failed
 * rebuild leaves the earlier one usable. The shader objects are released within Build; the program
 * lives until the next successful Build or the destructor.
 */
#include "engine/render/ShaderProgram.h"

#include <string_view>

#include <fmt/format.h>

namespace engine {
namespace {

// The first line of a driver's log is the useful one; the rest repeats it or cascades.
std::string FirstLine(std::string log) {
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0' || log.back() == ' ')) log.pop_back();
    if (auto end = log.find('\n'); end != std::string::npos) log.resize(end);
    return log.empty() ? "no details from the driver" : log;
}

// Returns 0 on failure with the driver's raw log in `log`, which is left alone on success. GL
// joins the parts in order; with no lengths passed, each must end in a NUL.
GLuint Compile(GLenum stage, std::initializer_list<const char*> parts, std::string& log) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, static_cast<GLsizei>(parts.size()), parts.begin(), nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one byte, even when the driver reports no log: FirstLine then strips the lone NUL
    // and falls back to its stock text.
    log.assign(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    if (_program) glDeleteProgram(_program);
}

bool ShaderProgram::Build(const char* name, std::initializer_list<const char*> vertexParts, const char* fragmentSource,
                          std::string& error) {
    std::string log;
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexParts, log);
    if (!vertex) {
        error = fmt::format("The {} vertex shader did not compile: {}", name, FirstLine(log));
        return false;
    }
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, {fragmentSource}, log);
    if (!fragment) {
        // Compile has already deleted its own failed shader, but the vertex shader is still held
        // here.
        glDeleteShader(vertex);
        error = fmt::format("The {} fragment shader did not compile: {}", name, FirstLine(log));
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion and go when the program does, so this covers
    // both link outcomes.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        log.assign(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        glDeleteProgram(program);
        error = fmt::format("The {} shader program did not link: {}", name, FirstLine(log));
        return false;
    }
    // Uniform locations fetched from the old program do not carry over to the new one and must be
    // looked up again.
    if (_program) glDeleteProgram(_program);
    _program = program;
    return true;
}

}  // namespace engine

/*
 * Compiles a vertex and a fragment shader, links them into one GL program, and turns pending GL
 * errors into text. Program::Build sends both sources through Compile and puts the new program
 * into id_ only once it has linked, so after a failed rebuild the earlier program stays in place
 * and error_ says what went wrong. These calls need a current GL context.
 */
#include "engine/render/internal/Gl.h"

#include <vector>

namespace engine::gl {
namespace {

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed char, so that log.data() is a terminated string even when the driver
    // reports no log.
    std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = (kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") +
            std::string(log.data());
    glDeleteShader(shader);
    return 0;
}

} // namespace

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

bool Program::Build(const char* name, const char* vertexSource, const char* fragmentSource) {
    error_.clear();
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error_);
    // Skipped when the vertex shader failed, so error_ keeps that first message.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        error_ = std::string(name) + ": " + error_;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Still attached, so GL only marks the shaders here and frees them along with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetProgramInfoLog(program, length, nullptr, log.data());
        error_ = std::string(name) + ": link: " + log.data();
        glDeleteProgram(program);
        return false;
    }
    if (id_) glDeleteProgram(id_);
    id_ = program;
    return true;
}

std::string TakeError() {
    std::string first;
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        // Later errors are read but dropped: the queue has to end empty, or the next call would
        // report an old error.
        if (!first.empty()) continue;
        switch (e) {
        case GL_INVALID_ENUM:
            first = "GL_INVALID_ENUM";
            break;
        case GL_INVALID_VALUE:
            first = "GL_INVALID_VALUE";
            break;
        case GL_INVALID_OPERATION:
            first = "GL_INVALID_OPERATION";
            break;
        case GL_OUT_OF_MEMORY:
            first = "GL_OUT_OF_MEMORY";
            break;
        case GL_INVALID_FRAMEBUFFER_OPERATION:
            first = "GL_INVALID_FRAMEBUFFER_OPERATION";
            break;
        default:
            first = "GL error " + std::to_string(e);
            break;
        }
    }
    return first;
}

} // namespace engine::gl

// Gl: the OpenGL ES 3.0 functions the renderer uses (linked from libGLESv2) and small helpers for
// shader programs and buffers. Internal to the renderer: behaviours never include it.
// Depends on: GLES 3.0 headers.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine::gl {

// A linked shader program. Compile and link errors are reported with the shader's name and the
// driver's log; `valid()` is false then and drawing with it is skipped.
class Program {
public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    void Use() const { glUseProgram(id_); }
    const std::string& error() const { return error_; }

private:
    GLuint id_ = 0;
    std::string error_;
};

// What a frame does with what an opaque layer over the whole screen hides: leaves it out, or
// sends it with every pixel scissored away, which draws nothing but has the driver build what
// drawing it takes (its shader variants, its pictures' uploads) before the layer goes.
enum class Hidden { Skip, Prepare };

// Scissors every pixel away while alive.
class NothingShows {
public:
    NothingShows() {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
    }
    ~NothingShows() { glDisable(GL_SCISSOR_TEST); }
    NothingShows(const NothingShows&) = delete;
    NothingShows& operator=(const NothingShows&) = delete;
};

// Drains the GL error queue; returns the first error's name, or empty when there was none.
std::string TakeError();

} // namespace engine::gl

#pragma once

#include <string>

#include "platform/render/Gl.h"

namespace engine::render {

/// A linked vertex + fragment shader program. Owns the GL object; needs a current context.
class GlProgram {
public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    /// Compiles and links; on failure logs the compiler's message and returns false.
    bool Build(const char* vertexSource, const char* fragmentSource);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
};

}  // namespace engine::render

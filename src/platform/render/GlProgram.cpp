/*
 * Compiles and links a shader pair into the program that id_ names. A current GL context is needed
 * throughout, and in the destructor too once id_ is set.
 */
#include "platform/render/GlProgram.h"

#include <vector>

#include "platform/core/Log.h"

namespace engine::render {
namespace {

// Returns 0 on failure, a name GL never gives a shader, so Build can test for it.
GLuint Compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    GLint length = 0;
    glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
    // One char more than the log keeps the text terminated even when the length is 0.
    std::vector<char> text(static_cast<std::size_t>(length) + 1);
    glGetShaderInfoLog(s, length, nullptr, text.data());
    Log::Error(std::string("Renderer: shader does not compile: ") + text.data());
    glDeleteShader(s);
    return 0;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Tested after both compiles, so one run logs the errors of both shaders.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked here; GL frees them with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    char text[1024] = {};
    glGetProgramInfoLog(id_, sizeof(text) - 1, nullptr, text);
    Log::Error(std::string("Renderer: shader program does not link: ") + text);
    glDeleteProgram(id_);
    // Zero keeps the destructor from deleting the program again.
    id_ = 0;
    return false;
}

}  // namespace engine::render

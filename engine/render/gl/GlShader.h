#pragma once
#include <string>

#include "GlApi.h"

/// One linked GLSL program. The sources are written in the OpenGL ES 3.0 subset; the version
/// line is added here for the running context. Owned by the renderer; freed with it.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; false with the driver's message in error on failure.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint program() const { return program_; }

private:
    GLuint program_ = 0;
};

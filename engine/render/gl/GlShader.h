#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GlApi.h"

namespace engine {

/// One linked GLSL program. The sources are written in the OpenGL ES 3.0 subset; the version
/// line is added here for the running context. Owned by the renderer; freed with it.
class GlShader {
public:
    GlShader() = default;
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    /// Compiles and links; false with the driver's message in error on failure.
    /// `defines` ("#define X 1\n" lines) go before both sources, for variants of one source.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error,
               const char* defines = "");
    void Use() const { glUseProgram(program_); }
    /// The location of a uniform, looked up once per name and remembered (names are the
    /// string literals of the renderer, so the pointer usually matches at once).
    GLint Uniform(const char* name) const {
        for (auto& [n, loc] : cache_)
            if (n == name) return loc;
        for (auto& [n, loc] : cache_)
            if (std::strcmp(n, name) == 0) return loc;
        GLint loc = glGetUniformLocation(program_, name);
        cache_.emplace_back(name, loc);
        return loc;
    }
    GLuint program() const { return program_; }

private:
    GLuint program_ = 0;
    mutable std::vector<std::pair<const char*, GLint>> cache_;
};

}  // namespace engine

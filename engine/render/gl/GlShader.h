#pragma once
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "GlApi.h"

namespace engine {

/// The two GLSL dialects every shader source is emitted in: desktop OpenGL 3.3 core and
/// OpenGL ES 3.00 (WebGL 2, phones).
enum class GlslDialect { Desktop330, Es300 };

/// The dialect of the context this build draws with.
#if defined(__EMSCRIPTEN__)
inline constexpr GlslDialect kRunningGlsl = GlslDialect::Es300;
#else
inline constexpr GlslDialect kRunningGlsl = GlslDialect::Desktop330;
#endif

/// The lines that turn a source of the shared subset into a shader of `dialect`: the version and
/// the default precisions (ES has no default float precision in fragment shaders).
const char* GlslPrelude(GlslDialect dialect);

/// One linked GLSL program. The sources are written once, in the OpenGL ES 3.0 subset; the
/// prelude of the running dialect is put before them here. Owned by the renderer; freed with it.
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

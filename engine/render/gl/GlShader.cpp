/*
 * Turns a vertex and a fragment source into a linked GL program. Build compiles the two stages in
 * turn through Compile, which puts the dialect's prelude and the caller's defines ahead of each
 * source, then links them into program_. The first stage that fails ends the build and leaves its
 * name and the driver's log in the error string.
 */
#include "GlShader.h"

#include <vector>

#include "GlContext.h"

namespace engine {

const char* GlslPrelude(GlslDialect dialect) {
    switch (dialect) {
        case GlslDialect::Es300:
            return "#version 300 es\n"
                   "precision highp float;\n"
                   "precision highp int;\n"
                   "precision highp sampler2D;\n";
        case GlslDialect::Desktop330:
            break;
    }
    // Desktop GLSL ignores precision qualifiers; the line keeps both dialects reading alike.
    return "#version 330 core\n"
           "precision highp float;\n";
}

namespace {

GLuint Compile(GLenum type, const char* src, const char* defines, std::string& log) {
    GLuint s = glCreateShader(type);
    const char* parts[3] = {GlslPrelude(kRunningGlsl), defines, src};
    // The prelude goes first because GLSL wants #version ahead of everything else, and the defines
    // precede the source so its #if lines see them. Null lengths mean each part must be
    // null-terminated.
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // At least one zeroed byte, so a log length of 0 reads as an empty string.
        std::vector<char> buf(static_cast<size_t>(n > 1 ? n : 1));
        glGetShaderInfoLog(s, n, nullptr, buf.data());
        log = buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlShader::~GlShader() {
    if (program_ && GlContext::live()) glDeleteProgram(program_);
}

bool GlShader::Build(const char* name, const char* vs, const char* fs, std::string& error, const char* defines) {
    std::string log;
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, log);
    if (!v) {
        error = std::string(name) + " vertex shader: " + log;
        return false;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, log);
    if (!f) {
        glDeleteShader(v);
        error = std::string(name) + " fragment shader: " + log;
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, v);
    glAttachShader(program_, f);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them together with the program.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> buf(static_cast<size_t>(n > 1 ? n : 1));
        glGetProgramInfoLog(program_, n, nullptr, buf.data());
        error = std::string(name) + " link: " + buf.data();
        glDeleteProgram(program_);
        // Zero keeps the destructor from deleting the same program again.
        program_ = 0;
        return false;
    }
    return true;
}

}  // namespace engine

#pragma once
// The OpenGL entry points we use. On the desktop they come straight from the system's libGL
// (Mesa exports every core function up to 4.x); in the browser from Emscripten's WebGL 2
// bindings, which offer OpenGL ES 3.0. Only calls both have are used.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

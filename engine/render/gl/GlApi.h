#pragma once
// The OpenGL entry points we use, straight from the system's libGL (Mesa exports every core
// function up to 4.x). Only OpenGL ES 3.0-compatible calls are used, so the same renderer can
// move to phones and browsers with a different loader.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>

namespace engine {


}  // namespace engine

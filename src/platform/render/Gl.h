#pragma once

// OpenGL 3.3 core entry points. The Linux libGL (GLVND) exports every core function, so the
// prototypes are declared directly instead of through a loader.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#pragma once

// OpenGL 3.3 core entry points, linked from the system's libGL.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

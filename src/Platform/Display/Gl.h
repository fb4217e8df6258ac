#pragma once
// OpenGL 4.5 core declarations. The entry points come from the vendor-neutral libOpenGL, which
// dispatches to the context that SDL made current (GLX or EGL alike).
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#pragma once
// The fixed-function OpenGL 1.1 and GLU declarations the view draws with.

#include <GL/gl.h>
#include <GL/glu.h>

#pragma once
// The fixed-function OpenGL 1.1 and GLU declarations the view draws with,
// and the later entry points it calls straight (see CMakeLists.txt).

#include <GL/gl.h>
#include <GL/glu.h>

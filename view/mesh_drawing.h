#pragma once
// Drawing the model with fixed-function OpenGL: filled triangles with their
// material colours and textures, triangle or face edges as grey translucent
// lines, normals as short blue lines, vertices as small green spheres.

#include "geom/vector3d.h"
#include "model/colour.h"
#include "model/display_settings.h"

namespace tarvelle {

class Model;
class Surface;
class TextureNames;

// Rebuilds the shown items and draws each surface among them with the
// model's flags; answers the number of shown items.
int DrawModel(Model& model, const TextureNames& textures);
// `settings` null means the flags a new model starts with.
void DrawSurface(const Surface& surface, Colour colour, const DisplaySettings* settings, const TextureNames& textures);
void DrawNormalLine(const Vector3D& start, const Vector3D& direction, Colour colour);
void DrawSphere(const Vector3D& centre, float radius, int segments, Colour colour);

}  // namespace tarvelle

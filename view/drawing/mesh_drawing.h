#pragma once
// Drawing the model with fixed-function OpenGL in immediate mode: filled
// triangles with their material colours and textures, triangle or face
// edges as grey translucent lines, open edges in red, normals as short blue
// lines, vertices as small green spheres. The view draws from buffer
// objects (draw_buffers.h); this is the plain form it must match.

#include <cstddef>
#include <cstdint>

#include "geom/vector3d.h"
#include "model/display_settings.h"
#include "model/materials/colour.h"

namespace tarvelle {

class Model;
class Surface;
class TextureNames;

// What the view adds to the model's flags.
struct ViewDrawOptions {
    // Model units per view unit: normals and points keep their size on
    // screen whatever the model's units.
    float modelUnitsPerViewUnit = 1.0f;
    bool openEdges = false;
    // The light picture's passes (DrawPasses::Light) in place of the flags'.
    bool light = false;
    // The back faces of closed surfaces culled (back_faces.h).
    bool cullBackFaces = false;
};

// Draws each surface of the visible groups, in VisibleItems order, with the
// model's flags; answers the number of items drawn.
int DrawModel(const Model& model, const TextureNames& textures, const ViewDrawOptions& options = {});
// `settings` null means the flags a new model starts with.
void DrawSurface(const Surface& surface, Colour colour, const DisplaySettings* settings, const TextureNames& textures,
                 const ViewDrawOptions& options = {});
void DrawNormalLine(const Vector3D& start, const Vector3D& direction, Colour colour);
void DrawSphere(const Vector3D& centre, float radius, int segments, Colour colour);
// The vertex spheres, drawn the same way by every source: those of
// vertices [first, end).
void DrawPoints(const Surface& surface, float radius, std::size_t first = 0, std::size_t end = SIZE_MAX);

}  // namespace tarvelle

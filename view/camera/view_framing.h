#pragma once
// Framing: the view scale and pivot that bring the shown part of a model to
// a sphere of fixed radius in view units around the point the camera turns
// about, so that from the starting distance of 15 the whole of it fills most
// of the view, whatever the model's units and wherever the shown groups lie.

#include "geom/vector3d.h"

namespace tarvelle {

class Model;

// The sphere's radius in view units: from distance 15 the 45 degree field
// of view holds a sphere of radius 5.7.
inline constexpr float FramedRadius = 5.0f;

struct Framing {
    // View units per model unit.
    float scale = 1.0f;
    // The centre of the box of the visible surfaces' vertices.
    Vector3D pivot;
};

// The farthest vertex of the visible surfaces from the centre of their box
// comes to FramedRadius. Scale 1 and the origin when there is no such vertex,
// all lie at one point, or a coordinate is not finite.
Framing FrameShown(const Model& model);
// FrameShown's scale: the whole model after a load, centred at the origin.
float FramingScale(const Model& model);
// A close look at a ball about centre: its radius comes to FramedRadius,
// the radius taken at least a twentieth of the shown surfaces' (FrameShown),
// so that a tiny flaw is seen with what lies around it.
Framing FrameAround(const Model& model, const Vector3D& centre, double radius);

}  // namespace tarvelle

#pragma once
// Framing: the view scale that maps the shown part of a model to a sphere
// of fixed radius in view units, so that from the starting distance of 15
// the whole of it fills most of the view, whatever the model's units.

namespace tarvelle {

class Model;

// The sphere's radius in view units: from distance 15 the 45 degree field
// of view holds a sphere of radius 5.7.
inline constexpr float FramedRadius = 5.0f;

// View units per model unit: the farthest vertex of the visible surfaces
// from the origin (the model's centre after a load) comes to FramedRadius.
// 1 when there is no such vertex or all lie at the origin.
float FramingScale(const Model& model);

}  // namespace tarvelle

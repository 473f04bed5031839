#pragma once
// The two measures of a surface, in the units of its coordinates. Both sum
// over the triangles in list order in plain double precision.

namespace tarvelle {

class Surface;

// Divergence theorem with the field (x, 0, 0): positive when the triangles
// run counter-clockwise seen from outside. 0.0 for 3 triangles or fewer;
// meaningful only for a closed surface.
double SignedVolume(const Surface& surface);

// Sum of the triangle areas; 0.0 without triangles.
double SurfaceArea(const Surface& surface);

}  // namespace tarvelle

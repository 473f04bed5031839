#pragma once
// EarClip: cuts a simple 2D outline into triangles, always cutting the ear
// whose tip stands farthest from its base (relative to the base length plus
// one), so that thin slivers are left for last.

#include <array>
#include <vector>

#include "geom/polygon/polygon2d.h"

namespace tarvelle {

// Three corner indices of one triangle.
using CornerTriple = std::array<int, 3>;

// No limit on the number of triangles.
inline constexpr int NoTriangleLimit = -1;

// Triangulates the outline. The polygon is not changed: the indices refer to
// its corners in the order it has when passed in (the clipper makes its own
// counter-clockwise copy). Each triangle is (previous corner, ear corner,
// next corner), counter-clockwise in the plane, in the order the ears are cut.
// Flat corners are dropped without a triangle, so an outline whose corners
// are all collinear gives none. A concave outline in which no ear is found
// gives the triangles cut so far. A positive limit stops the cutting as soon
// as more than limit triangles exist. At most Count() - 2 triangles result.
std::vector<CornerTriple> EarClip(const Polygon2D& polygon, int limit = NoTriangleLimit);

}  // namespace tarvelle

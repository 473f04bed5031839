#pragma once
// Whether two closed triangles have a point in common, decided exactly: the
// answer depends only on the coordinates, never on rounding or on the order
// the triangles are given in. Touching counts as meeting, coplanar overlap
// and coplanar touching included. The one file that includes the exact
// kernel's headers, so that their compile time is paid once.

#include "geom/vector3d.h"

namespace tarvelle {

struct TriangleCorners {
    const Vector3D* corner[3];
};

// Every coordinate must be finite. A triangle whose corners are collinear
// counts as the segment between its two farthest corners.
bool TrianglesMeet(const TriangleCorners& a, const TriangleCorners& b);

}  // namespace tarvelle

/*
 * Geometric queries over a triangle's three vertex pointers. Area halves the unscaled normal's
 * length, swaps keep texture slots aligned with corners, and validity runs cheap pointer checks
 * before the tolerance tests.
 */
#include "model/surface/triangle.h"

#include <utility>

#include "geom/triangle_size.h"

namespace tarvelle {

Vector3D Triangle::Normal(bool scaled) const
{
    Vector3D n = TriangleNormal(*corner[0], *corner[1], *corner[2]);
    if (scaled)
        n.SetLength(0.5);
    return n;
}

// The cross product is twice the area: corners (0,0,0), (2,0,0), (0,2,0) give normal (0,0,4), so
// area 2.
double Triangle::Area() const { return Normal().Length() * 0.5; }

Vector3D Triangle::Centroid() const
{
    const double third = 1.0 / 3.0;
    const Vertex& a = *corner[0];
    const Vertex& b = *corner[1];
    const Vertex& c = *corner[2];
    return {(a.x + b.x + c.x) * third, (a.y + b.y + c.y) * third, (a.z + b.z + c.z) * third};
}

void Triangle::SwapCorners(int i, int j)
{
    i = WrapCorner(i);
    j = WrapCorner(j);
    std::swap(corner[i], corner[j]);
    // Corner k keeps its own texture coordinate after the swap.
    if (texCoords)
        std::swap(texCoords->corner[i], texCoords->corner[j]);
}

bool Triangle::IsValidTriangle(double tolerance) const
{
    // Null and repeated pointers are rejected before any corner is dereferenced.
    if (!corner[0] || !corner[1] || !corner[2] || !HasDistinctCorners())
        return false;
    if (corner[0]->ApproxEqual(*corner[1], tolerance) || corner[0]->ApproxEqual(*corner[2], tolerance) ||
        corner[1]->ApproxEqual(*corner[2], tolerance))
        return false;
    return HasSignificantNormal(Normal().Length(), *corner[0], *corner[1], *corner[2], tolerance);
}

}  // namespace tarvelle

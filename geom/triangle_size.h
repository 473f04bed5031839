#pragma once
// Whether a triangle is more than a sliver: the length of its unnormalised
// normal (twice its area) against the tolerance. The normal's length is an
// area, so against the length tolerance alone every triangle under about
// 0.014 units across would count as flat however well shaped; below one
// unit the tolerance is taken per unit of the longest edge, which refuses
// a small triangle only when its smallest height is within the tolerance.

#include <algorithm>

#include "geom/vector3d.h"

namespace tarvelle {

// The longest edge of the triangle a, b, c: the root of the largest of the
// three squared edge lengths.
inline double LongestEdge(const Vector3D& a, const Vector3D& b, const Vector3D& c)
{
    const auto squared = [](const Vector3D& p, const Vector3D& q) {
        const double dx = q.x - p.x;
        const double dy = q.y - p.y;
        const double dz = q.z - p.z;
        return dx * dx + dy * dy + dz * dz;
    };
    return std::sqrt(std::max({squared(a, b), squared(a, c), squared(b, c)}));
}

// normalLength: the length of TriangleNormal(a, b, c). True when it is
// strictly greater than tolerance x min(1, longest edge); a NaN is never.
inline bool HasSignificantNormal(double normalLength, const Vector3D& a, const Vector3D& b, const Vector3D& c,
                                 double tolerance)
{
    // Triangles of one unit or more, and every larger normal, take the
    // plain test; the edges are measured only below it.
    if (normalLength > tolerance)
        return true;
    return normalLength > tolerance * std::min(1.0, LongestEdge(a, b, c));
}

}  // namespace tarvelle

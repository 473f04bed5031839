#pragma once
// Triangle: three corners that refer to welded vertices of their surface, in
// the order that gives the triangle its orientation.

#include "geom/vector3d.h"
#include "model/surface/tex_coord.h"
#include "geom/vertex.h"

namespace tarvelle {

struct Material;

struct Triangle {
    Vertex* corner[3] = {nullptr, nullptr, nullptr};
    // The surface's current material when the triangle was added; may be null.
    Material* material = nullptr;
    // Null when the triangle has no texture coordinates.
    TexCoordTriple* texCoords = nullptr;

    // Corner k reduced cyclically: -1 is corner 2 and 3 is corner 0.
    Vertex* Corner(int k) const { return corner[WrapCorner(k)]; }

    // (c1 - c0) x (c2 - c0), unnormalised; rescaled to length 0.5 when scaled
    // is set (a zero normal stays zero).
    Vector3D Normal(bool scaled = false) const;
    double Area() const;
    Vector3D Centroid() const;

    // Exchanges corners i and j (cyclic indexes) and the matching texture
    // coordinate slots; any such swap reverses the orientation.
    void SwapCorners(int i, int j);

    // When both triangles run along a common edge in the same direction, the
    // index in this triangle of the corner opposite that edge; else -1.
    int SharedDirectedEdge(const Triangle& other) const
    {
        for (int i = 0; i < 3; ++i) {
            const Vertex* from = corner[i];
            const Vertex* to = corner[i == 2 ? 0 : i + 1];
            for (int j = 0; j < 3; ++j) {
                if (other.corner[j] == from && other.corner[j == 2 ? 0 : j + 1] == to)
                    return (i + 2) % 3;
            }
        }
        return -1;
    }

    // False for repeated or coincident corners (pairs 0-1, 0-2, 1-2) and for a
    // normal no longer than the tolerance times the longest edge, when that
    // edge is under one unit (see HasSignificantNormal).
    bool IsValidTriangle(double tolerance) const;

    bool HasDistinctCorners() const
    {
        return corner[0] != corner[1] && corner[0] != corner[2] && corner[1] != corner[2];
    }

    static int WrapCorner(int k)
    {
        if (k < 0)
            k += 3;
        if (k >= 3)
            k -= 3;
        return k;
    }
};

}  // namespace tarvelle
